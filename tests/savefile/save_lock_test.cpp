// One Duduziv at a time on a save, and the save in place checked once it is on the disk: a
// lock held by another, a path replaced as the lock is taken, a file cut short or rewritten
// by another program while the name is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"
#include "support/faulty_file_system.h"
#include "support/refusal_print.h"
#include "support/save_builder.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::Call;
using test::ChainedLayout;
using test::FaultyFileSystem;
using test::make_chained_save;
using test::names_in;
using test::TempDir;

const AskSave kYes = [](const SaveQuestion&) { return true; };

struct Way {
    const char* what;
    const char* name;  // "Olga" fits in place of "Marina"; the other is grown
    bool grow;
};
const Way kWays[] = {{"in place", "Olga", false}, {"grown", "Marina the Unbroken", true}};

WriteResult save_as(RenamingState& state, const Way& way) {
    state.New_Name.assign(way.name);
    return Write_New_Name(state, kYes, WriteOptions{.grow = way.grow});
}

ChainedLayout named(std::string name) {
    ChainedLayout layout;
    layout.name = std::move(name);
    return layout;
}

// The reads of a save of `save` made `way` with no other program about: how many came before
// the question, and how many in all.
struct Reads {
    int before_question = 0;
    int all = 0;
};
Reads fault_free_reads(const Bytes& save, const Way& way) {
    Reads reads;
    TempDir dir;
    const std::string path = dir.write("a.ess", save);
    RenamingState state;
    EXPECT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    FaultyFileSystem fs;
    ScopedFileSystem use(fs);
    state.New_Name.assign(way.name);
    EXPECT_EQ(Write_New_Name(
                  state,
                  [&](const SaveQuestion&) {
                      reads.before_question = fs.count(Call::Read);
                      return true;
                  },
                  WriteOptions{.grow = way.grow})
                  .outcome,
              WriteOutcome::Saved);
    reads.all = fs.count(Call::Read);
    return reads;
}

// Another Duduziv holds the lock (it writes the save now): the save is refused at once, as
// busy, nothing written and nothing made beside it; once that one is done, it goes ahead.
TEST(SaveLockTest, ASaveLockedByAnotherDuduzivIsRefusedAtOnce) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        TempDir dir;
        const Bytes original = make_chained_save({}).bytes;
        const std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        {
            ByteFile other;
            other.bind(path);
            OpenedFile held(other);
            ASSERT_TRUE(held->lock());
            const WriteResult result = save_as(state, way);
            EXPECT_EQ(result.outcome, WriteOutcome::Refused);
            EXPECT_EQ(kind_of(result.refusal), RefusalKind::Busy);
            EXPECT_EQ(test::read_file(path), original);
            EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
        }
        EXPECT_EQ(save_as(state, way).outcome, WriteOutcome::Saved);
    }
}

// (Windows replaces no file that another program holds open, so there the world cannot put
// another file at the path meanwhile.)
#if !defined(_WIN32)
// A grow that held the lock put its new file at the path just as this one took the lock: the
// file locked is no longer the save, so it is refused as changed and the newer file stays.
TEST(SaveLockTest, APathReplacedAsTheLockIsTakenIsRefusedAsChanged) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        TempDir dir;
        const std::string path = dir.write("a.ess", make_chained_save({}).bytes);
        const Bytes newer = make_chained_save(named("Dagny")).bytes;
        const std::string arriving = dir.write("incoming", newer);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        FaultyFileSystem fs;
        fs.before(Call::Lock, 1, [&] { std::filesystem::rename(arriving, path); });
        ScopedFileSystem use(fs);
        const WriteResult result = save_as(state, way);
        EXPECT_EQ(kind_of(result.refusal), RefusalKind::Changed_Since_Load);
        EXPECT_EQ(test::read_file(path), newer);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
        EXPECT_EQ(fs.open_handles(), 0);
    }
}
#endif

// Another program writes the file while the name goes in (the game saving another character,
// a sync client putting back its copy): after the flush the path must still name the file
// written, with the size loaded and the new name at both places; else the save is refused as
// changed, never reported saved. So too where any read after the question meets the game's
// way of saving, truncating the file and writing its save of the same size at once: the read
// ends early, and the size is the loaded one again when asked; the game's save is left as it
// wrote it.
TEST(SaveLockTest, ASaveInPlaceChangedBeforeItsFlushIsNotReportedSaved) {
    const Bytes original = make_chained_save({}).bytes;
    const Bytes other = make_chained_save(named("Dagny")).bytes;
    // Another save of the same size: another character's, "Kendo" where ours was "Marina".
    const Bytes same_size = make_chained_save(named("Kendoo")).bytes;
    ASSERT_EQ(same_size.size(), original.size());
    struct Case {
        std::string what;
        Call call;  // the other program acts just before this call
        int nth;
        std::function<void(const TempDir&, const std::string&)> meanwhile;
        const Bytes* left = nullptr;  // what the file then holds, where it is sure
        bool ends_early = false;      // that call, a read, meets the moment of the truncation
    };
    std::vector<Case> cases = {
        {"cut short", Call::Flush, 1,
         [&](const TempDir&, const std::string& path) {
             std::filesystem::resize_file(std::filesystem::u8path(path), original.size() / 2);
         }},
        {"another save written into it", Call::Flush, 1,
         [&](const TempDir&, const std::string& path) { test::write_file(path, other); }, &other},
        {"another save of the same size written into it", Call::Flush, 1,
         [&](const TempDir&, const std::string& path) { test::write_file(path, same_size); },
         &same_size},
#if !defined(_WIN32)
        {"another file put at the path", Call::Flush, 1,
         [&](const TempDir& dir, const std::string& path) {
             std::filesystem::rename(dir.write("incoming", other), path);
         },
         &other},
#endif
    };
    // The reads after the question, from a run with no other program.
    const Reads reads = fault_free_reads(original, kWays[0]);
    ASSERT_LT(reads.before_question, reads.all);
    for (int n = reads.before_question + 1; n <= reads.all; ++n)
        cases.push_back(
            {"the game's save met at read " + std::to_string(n), Call::Read, n,
             [&](const TempDir&, const std::string& path) { test::write_file(path, same_size); },
             &same_size, true});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        FaultyFileSystem fs;
        fs.before(c.call, c.nth, [&] { c.meanwhile(dir, path); });
        if (c.ends_early) fs.shorten(c.call, c.nth, 0);
        ScopedFileSystem use(fs);
        WriteResult result;
        try {
            result = save_as(state, kWays[0]);
        } catch (const IoError& error) {
            ADD_FAILURE() << "I/O error " << error.code() << " in place of the refusal";
        }
        EXPECT_EQ(result.outcome, WriteOutcome::Refused);
        EXPECT_EQ(kind_of(result.refusal), RefusalKind::Changed_Since_Load);
        EXPECT_EQ(fs.open_handles(), 0);
        if (c.left) {
            EXPECT_EQ(test::read_file(path), *c.left);
        }
    }
}

// The file cut short by another program at any read of the save after the question: refused as
// changed, never as a file that ends before its data (it is not damaged), never saved.
TEST(SaveLockTest, AFileCutShortAtAnyReadAfterTheQuestionIsRefusedAsChanged) {
    const Bytes original = make_chained_save({}).bytes;
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        const int reads = fault_free_reads(original, way).all;
        for (int n = 1; n <= reads; ++n) {
            SCOPED_TRACE("read " + std::to_string(n));
            TempDir dir;
            const std::string path = dir.write("a.ess", original);
            RenamingState state;
            ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
            FaultyFileSystem fs;
            bool asked = false;
            fs.before(Call::Read, n, [&] {
                if (asked)
                    std::filesystem::resize_file(std::filesystem::u8path(path),
                                                 original.size() / 4);
            });
            ScopedFileSystem use(fs);
            state.New_Name.assign(way.name);
            WriteResult result;
            try {
                result = Write_New_Name(
                    state,
                    [&](const SaveQuestion&) {
                        asked = true;
                        return true;
                    },
                    WriteOptions{.grow = way.grow});
            } catch (const IoError& error) {
                ADD_FAILURE() << "I/O error " << error.code() << " in place of the refusal";
            }
            // A read before the question is not cut. Saved is right only where the cut came
            // after the new file took the save's place (the cut is then the new file's, as
            // the game's next save would be), the save kept whole as the backup.
            if (result.outcome == WriteOutcome::Saved) {
                if (!asked || !way.grow) {
                    EXPECT_NE(test::read_file(path).size(), original.size() / 4);
                } else {
                    EXPECT_EQ(test::read_file(path + ".bak"), original);
                }
                continue;
            }
            EXPECT_EQ(kind_of(result.refusal), RefusalKind::Changed_Since_Load);
            EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
        }
    }
}

}  // namespace
}  // namespace duduziv
