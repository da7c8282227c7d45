// A backup put back in its save's place: the save kept in turn, a second restore undoing the
// first, a save that is gone made again, and either file changed after the look refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/file_system.h"
#include "savefile/restore_backup.h"
#include "support/save_builder.h"

namespace duduziv {
namespace {

using test::Bytes;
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

}  // namespace
}  // namespace duduziv
