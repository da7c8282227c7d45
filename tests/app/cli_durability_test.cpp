// duduziv-cli's saves seen at the system calls: a grow's new file is created unnamed with the
// save's mode, written and synced to the disk before it is named and exchanged with the save,
// and the folder is synced after the exchange; a save in place is flushed before it is
// reported; show only reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/run_program.h"
#include "support/save_builder.h"

namespace duduziv::test {
namespace {

struct Trace {
    std::vector<std::string> calls;  // one a line, without the process id

    // The first call from `from` on that begins with `start` and holds every one of `parts`.
    std::optional<std::size_t> find(const std::string& start, std::vector<std::string> parts,
                                    std::size_t from = 0) const {
        for (std::size_t i = from; i < calls.size(); ++i) {
            if (calls[i].rfind(start, 0) != 0) continue;
            if (std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                    return calls[i].find(part) != std::string::npos;
                }))
                return i;
        }
        return std::nullopt;
    }
    std::optional<std::size_t> last(const std::string& start, const std::string& part) const {
        std::optional<std::size_t> found;
        for (auto at = find(start, {part}); at; at = find(start, {part}, *at + 1)) found = at;
        return found;
    }
};

Trace read_trace(const std::string& path) {
    Trace trace;
    const std::string text = read_file(path);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t call = line.find_first_not_of("0123456789 ");  // after the process id
        trace.calls.push_back(call == std::string::npos ? line : line.substr(call));
    }
    return trace;
}

// duduziv-cli run under strace with `args`, tracing the calls that make, write, flush and
// rename files; its trace, or nothing where strace is not installed.
std::optional<Trace> traced_cli(const TempDir& scratch, const std::vector<std::string>& args) {
    const std::string strace = DUDUZIV_STRACE;
    if (strace.empty()) return std::nullopt;
    const std::string log = scratch.file("trace");
    // The leak checker of a sanitized build cannot run under a tracer.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string no_leak_check =
        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    std::vector<std::string> command = {
        "-f",
        "-qq",
        "-y",
        "-s",
        "0",
        "-o",
        log,
        "-E",
        no_leak_check,
        "-e",
        "trace=open,openat,creat,write,pwrite64,fsync,fdatasync,close,rename,renameat,renameat2,"
        "link,linkat",
        DUDUZIV_CLI_EXE};
    command.insert(command.end(), args.begin(), args.end());
    const ProgramRun run = run_program(strace, command, "", scratch);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    return read_trace(log);
}

TEST(CliDurabilityTest, TheNewFileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    TempDir scratch;
    std::filesystem::create_directory(scratch.path() / "saves");
    const std::string folder = scratch.file("saves");
    const std::string save = folder + "/a.ess";
    write_file(save, make_chained_save({}).bytes);
    ASSERT_EQ(::chmod(save.c_str(), 0640), 0);
    const std::optional<Trace> traced =
        traced_cli(scratch, {"rename", "--yes", "--grow", save, "Marina the Unbroken"});
    if (!traced) GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(std::filesystem::exists(save + ".bak"));
    const Trace& trace = *traced;
    SCOPED_TRACE(read_file(scratch.file("trace")));

    const std::string temporary = save + ".tmp";
    // Made without a name in the save's folder, no wider than the save from its first byte.
    const auto created = trace.find("openat(", {"\"" + folder + "\"", "O_TMPFILE"});
    ASSERT_TRUE(created);
    EXPECT_NE(trace.calls[*created].find(", 0640) = "), std::string::npos);
    const std::string on_new = "<" + folder + "/#";
    const auto written = trace.last("write(", on_new);
    ASSERT_TRUE(written);
    const auto synced = trace.find("fsync(", {on_new, ") = 0"}, *written);
    ASSERT_TRUE(synced) << "the new file is not synced after its last write";
    // Named only once it is whole and on the disk.
    const auto named = trace.find("linkat(", {"\"" + temporary + "\"", "= 0"}, *created);
    ASSERT_TRUE(named);
    EXPECT_LT(*synced, *named);
    const auto closed = trace.find("close(", {on_new}, *created);
    ASSERT_TRUE(closed);
    EXPECT_LT(*synced, *closed);
    const auto exchanged = trace.find(
        "renameat2(", {"\"" + temporary + "\", ", "\"" + save + "\"", "RENAME_EXCHANGE", "= 0"});
    ASSERT_TRUE(exchanged);
    EXPECT_LT(*closed, *exchanged);
    EXPECT_TRUE(trace.find("fsync(", {"<" + folder + ">) = 0"}, *exchanged))
        << "the folder is not synced after the exchange";
}

// A rename in place writes the two places into the save itself, and flushes them to the disk
// before it closes the file and reports "saved".
TEST(CliDurabilityTest, ASaveInPlaceIsFlushedBeforeItIsReportedSaved) {
    TempDir scratch;
    const std::string save = scratch.write("a.ess", make_chained_save({}).bytes);
    const std::optional<Trace> traced = traced_cli(scratch, {"rename", "--yes", save, "Olga"});
    if (!traced) GTEST_SKIP() << "strace is not installed";
    const Trace& trace = *traced;
    SCOPED_TRACE(read_file(scratch.file("trace")));

    const std::string on_save = "<" + save + ">";
    const auto opened = trace.find("openat(", {"\"" + save + "\"", "O_RDWR"});
    ASSERT_TRUE(opened) << "the save is not opened to write";
    std::optional<std::size_t> written;
    for (const char* call : {"write(", "pwrite64("})
        if (const auto at = trace.last(call, on_save); at && (!written || *at > *written))
            written = at;
    ASSERT_TRUE(written) << "nothing written into the save";
    EXPECT_GT(*written, *opened);
    std::optional<std::size_t> flushed = trace.find("fdatasync(", {on_save, ") = 0"}, *written);
    if (!flushed) flushed = trace.find("fsync(", {on_save, ") = 0"}, *written);
    ASSERT_TRUE(flushed) << "the save is not flushed after its last write";
    const auto closed = trace.find("close(", {on_save}, *written);
    ASSERT_TRUE(closed);
    EXPECT_LT(*flushed, *closed);
    const auto reported = trace.find("write(1", {}, *written);
    ASSERT_TRUE(reported) << "nothing reported";
    EXPECT_LT(*flushed, *reported) << "reported before the flush";
    EXPECT_TRUE(read_file(save).find("Olga") != std::string::npos);
}

// show only reads: every open of the save is for reading, also where it tells whether the
// save may be written (a program that watches the file sees no open for writing).
TEST(CliDurabilityTest, ShowOpensTheSaveOnlyToRead) {
    TempDir scratch;
    const std::string save = scratch.write("a.ess", make_chained_save({}).bytes);
    const std::optional<Trace> traced = traced_cli(scratch, {"show", "--json", save});
    if (!traced) GTEST_SKIP() << "strace is not installed";
    SCOPED_TRACE(read_file(scratch.file("trace")));
    const auto first = traced->find("openat(", {"\"" + save + "\""});
    ASSERT_TRUE(first) << "the save is not opened";
    for (auto at = first; at; at = traced->find("openat(", {"\"" + save + "\""}, *at + 1)) {
        EXPECT_NE(traced->calls[*at].find("O_RDONLY"), std::string::npos) << traced->calls[*at];
    }
    EXPECT_FALSE(traced->find("write(", {"<" + save + ">"}));
}

}  // namespace
}  // namespace duduziv::test
