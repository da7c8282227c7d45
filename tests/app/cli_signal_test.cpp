// duduziv-cli interrupted by a signal while it rewrites a large save: it finishes the rewrite
// (or leaves the original), leaves no temporary file, and only then ends by that signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "support/save_builder.h"

extern char** environ;

namespace duduziv::test {
namespace {

constexpr std::size_t kLargeRecord = 96u << 20;  // long enough to be caught half-way

ChainedLayout large(std::string name) {
    ChainedLayout layout;
    layout.name = std::move(name);
    layout.after_player = record("CELL", Bytes(kLargeRecord, '\x5A'));
    return layout;
}

std::vector<std::string> names_in(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CliSignalTest, ASignalDuringAGrowWaitsUntilTheRewriteIsDone) {
    const Bytes original = make_chained_save(large("Marina")).bytes;
    const std::string longer = "Marina the Unbroken";
    const Bytes grown = make_chained_save(large(longer)).bytes;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        const std::string path = dir.write("a.ess", original);
        const std::string temporary = path + ".tmp";

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::string program = DUDUZIV_CLI_EXE;
        std::vector<std::string> words{program, "rename", "--yes", "--grow", path, longer};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        // The signal goes out the moment the new file stands beside the save.
        bool sent = false;
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0) {
            if (!sent && std::filesystem::exists(temporary)) {
                ASSERT_EQ(kill(pid, signal), 0);
                sent = true;
            }
        }
        ASSERT_EQ(ended, pid);
        ASSERT_TRUE(sent) << "the rewrite ended before the signal could be sent";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;

        const std::vector<std::string> names = names_in(dir);
        const Bytes now = read_file(path);
        if (now == original) {
            EXPECT_EQ(names, std::vector<std::string>{"a.ess"});
        } else {
            EXPECT_TRUE(now == grown);
            EXPECT_EQ(names, (std::vector<std::string>{"a.ess", "a.ess.bak"}));
            EXPECT_TRUE(read_file(path + ".bak") == original);
        }
    }
}

}  // namespace
}  // namespace duduziv::test
