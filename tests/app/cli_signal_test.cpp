// duduziv-cli met by the world while it rewrites a large save: a signal, a file-size limit,
// another program putting a newer save in its place. It finishes the rewrite or leaves the
// file it found, leaves no temporary file, tells what it did, and only then ends (by the
// signal, if one came); a signal stops rename-all between files, after its summary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <regex>

#include "json_line.h"
#include "support/save_builder.h"

namespace duduziv::test {
namespace {

constexpr std::size_t kLargeRecord = 96u << 20;  // long enough to be caught half-way

ChainedLayout large(std::string name, std::size_t record_size = kLargeRecord) {
    ChainedLayout layout;
    layout.name = std::move(name);
    layout.after_player = record("CELL", Bytes(record_size, '\x5A'));
    return layout;
}

// Starts `duduziv-cli` with `args` and no input, its standard error going to `errors` and its
// standard output to `errors` + ".out"; `size_limit` is its limit on a file's size.
pid_t start_cli(const std::vector<std::string>& args, const std::string& errors,
                rlim_t size_limit = RLIM_INFINITY) {
    const std::string program = DUDUZIV_CLI_EXE;
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int none = open("/dev/null", O_RDWR);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = open((errors + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const rlimit no_core{0, 0}, size{size_limit, size_limit};
    // A SIGQUIT would dump a core of a program that is large while it rewrites.
    if (none < 0 || err < 0 || out < 0 || dup2(none, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || setrlimit(RLIMIT_CORE, &no_core) != 0 ||
        setrlimit(RLIMIT_FSIZE, &size) != 0)
        _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Starts `duduziv-cli rename --yes --grow path name`, as start_cli.
pid_t start_grow(const std::string& path, const std::string& name, const std::string& errors,
                 rlim_t size_limit = RLIM_INFINITY) {
    return start_cli({"rename", "--yes", "--grow", path, name}, errors, size_limit);
}

// What the process has open in `folder`, as the system names it ("#123" for a file without
// a name).
std::vector<std::string> open_in(pid_t pid, const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder) names.push_back(target.filename());
    }
    return names;
}

// Whether the process has a new file open in the folder of `path`: one without a name ("#123"
// to the system) or "path.tmp".
bool writes_new_file(pid_t pid, const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind(folder + "/#", 0) == 0 || target == path + ".tmp") return true;
    }
    return false;
}

// Waits for the program to end, doing `meanwhile` once it writes the new file beside the save;
// false when it ended before that.
bool wait_doing(pid_t pid, const std::string& path, int& status,
                const std::function<void()>& meanwhile) {
    bool done = false;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0) {
        if (!done && writes_new_file(pid, path)) {
            meanwhile();
            done = true;
        }
    }
    EXPECT_EQ(ended, pid);
    return done;
}

TEST(CliSignalTest, ASignalDuringAGrowWaitsUntilTheRewriteIsDone) {
    const Bytes original = make_chained_save(large("Marina")).bytes;
    const std::string longer = "Marina the Unbroken";
    const Bytes grown = make_chained_save(large(longer)).bytes;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        const std::string path = dir.write("a.ess", original);
        const pid_t pid = start_grow(path, longer, dir.file("errors"));
        ASSERT_GT(pid, 0);
        // The signal goes out the moment the new file stands beside the save.
        int status = 0;
        ASSERT_TRUE(wait_doing(pid, path, status, [&] { ASSERT_EQ(kill(pid, signal), 0); }))
            << "the rewrite ended before the signal could be sent";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;

        // The report came before the signal ended the program.
        const std::string told = read_file(dir.file("errors.out"));
        std::filesystem::remove(dir.file("errors"));
        std::filesystem::remove(dir.file("errors.out"));
        const std::vector<std::string> names = names_in(dir);
        const Bytes now = read_file(path);
        if (now == original) {
            EXPECT_EQ(names, std::vector<std::string>{"a.ess"});
        } else {
            EXPECT_NE(told.find("saved: \"Marina\" -> \"" + longer +
                                "\" (the file rewritten; "
                                "the original kept as " +
                                path + ".bak)"),
                      std::string::npos)
                << told;
            EXPECT_TRUE(now == grown);
            EXPECT_EQ(names, (std::vector<std::string>{"a.ess", "a.ess.bak"}));
            EXPECT_TRUE(read_file(path + ".bak") == original);
        }
    }
}

// A limit on the size of a file (ulimit -f) below the new file's: the write that passes it
// fails with its error, which is reported, and the new file is removed.
TEST(CliSignalTest, AFileSizeLimitFailsTheGrowWithItsError) {
    const Bytes original = make_chained_save(large("Marina", 4u << 20)).bytes;
    TempDir dir;
    const std::string path = dir.write("a.ess", original);
    const pid_t pid = start_grow(path, "Marina the Unbroken", dir.file("errors"), 1u << 20);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string errors = read_file(dir.file("errors"));
    EXPECT_NE(errors.find(path + ": I/O error " + std::to_string(EFBIG)), std::string::npos)
        << errors;
    std::filesystem::remove(dir.file("errors"));
    std::filesystem::remove(dir.file("errors.out"));
    EXPECT_TRUE(read_file(path) == original);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
}

// Another program (the game saving again, a sync client) puts a newer save in the file's
// place while the new file is being written: that save stays as it came, not taken for the
// backup nor overwritten by the older copy, and the grow says the file changed.
TEST(CliSignalTest, ASaveReplacedDuringAGrowIsLeftAsItCame) {
    const Bytes original = make_chained_save(large("Marina")).bytes;
    const Bytes newer = make_chained_save(large("Dagny")).bytes;
    TempDir dir;
    const std::string path = dir.write("a.ess", original);
    const std::string arriving = dir.write("incoming", newer);
    const pid_t pid = start_grow(path, "Marina the Unbroken", dir.file("errors"));
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(wait_doing(pid, path, status, [&] { std::filesystem::rename(arriving, path); }))
        << "the rewrite ended before the save could be replaced";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string errors = read_file(dir.file("errors"));
    EXPECT_NE(errors.find("refused"), std::string::npos) << errors;
    std::filesystem::remove(dir.file("errors"));
    std::filesystem::remove(dir.file("errors.out"));
    EXPECT_TRUE(read_file(path) == newer);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
}

// Ctrl-C, a kill or a hang-up during rename-all: the file being read, or the grow at work, is
// finished, no other file is begun, and the summary (text or JSON) tells what became of the
// batch and names the saves that still hold the old name; then the program ends by the
// signal. Each save is the one it was, or grown with its backup, and nothing else is left.
// Marina's five saves come first in the folder, then many small saves of another character,
// whose reading takes long enough to be met.
TEST(CliSignalTest, ASignalStopsRenameAllBetweenFilesAfterItsSummary) {
    // Enough others that a loaded machine still meets their reading.
    constexpr std::size_t kSaves = 5, kOthers = 1200;
    const std::string longer = "Marina the Unbroken";
    const Bytes original = make_chained_save(large("Marina", 24u << 20)).bytes;
    const Bytes grown = make_chained_save(large(longer, 24u << 20)).bytes;
    enum class Moment { Reading, First_Grow, Third_Grow };
    struct Case {
        int signal;
        Moment moment;
        bool json;
    };
    const Case cases[] = {
        {SIGINT, Moment::Reading, false},    {SIGINT, Moment::First_Grow, true},
        {SIGINT, Moment::Third_Grow, false}, {SIGTERM, Moment::Reading, true},
        {SIGTERM, Moment::Third_Grow, true}, {SIGHUP, Moment::First_Grow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + ", moment " +
                     std::to_string(int(c.moment)) + (c.json ? ", JSON" : ", text"));
        TempDir dir;
        std::filesystem::create_directory(dir.file("saves"));
        const std::string folder = dir.file("saves");
        std::vector<std::string> paths;
        for (char tag = 'a'; tag < char('a' + kSaves); ++tag)
            paths.push_back(dir.write("saves/" + std::string(1, tag) + ".ess", original));
        std::vector<std::string> names;
        ChainedLayout other;
        other.name = "Dagny";
        const Bytes others_save = make_chained_save(other).bytes;
        for (std::size_t i = 0; i < kOthers; ++i) {
            names.push_back("x" + std::to_string(1000 + i) + ".ess");
            dir.write("saves/" + names.back(), others_save);
        }
        std::vector<std::string> args{"rename-all", "--yes", "--grow"};
        if (c.json) args.push_back("--json");
        args.insert(args.end(), {folder, "Marina", longer});
        const pid_t pid = start_cli(args, dir.file("errors"));
        ASSERT_GT(pid, 0);

        // The moment: the other saves being read (Marina's read, none grown), or a grow
        // writing its new file after none or two others.
        const auto backups = [&] {
            return std::size_t(std::count_if(paths.begin(), paths.end(), [](const auto& path) {
                return std::filesystem::exists(path + ".bak");
            }));
        };
        std::size_t before = 0;
        bool met = false;
        int status = 0;
        while (!met && waitpid(pid, &status, WNOHANG) == 0) {
            before = backups();
            const std::vector<std::string> open = open_in(pid, folder);
            const bool writing = std::any_of(open.begin(), open.end(), [](const std::string& n) {
                return n.front() == '#' || n.ends_with(".tmp");
            });
            if (c.moment == Moment::Reading)
                met = before == 0 && !writing &&
                      std::any_of(open.begin(), open.end(),
                                  [](const std::string& n) { return n.front() == 'x'; });
            else
                met = writing && before == (c.moment == Moment::First_Grow ? 0 : 2);
        }
        ASSERT_TRUE(met) << "the program ended before the moment came";
        ASSERT_EQ(kill(pid, c.signal), 0);
        const std::size_t done_then = backups();
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;

        const std::vector<std::string> out = [&] {
            std::vector<std::string> lines;
            std::istringstream text(read_file(dir.file("errors.out")));
            for (std::string line; std::getline(text, line);) lines.push_back(line);
            return lines;
        }();
        const std::string errors = read_file(dir.file("errors"));
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"errors", "errors.out", "saves"}));
        std::vector<std::string> still_old;
        for (const std::string& path : paths) {
            const std::string name = std::filesystem::path(path).filename();
            names.push_back(name);
            const Bytes now = read_file(path);
            if (now == original) {
                still_old.push_back(path);
                continue;
            }
            EXPECT_TRUE(now == grown) << name << " is neither the save it was nor the grown one";
            EXPECT_TRUE(read_file(path + ".bak") == original) << name;
            names.push_back(name + ".bak");
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names_in(folder), names) << "a file left behind";
        const std::size_t saved = kSaves - still_old.size();
        if (c.moment == Moment::Reading) {
            EXPECT_EQ(saved, 0u);
        } else {
            EXPECT_GT(saved, before) << "the grow at work was cut off";
            EXPECT_LE(saved, done_then + 1) << "a grow was begun after the signal";
        }

        // The summary, the last line; before it a line for each save grown.
        ASSERT_FALSE(out.empty()) << errors;
        std::string summary = out.back();
        std::int64_t not_read = 0;
        if (c.json) {
            const JsonObject o = read_json_object(out.back());
            summary = o.at("summary").get<std::string>();
            not_read = o.at("not_read").get<std::int64_t>();
            EXPECT_EQ(o.at("matched").get<std::size_t>(), kSaves);
            EXPECT_EQ(o.at("saved").get<std::size_t>(), saved);
            EXPECT_EQ(o.at("not_saved").get<std::size_t>(), kSaves - saved);
            EXPECT_TRUE(o.at("stopped").get<bool>());
            EXPECT_EQ(o.at("not_renamed").get<std::vector<std::string>>(), still_old);
        }
        const std::string renamed = "renamed " + std::to_string(saved) +
                                    " of 5 saves of \"Marina\" to \"" + longer + "\" (" +
                                    std::to_string(kSaves - saved) + " not saved); ";
        if (c.moment == Moment::Reading) {
            // Of the other saves, those read are skipped and the rest told as not read.
            ASSERT_TRUE(summary.starts_with(renamed)) << summary;
            const std::string rest = summary.substr(renamed.size());
            std::smatch read;
            ASSERT_TRUE(
                std::regex_match(rest, read,
                                 std::regex("([0-9]+) other files? skipped; stopped by a "
                                            "signal before ([0-9]+) files? (was|were) read")))
                << summary;
            EXPECT_EQ(std::stoul(read[1]) + std::stoul(read[2]), kOthers) << summary;
            if (c.json) {
                EXPECT_EQ(std::to_string(not_read), read[2].str());
            }
        } else {
            EXPECT_EQ(summary, renamed + std::to_string(kOthers) +
                                   " other files skipped; stopped by a signal");
            EXPECT_EQ(not_read, 0);
        }
        std::size_t told = 0;
        for (const std::string& line : out)
            told += line.find("saved: \"Marina\" -> \"" + longer) != std::string::npos ||
                    line.find("\"outcome\":\"saved\"") != std::string::npos;
        EXPECT_EQ(told, saved) << read_file(dir.file("errors.out"));

        // Then, on standard error, the saves that hold the old name still.
        std::string missed =
            std::to_string(still_old.size()) + " save" +
            (still_old.size() == 1 ? " of \"Marina\" was" : "s of \"Marina\" were") +
            " not renamed:\n";
        for (const std::string& path : still_old) missed += "  " + path + "\n";
        EXPECT_TRUE(errors.ends_with(missed)) << errors;
    }
}

}  // namespace
}  // namespace duduziv::test
