// Growing a save that another user owns: the owner, group and mode kept, or the grow refused.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"
#include "support/faulty_file_system.h"
#include "support/refusal_print.h"
#include "support/save_builder.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::Call;
using test::make_chained_save;
using test::names_in;
using test::TempDir;

// Made-up users and a group of theirs: no account needs to exist for a file to be theirs.
constexpr uid_t kPlayer = 41001;
constexpr uid_t kHousemate = 41002;
constexpr gid_t kFamily = 41003;

const std::string kLongest(31, '\xDF');

WriteResult grow(RenamingState& state, std::string_view name) {
    state.New_Name.assign(name);
    return Write_New_Name(
        state, [](const SaveQuestion&) { return true; }, WriteOptions{.grow = true});
}

struct stat stat_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// The permissions of the new file that this process has open in `dir`: unnamed ("#12345 (deleted)"
// to the system) where the file system makes such files, else "a.ess.tmp".
mode_t new_file_mode(const TempDir& dir) {
    const std::string folder = dir.path().string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind(folder + "/#", 0) == 0 || target == folder + "/a.ess.tmp") {
            struct stat st {};
            EXPECT_EQ(::stat(entry.path().c_str(), &st), 0);
            return st.st_mode & 07777;
        }
    }
    ADD_FAILURE() << "no new file open in " << folder;
    return 0;
}

// Root growing a player's save (through sudo, say): the new file, and a backup that is a
// copy, belong to the player and the save's group with the save's mode, and the new file is
// never open to more than that mode allows, not even while it is written.
TEST(RewriteOwnerTest, RootGrowingAPlayersSaveKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "the backup a hard link" : "the backup a copy");
        TempDir dir;
        const Bytes original = make_chained_save({}).bytes;
        const std::string path = dir.write("a.ess", original);
        ASSERT_EQ(::chown(path.c_str(), kPlayer, kFamily), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        test::FaultyFileSystem fs;
        if (!links) fs.fail(Call::Link, 1, SysError::of(kNotSupported));
        mode_t while_written = 0;
        fs.before(Call::Write, 1, [&] { while_written = new_file_mode(dir); });
        ScopedFileSystem use(fs);
        const WriteResult result = grow(state, kLongest);
        ASSERT_EQ(result.outcome, WriteOutcome::Saved);
        EXPECT_EQ(while_written & ~0640u, 0u) << std::oct << while_written;
        for (const std::string& file : {path, result.backup}) {
            SCOPED_TRACE(file);
            const struct stat st = stat_of(file);
            EXPECT_EQ(st.st_uid, kPlayer);
            EXPECT_EQ(st.st_gid, kFamily);
            EXPECT_EQ(st.st_mode & 07777, 0640u) << std::oct << (st.st_mode & 07777);
        }
        EXPECT_EQ(test::read_file(result.backup), original);
    }
}

// A member of the save's group, which may write the save and its folder, may not give a new
// file to the save's owner: the grow is refused before anything is written, and says why.
TEST(RewriteOwnerTest, AGrowThatCannotKeepTheOwnerIsRefusedBeforeAnythingIsWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "the test takes on other users, which needs root";
    TempDir dir;
    for (auto folder = dir.path().parent_path(); folder != folder.parent_path();
         folder = folder.parent_path())
        if (!(stat_of(folder.string()).st_mode & S_IXOTH))
            GTEST_SKIP() << "another user cannot reach " << folder;
    ASSERT_EQ(::chown(dir.path().c_str(), 0, kFamily), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0770), 0);
    const Bytes original = make_chained_save({}).bytes;
    const std::string path = dir.write("a.ess", original);
    ASSERT_EQ(::chown(path.c_str(), kPlayer, kFamily), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);

    // The housemate's grow runs in a child process that has become the housemate; it tells
    // by its exit code what came of it.
    enum : int { kRefusedUnwritten = 0, kSaved, kOtherRefusal, kFailed, kWritten, kNotHousemate };
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kFamily) != 0 || setuid(kHousemate) != 0)
            _exit(kNotHousemate);
        int code = kFailed;
        try {
            RenamingState state;
            test::FaultyFileSystem fs;
            ScopedFileSystem use(fs);
            if (Locate_Name(path, state).outcome == LoadOutcome::Name_Found) {
                const WriteResult result = grow(state, kLongest);
                code = result.outcome == WriteOutcome::Saved                    ? kSaved
                       : kind_of(result.refusal) != RefusalKind::Owner_Not_Kept ? kOtherRefusal
                       : fs.count(Call::Write) > 0                              ? kWritten
                                                                                : kRefusedUnwritten;
            }
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), kRefusedUnwritten);
    EXPECT_EQ(test::read_file(path), original);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
    const struct stat st = stat_of(path);
    EXPECT_EQ(st.st_uid, kPlayer);
    EXPECT_EQ(st.st_gid, kFamily);
}

}  // namespace
}  // namespace duduziv
