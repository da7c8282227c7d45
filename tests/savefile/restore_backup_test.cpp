// A backup put back in its save's place: the save kept in turn, a second restore undoing the
// first, a save that is gone made again, either file changed after the look (or during the
// restore) refused, a copy that does not read back refused, and a save that is a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/file_system.h"
#include "savefile/restore_backup.h"
#include "support/faulty_file_system.h"
#include "support/save_builder.h"

namespace duduziv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Call;
using test::make_chained_save;
using test::read_file;
using test::TempDir;
using test::write_file;

Bytes save_of(const std::string& name) {
    test::ChainedLayout layout;
    layout.name = name;
    return make_chained_save(layout).bytes;
}

TEST(RestoreBackupTest, TheSaveIsKeptInTurnSoASecondRestoreUndoesTheFirst) {
    TempDir dir;
    const Bytes grown = save_of("Kendo the Bold"), original = save_of("Kendo");
    const std::string save = dir.write("k.ess", grown);
    const std::string backup = dir.write("k.ess.bak", original);

    RestoreOutcome first = restore_backup(save, backup, look_at(save, backup));
    ASSERT_FALSE(first.refusal);
    EXPECT_EQ(read_file(save), original);
    EXPECT_EQ(read_file(backup), original) << "the backup stays";
    ASSERT_FALSE(first.kept.empty());
    EXPECT_EQ(read_file(first.kept), grown);

    const RestoreOutcome second = restore_backup(save, first.kept, look_at(save, first.kept));
    ASSERT_FALSE(second.refusal);
    EXPECT_EQ(read_file(save), grown);
    EXPECT_EQ(read_file(second.kept), original);
}

TEST(RestoreBackupTest, EitherFileChangedAfterTheLookIsRefusedAndNothingChanges) {
    struct Case {
        const char* what;
        bool change_save;  // else the backup
    };
    for (const Case c : {Case{"the save", true}, Case{"the backup", false}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string save = dir.write("k.ess", save_of("Kendo the Bold"));
        const std::string backup = dir.write("k.ess.bak", save_of("Kendo"));
        const RestoreSeen seen = look_at(save, backup);
        // The game saving again: other bytes, another size.
        const std::string changed = c.change_save ? save : backup;
        write_file(changed, save_of("Somebody else"));
        const Bytes save_before = read_file(save), backup_before = read_file(backup);
        const RestoreOutcome outcome = restore_backup(save, backup, seen);
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->kind, RefusalKind::Changed_Since_Load);
        EXPECT_EQ(read_file(save), save_before);
        EXPECT_EQ(read_file(backup), backup_before);
        EXPECT_EQ(test::names_in(dir), (std::vector<std::string>{"k.ess", "k.ess.bak"}));
    }
}

TEST(RestoreBackupTest, ASaveThatIsGoneIsMadeAgainAndNeverOverwritten) {
    TempDir dir;
    const Bytes original = save_of("Kendo");
    const std::string backup = dir.write("k.ess.bak", original);
    const std::string save = dir.file("k.ess");
    const RestoreSeen seen = look_at(save, backup);
    EXPECT_FALSE(seen.save);
    const RestoreOutcome outcome = restore_backup(save, backup, seen);
    ASSERT_FALSE(outcome.refusal);
    EXPECT_TRUE(outcome.kept.empty());
    EXPECT_EQ(read_file(save), original);

    // A file that appeared there after the look is left as it came.
    std::filesystem::remove(std::filesystem::u8path(save));
    const RestoreSeen gone = look_at(save, backup);
    write_file(save, "the game's own new save");
    const RestoreOutcome late = restore_backup(save, backup, gone);
    ASSERT_TRUE(late.refusal);
    EXPECT_EQ(late.refusal->kind, RefusalKind::Changed_Since_Load);
    EXPECT_EQ(read_file(save), "the game's own new save");
}

TEST(RestoreBackupTest, ABackupThatIsTheSaveItselfIsToldApart) {
    TempDir dir;
    const std::string save = dir.write("k.ess", save_of("Kendo"));
    const std::string link = dir.file("k.ess.bak");
    if (link_path(save, link) != LinkOutcome::Linked) GTEST_SKIP() << "no hard links here";
    EXPECT_TRUE(backup_is_save(look_at(save, link)));
    EXPECT_FALSE(backup_is_save(look_at(save, dir.write("other.bak", save_of("Kendo")))));
}

// Sets the file's modification time to `time`, as `touch -r` does.
void set_time(const std::string& path, fs::file_time_type time) {
    fs::last_write_time(fs::u8path(path), time);
}
fs::file_time_type time_of(const std::string& path) {
    return fs::last_write_time(fs::u8path(path));
}

// The changes that a look at the size alone, or at the time alone, would miss: the game
// saving the same number of bytes, or a program that writes and then puts the old time back.
TEST(RestoreBackupTest, AChangeOfTheBytesWithTheSameSizeOrTheOldTimeIsRefused) {
    struct Case {
        const char* what;
        bool change_save;  // else the backup
        bool same_size;    // the new bytes as many as the old, at a new time
                           // (else more of them, the old time put back)
    };
    const Case cases[] = {
        {"the save: same size, new time", true, true},
        {"the save: new size, old time", true, false},
        {"the backup: same size, new time", false, true},
        {"the backup: new size, old time", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Names of one length: the files' sizes are the same.
        const std::string save = dir.write("k.ess", save_of("Kendo the Bold"));
        const std::string backup = dir.write("k.ess.bak", save_of("Kendo the Wise"));
        const std::string changed = c.change_save ? save : backup;
        const fs::file_time_type old_time = time_of(changed) - std::chrono::hours(2);
        set_time(changed, old_time);
        const RestoreSeen seen = look_at(save, backup);
        if (c.same_size) {
            write_file(changed, save_of("Kendo the Mild"));
            set_time(changed, old_time + std::chrono::seconds(1));
        } else {
            write_file(changed, save_of("Kendo the Wise and Mild"));
            set_time(changed, old_time);
        }
        const Bytes save_before = read_file(save), backup_before = read_file(backup);
        const RestoreOutcome outcome = restore_backup(save, backup, seen);
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->kind, RefusalKind::Changed_Since_Load);
        EXPECT_EQ(read_file(save), save_before);
        EXPECT_EQ(read_file(backup), backup_before);
        EXPECT_EQ(test::names_in(dir), (std::vector<std::string>{"k.ess", "k.ess.bak"}));
    }
}

// The game saving while the restore is at work: after the restore has checked the save and
// before the copy takes its place (as the copy is flushed). The game's save stays at the path,
// and nothing of the restore is left beside it.
TEST(RestoreBackupTest, TheGameSavingDuringTheRestoreKeepsItsSave) {
    const Bytes grown = save_of("Kendo the Bold"), original = save_of("Kendo the Wise"),
                game = save_of("Kendo the Mild");
    for (const bool same_size : {true, false}) {
        SCOPED_TRACE(same_size ? "the same size" : "another size");
        TempDir dir;
        const std::string save = dir.write("k.ess", grown);
        const std::string backup = dir.write("k.ess.bak", original);
        const fs::file_time_type time = time_of(save);
        const RestoreSeen seen = look_at(save, backup);
        test::FaultyFileSystem faulty;
        faulty.before(Call::Flush, 1, [&] {
            // The game opens the save by its path and writes it whole, a second later.
            write_file(save, same_size ? game : game + Bytes(16, '\0'));
            set_time(save, time + std::chrono::seconds(1));
        });
        RestoreOutcome outcome;
        {
            ScopedFileSystem use(faulty);
            outcome = restore_backup(save, backup, seen);
        }
        ASSERT_EQ(faulty.count(Call::Flush), 1);
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->kind, RefusalKind::Changed_Since_Load);
        EXPECT_EQ(read_file(save).substr(0, game.size()), game);
        EXPECT_EQ(read_file(backup), original);
        EXPECT_EQ(test::names_in(dir), (std::vector<std::string>{"k.ess", "k.ess.bak"}));
        EXPECT_EQ(faulty.open_handles(), 0);
    }
}

// A copy that does not read back as the backup holds (a byte flipped on its way to the disk,
// or its end lost) is never put in the save's place, nor left as a save that was gone.
TEST(RestoreBackupTest, ACopyThatDoesNotReadBackIsRefusedAndLeavesNothing) {
    const Bytes grown = save_of("Kendo the Bold"), original = save_of("Kendo");
    for (const bool save_there : {true, false}) {
        // The size queries of a fault-free restore: the first after the copy's flush is the
        // read-back's.
        int read_back = 0;
        {
            TempDir dir;
            const std::string save = save_there ? dir.write("k.ess", grown) : dir.file("k.ess");
            const std::string backup = dir.write("k.ess.bak", original);
            const RestoreSeen seen = look_at(save, backup);
            test::FaultyFileSystem faulty;
            ScopedFileSystem use(faulty);
            ASSERT_FALSE(restore_backup(save, backup, seen).refusal);
            int sizes = 0;
            bool flushed = false;
            for (const std::string& entry : faulty.log()) {
                flushed = flushed || entry == "flush";
                if (entry == "size" && ++sizes && flushed && !read_back) read_back = sizes;
            }
            ASSERT_GT(read_back, 0);
        }
        const struct {
            const char* what;
            int corrupt_write;
            int short_size;  // the size query that finds the copy a byte short
        } cases[] = {
            {"a byte flipped", 1, 0},
            {"its end lost", 0, read_back},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (save_there ? ", the save there" : ", save gone"));
            TempDir dir;
            const std::string save = save_there ? dir.write("k.ess", grown) : dir.file("k.ess");
            const std::string backup = dir.write("k.ess.bak", original);
            const std::vector<std::string> names = test::names_in(dir);
            const RestoreSeen seen = look_at(save, backup);
            test::FaultyFileSystem faulty;
            if (c.corrupt_write) faulty.corrupt_write(c.corrupt_write);
            if (c.short_size)
                faulty.pretend_size(c.short_size, static_cast<std::int64_t>(original.size()) - 1);
            RestoreOutcome outcome;
            {
                ScopedFileSystem use(faulty);
                outcome = restore_backup(save, backup, seen);
            }
            ASSERT_TRUE(outcome.refusal);
            EXPECT_EQ(outcome.refusal->kind, RefusalKind::Rewrite_Not_Checked);
            if (save_there) {
                EXPECT_EQ(read_file(save), grown);
            }
            EXPECT_EQ(read_file(backup), original);
            EXPECT_EQ(test::names_in(dir), names);
            EXPECT_EQ(faulty.open_handles(), 0);
        }
    }
}

#if !defined(_WIN32)
// A save that is a symbolic link (the saves folder kept elsewhere): the file it leads to gets
// the backup's bytes and the old one is kept beside that file; the link stays a link.
TEST(RestoreBackupTest, ASaveThatIsALinkHasTheFileItLeadsToRestored) {
    TempDir dir;
    fs::create_directory(fs::u8path(dir.file("real")));
    const Bytes grown = save_of("Kendo the Bold"), original = save_of("Kendo");
    const std::string target = dir.write("real/k.ess", grown);
    const std::string save = dir.file("k.ess");
    fs::create_symlink("real/k.ess", fs::u8path(save));
    const std::string backup = dir.write("k.ess.bak", original);

    const RestoreOutcome outcome = restore_backup(save, backup, look_at(save, backup));
    ASSERT_FALSE(outcome.refusal);
    EXPECT_TRUE(fs::is_symlink(fs::u8path(save)));
    EXPECT_EQ(fs::read_symlink(fs::u8path(save)), fs::path("real/k.ess"));
    EXPECT_EQ(read_file(target), original);
    EXPECT_EQ(fs::u8path(outcome.kept), fs::u8path(target + ".bak"));
    EXPECT_EQ(read_file(target + ".bak"), grown);
    EXPECT_EQ(read_file(backup), original);
}
#endif

}  // namespace
}  // namespace duduziv
