// duduziv-cli met by the world while it rewrites a large save: a signal, a file-size limit,
// another program putting a newer save in its place. It finishes the rewrite or leaves the
// file it found, leaves no temporary file, tells what it did, and only then ends (by the
// signal, if one came).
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

// Starts `duduziv-cli rename --yes --grow path name` with no input, its standard error going
// to `errors` and its standard output to `errors` + ".out"; `size_limit` is its limit on a
// file's size.
pid_t start_grow(const std::string& path, const std::string& name, const std::string& errors,
                 rlim_t size_limit = RLIM_INFINITY) {
    const std::string program = DUDUZIV_CLI_EXE;
    std::vector<std::string> words{program, "rename", "--yes", "--grow", path, name};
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

}  // namespace
}  // namespace duduziv::test
