// The batch on a folder of fixture saves: how each file is taken, one file a step, the stop
// between files, the answer, the grow and a file that changed or went after its load.
#include <gtest/gtest.h>

#include <filesystem>

#include "actions/rename_batch.h"
#include "support/faulty_file_system.h"
#include "support/refusal_print.h"
#include "support/save_builder.h"
#include "support/stored_names.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::ChainedLayout;
using test::make_chained_save;
using test::read_file;
using test::TempDir;

Bytes save_of(const std::string& name) {
    ChainedLayout layout;
    layout.name = name;
    return make_chained_save(layout).bytes;
}

const AskSave kYes = [](const SaveQuestion&) { return true; };

// Loads every file of the batch, as a face does before it asks.
void load_all(RenameBatch& batch) {
    while (batch.loading()) batch.load_next();
}

TEST(RenameBatchTest, TakesEachFileForWhatItIs) {
    TempDir dir;
    struct Case {
        const char* name;
        Bytes bytes;
        BatchKind kind;
        bool other_case;
    };
    const Case cases[] = {
        {"a.ess", save_of("Marina"), BatchKind::Match, false},
        {"b.ess", save_of("Olga"), BatchKind::Other, false},
        {"c.ess", save_of("MARINA"), BatchKind::Other, true},
        {"d.ess", save_of("\xCC\xE0\xF0\xE8\xED\xE0"), BatchKind::Other, false},  // Марина
        {"e.ess", "not a save at all", BatchKind::Other, false},
        {"f.ess", "TE", BatchKind::Other, false},  // too short to hold the tag: no save
        {"g.ess", "TES3" + std::string(200, '\x01'), BatchKind::Unreadable, false},
        {"h.ess", save_of("Marina"), BatchKind::Match, false},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) paths.push_back(dir.write(c.name, c.bytes));
    paths.push_back(dir.file("gone.ess"));  // named, but not there: it may have been hers
    RenameBatch batch(paths, "Marina", "Olga", {});

    EXPECT_EQ(batch.next_to_load(), paths[0]);
    load_all(batch);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(batch.files()[i].kind, cases[i].kind);
        EXPECT_EQ(batch.files()[i].other_case, cases[i].other_case);
    }
    EXPECT_EQ(batch.files().back().kind, BatchKind::Unreadable);
    EXPECT_TRUE(batch.files().back().load_error || batch.files().back().load);
    EXPECT_EQ(batch.files()[1].stored_name, "Olga");
    EXPECT_EQ(batch.matches(), (std::vector<std::string>{paths[0], paths[7]}));
    const BatchTally& tally = batch.tally();
    EXPECT_EQ(tally.matched, 2u);
    EXPECT_EQ(tally.other, 5u);
    EXPECT_EQ(tally.unreadable, (std::vector<std::string>{paths[6], paths[8]}));
    EXPECT_EQ(tally.other_case, (std::map<std::string, std::size_t>{{"MARINA", 1}}));
    // Nothing was written by the loads.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(read_file(paths[i]), cases[i].bytes);
}

// One file a step, in the order given; a stop between two files leaves the rest as they were.
TEST(RenameBatchTest, RenamesOneFileAStepAndStopsBetweenFiles) {
    TempDir dir;
    std::vector<std::string> paths;
    for (const char* name : {"1.ess", "2.ess", "3.ess", "4.ess"})
        paths.push_back(dir.write(name, name[0] == '2' ? save_of("Olga") : save_of("Marina")));
    const Bytes before = read_file(paths[3]);
    RenameBatch batch(paths, "Marina", "Dain", {});
    load_all(batch);
    EXPECT_FALSE(batch.loading());
    ASSERT_TRUE(batch.renaming());

    EXPECT_EQ(&batch.rename_next(kYes), &batch.files()[0]);
    EXPECT_TRUE(batch.files()[0].save->saved());
    EXPECT_EQ(test::stored_name_in(paths[0]), "Dain");
    EXPECT_EQ(test::stored_name_in(paths[2]), "Marina");  // not yet its turn
    EXPECT_FALSE(batch.rename_next(kYes).save);           // another's save passes by
    EXPECT_EQ(read_file(paths[1]), save_of("Olga"));
    batch.rename_next(kYes);
    EXPECT_EQ(test::stored_name_in(paths[2]), "Dain");

    batch.stop();
    EXPECT_FALSE(batch.renaming());
    EXPECT_EQ(read_file(paths[3]), before);
    EXPECT_EQ(batch.untouched(), std::vector<std::string>{paths[3]});
    EXPECT_EQ(batch.renamed_count(), 2u);
    EXPECT_EQ(batch.tally().saved, 2u);
    EXPECT_TRUE(batch.tally().not_renamed.empty());

    // A stop while the files are loaded: nothing more is loaded, and nothing renamed.
    RenameBatch stopped(paths, "Dain", "Olga", {});
    stopped.load_next();
    stopped.stop();
    EXPECT_FALSE(stopped.loading());
    EXPECT_FALSE(stopped.renaming());
    EXPECT_EQ(stopped.loaded_count(), 1u);
    EXPECT_EQ(test::stored_name_in(paths[0]), "Dain");
}

// What each save of the character came to: the answer, the grow, and a file that another
// program changed or took away after it was loaded.
TEST(RenameBatchTest, TellsWhatEachSaveCameTo) {
    TempDir dir;
    const std::string a = dir.write("a.ess", save_of("Marina"));
    const std::string b = dir.write("b.ess", save_of("Marina"));
    const std::string c = dir.write("c.ess", save_of("Marina"));
    {
        SCOPED_TRACE("declined");
        RenameBatch batch({a, b}, "Marina", "Olga", {});
        load_all(batch);
        int asked = 0;
        while (batch.renaming())
            batch.rename_next([&](const SaveQuestion&) { return ++asked, false; });
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(batch.files()[0].save->result->outcome, WriteOutcome::Declined);
        EXPECT_EQ(batch.tally().not_renamed, (std::vector<std::string>{a, b}));
        EXPECT_EQ(read_file(a), save_of("Marina"));
    }
    {
        SCOPED_TRACE("changed and gone after the load; then a grow");
        RenameBatch batch({a, b, c}, "Marina", "Marina Dain", WriteOptions{true});
        load_all(batch);
        test::write_file(a, save_of("Olga"));  // the game saved another character over it
        std::filesystem::remove(b);
        while (batch.renaming()) batch.rename_next(kYes);
        const SaveAttempt& changed = *batch.files()[0].save;
        ASSERT_TRUE(changed.result);
        EXPECT_EQ(kind_of(changed.result->refusal), RefusalKind::Changed_Since_Load);
        EXPECT_EQ(read_file(a), save_of("Olga"));
        EXPECT_TRUE(batch.files()[1].save->error);
        EXPECT_FALSE(std::filesystem::exists(b));
        const SaveAttempt& grown = *batch.files()[2].save;
        ASSERT_TRUE(grown.saved());
        EXPECT_TRUE(grown.result->rewritten);
        EXPECT_EQ(read_file(c), save_of("Marina Dain"));
        EXPECT_EQ(read_file(grown.result->backup), save_of("Marina"));
        EXPECT_EQ(batch.tally().saved, 1u);
        EXPECT_EQ(batch.tally().not_renamed, (std::vector<std::string>{a, b}));
    }
}

// The loads and their classification only read: no file is opened to write before the renames
// (a save or a short file that this user may not write is still told for what it is).
TEST(RenameBatchTest, TheLoadsOpenNoFileToWrite) {
    TempDir dir;
    std::vector<std::string> paths = {dir.write("a.ess", save_of("Marina")),
                                      dir.write("empty.ess", ""), dir.write("short.ess", "TE")};
    test::FaultyFileSystem fs;
    ScopedFileSystem use(fs);
    RenameBatch batch(paths, "Marina", "Olga", WriteOptions{});
    load_all(batch);
    EXPECT_EQ(batch.files()[0].kind, BatchKind::Match);
    EXPECT_EQ(batch.files()[1].kind, BatchKind::Other);
    EXPECT_EQ(batch.files()[2].kind, BatchKind::Other);
    for (const std::string& call : fs.log()) EXPECT_NE(call, "open") << "a file opened to write";
}

}  // namespace
}  // namespace duduziv
