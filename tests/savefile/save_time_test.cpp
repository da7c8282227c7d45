// The modification times that each kind of rewrite leaves: the save's old time plus three
// seconds (a restore's: the backup's), every backup's own time kept, the time of the writing
// when asked, and a file system that refuses the time no failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "savefile/locate_name.h"
#include "savefile/restore_backup.h"
#include "savefile/write_new_name.h"
#include "support/faulty_file_system.h"
#include "support/file_time.h"
#include "support/save_builder.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::Call;
using test::kLongAgoNs;
using test::kSecondNs;
using test::TempDir;

Bytes save_of(const std::string& name) {
    test::ChainedLayout layout;
    layout.name = name;
    return make_chained_save(layout).bytes;
}

const AskSave kYes = [](const SaveQuestion&) { return true; };

// The name of "a.ess" rewritten, in place or grown.
bool renamed(const TempDir& dir, const std::string& name, bool grow, SaveTime time) {
    RenamingState state;
    if (Locate_Name(dir.file("a.ess"), state).outcome != LoadOutcome::Name_Found) return false;
    state.New_Name.assign(name);
    return Write_New_Name(state, kYes, WriteOptions{.grow = grow, .time = time}).outcome ==
           WriteOutcome::Saved;
}

bool restored(const TempDir& dir, SaveTime time) {
    const std::string save = dir.file("a.ess"), backup = dir.file("a.ess.bak");
    return !restore_backup(save, backup, look_at(save, backup), time).refusal;
}

struct Start {
    const char* file;
    Bytes bytes;
    std::int64_t time;
};
// A file after the rewrite: the time `from` had before, three seconds later where `rewritten`
// (the time of the writing, with --new-time or a time refused).
struct After {
    const char* file;
    const char* from;
    bool rewritten;
};
struct Kind {
    const char* what;
    std::vector<Start> files;
    std::function<void(test::FaultyFileSystem&)> world;  // what the file system does beside
    std::function<bool(const TempDir&, SaveTime)> rewrite;
    std::vector<After> after;
    Bytes result;  // what a.ess holds afterwards
};

std::vector<Kind> kinds() {
    const auto nothing = [](test::FaultyFileSystem&) {};
    const std::int64_t grown_at = kLongAgoNs + 50 * kSecondNs;
    return {
        {"renamed in place",
         {{"a.ess", save_of("Marina"), kLongAgoNs}},
         nothing,
         [](const TempDir& dir, SaveTime time) { return renamed(dir, "Galina", false, time); },
         {{"a.ess", "a.ess", true}},
         save_of("Galina")},
        {"grown, the backup a second name",
         {{"a.ess", save_of("Marina"), kLongAgoNs}},
         nothing,
         [](const TempDir& dir, SaveTime time) {
             return renamed(dir, "Marina Dainovna", true, time);
         },
         {{"a.ess", "a.ess", true}, {"a.ess.bak", "a.ess", false}},
         save_of("Marina Dainovna")},
        // A file system without second names (FAT): the backup is a copy, made now.
        {"grown, the backup a copy",
         {{"a.ess", save_of("Marina"), kLongAgoNs}},
         [](test::FaultyFileSystem& fs) { fs.fail(Call::Link, 1, SysError::of(kNotSupported)); },
         [](const TempDir& dir, SaveTime time) {
             return renamed(dir, "Marina Dainovna", true, time);
         },
         {{"a.ess", "a.ess", true}, {"a.ess.bak", "a.ess", false}},
         save_of("Marina Dainovna")},
        // The backup older than the grown save: the restored save goes back in time with it.
        {"restored, the save kept as a backup",
         {{"a.ess", save_of("Marina Dainovna"), grown_at},
          {"a.ess.bak", save_of("Marina"), kLongAgoNs}},
         nothing,
         restored,
         {{"a.ess", "a.ess.bak", true},
          {"a.ess.bak", "a.ess.bak", false},
          {"a.ess.1.bak", "a.ess", false}},
         save_of("Marina")},
        {"restored, the save kept as a copy",
         {{"a.ess", save_of("Marina Dainovna"), grown_at},
          {"a.ess.bak", save_of("Marina"), kLongAgoNs}},
         [](test::FaultyFileSystem& fs) { fs.fail(Call::Link, 1, SysError::of(kNotSupported)); },
         restored,
         {{"a.ess", "a.ess.bak", true},
          {"a.ess.bak", "a.ess.bak", false},
          {"a.ess.1.bak", "a.ess", false}},
         save_of("Marina")},
        {"restored where the save was gone",
         {{"a.ess.bak", save_of("Marina"), kLongAgoNs}},
         nothing,
         restored,
         {{"a.ess", "a.ess.bak", true}, {"a.ess.bak", "a.ess.bak", false}},
         save_of("Marina")},
    };
}

// How the time of a rewritten file is asked for or met.
enum class Way { Kept_Order, New_Time, Time_Refused };

// Runs every kind of rewrite the way given, and checks each file's time after it: exact where
// it is kept or moved, the time of the writing where it is new.
void check_times(Way way) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        TempDir dir;
        std::map<std::string, std::int64_t> before;
        for (const Start& start : kind.files) {
            test::set_modified_ns(dir.write(start.file, start.bytes), start.time);
            before[start.file] = test::modified_ns(dir.file(start.file));
        }
        test::FaultyFileSystem fs;
        kind.world(fs);
        // Every call that sets a time refused, as a share mounted without times refuses it.
        if (way == Way::Time_Refused)
            for (int n = 1; n <= 4; ++n)
                fs.fail(Call::SetModified, n, SysError::from_system(kAccessDenied, kAccessDenied));
        const std::int64_t start = test::now_ns();
        {
            ScopedFileSystem use(fs);
            ASSERT_TRUE(
                kind.rewrite(dir, way == Way::New_Time ? SaveTime::Now : SaveTime::Keep_Order));
        }
        std::vector<std::string> names;
        for (const After& after : kind.after) {
            SCOPED_TRACE(after.file);
            names.push_back(after.file);
            const std::int64_t now = test::modified_ns(dir.file(after.file));
            const std::int64_t old = before.at(after.from);
            if (!after.rewritten) {
                // (A copy made while times are refused has the time of its making.)
                if (way != Way::Time_Refused) {
                    EXPECT_EQ(now, old);
                }
            } else if (way == Way::Kept_Order) {
                EXPECT_EQ(now, old + 3 * kSecondNs);
            } else {
                // The file system's clock may lag the system's by a tick.
                EXPECT_GE(now, start - kSecondNs);
            }
        }
        EXPECT_EQ(test::read_file(dir.file("a.ess")), kind.result);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(test::names_in(dir), names);
        EXPECT_EQ(fs.open_handles(), 0);
    }
}

TEST(SaveTimeTest, ARewrittenSaveIsItsOldTimePlusThreeSecondsAndEachBackupKeepsItsOwn) {
    check_times(Way::Kept_Order);
}

TEST(SaveTimeTest, AskedForTheTimeOfTheWritingTheSaveHasItAndTheBackupsStillKeepTheirs) {
    check_times(Way::New_Time);
}

// A time that the file system will not set is not the rewrite's failure: the save holds its
// new bytes, and nothing is left beside it.
TEST(SaveTimeTest, ATimeTheFileSystemRefusesIsNoFailure) {
    check_times(Way::Time_Refused);
}

}  // namespace
}  // namespace duduziv
