// The save on fixture saves: what is written where, the question, refusals and failures.
#include <gtest/gtest.h>

#include <functional>

#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"
#include "support/faulty_file_system.h"
#include "support/refusal_print.h"
#include "support/save_builder.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::Call;
using test::FaultyFileSystem;
using test::make_save;
using test::SaveLayout;
using test::TempDir;
using test::with;

// Answers the question and counts how often it was put.
struct Answer {
    bool yes = true;
    int asked = 0;
    AskSave ask() {
        return [this](const SaveQuestion&) {
            ++asked;
            return yes;
        };
    }
};

int save_error(RenamingState& state, Answer& answer) {
    try {
        Write_New_Name(state, answer.ask());
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

// The copy's record made `size` bytes long: the name, then zero bytes up to that size.
Bytes with_record_size(Bytes bytes, std::size_t copy, std::size_t name_length, std::uint32_t size) {
    std::string le;
    for (int i = 0; i < 4; ++i) le += static_cast<char>((size >> (8 * i)) & 0xFF);
    bytes = with(std::move(bytes), copy - 4, le);
    return size > name_length
               ? with(std::move(bytes), copy + name_length, std::string(size - name_length, '\0'))
               : bytes;
}

TEST(WriteNewNameTest, WritesTheNameAndZeroBytesAtBothPlacesOnly) {
    const std::string nine = "Vladislav", longest(31, 'N');
    struct Case {
        const char* what;
        std::string stored;
        std::string new_name;
        std::string written;        // at each place: Name_Length bytes
        std::uint32_t record_size;  // the copy's record; 0: the stored name's length + 1
    };
    const Case cases[] = {
        {"shorter", nine, "Bob", std::string("Bob\0\0\0\0\0\0", 9), 0},
        {"as long", nine, "Svyatopol", "Svyatopol", 0},
        {"longer, pending from an earlier file", nine, "Konstantinopol", "Konstanti", 0},
        {"Cyrillic bytes", nine, "\xC2\xE5\xED\xE8\xE0",
         std::string("\xC2\xE5\xED\xE8\xE0\0\0\0\0", 9), 0},
        // The longest name ends one byte before the tag: that byte is not the name's.
        {"31 bytes, as long", longest, std::string(31, 'M'), std::string(31, 'M'), 0},
        {"31 bytes, shorter", longest, "Bob", "Bob" + std::string(28, '\0'), 0},
        {"in a record as long as the name field", "Ia", "Bo", "Bo", 32},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveLayout layout;
        layout.name = c.stored;
        const std::size_t field = layout.tag_offset - 32, copy = layout.copy_offset;
        Bytes original = make_save(layout);
        if (c.record_size != 0)
            original = with_record_size(original, copy, c.stored.size(), c.record_size);
        // The field's last byte, never part of a name, marked so that a write over it shows.
        original = with(original, layout.tag_offset - 1, "\x7F");
        std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        ASSERT_EQ(state.Name_Length, c.stored.size());
        state.New_Name.assign(c.new_name);
        Answer answer;
        WriteResult result = Write_New_Name(state, answer.ask());
        EXPECT_EQ(result.outcome, WriteOutcome::Saved);
        EXPECT_EQ(answer.asked, 1);
        Bytes expected = with(with(original, field, c.written), copy, c.written);
        EXPECT_EQ(test::differing_offsets(expected, test::read_file(path)), "");
        EXPECT_FALSE(state.Save_File.is_open());
        // The state stays: a second save asks again and writes the same bytes again.
        EXPECT_EQ(state.New_Name.view(), c.new_name.substr(0, 32));
        EXPECT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
        EXPECT_EQ(answer.asked, 2);
        EXPECT_EQ(test::read_file(path), expected);
    }
}

TEST(WriteNewNameTest, NothingPendingOrNoWritesNothing) {
    TempDir dir;
    const Bytes original = make_save({});
    std::string path = dir.write("a.ess", original);
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    for (bool pending : {false, true}) {
        state.New_Name.assign(pending ? "Olga" : "");
        FaultyFileSystem fs;
        ScopedFileSystem use(fs);
        Answer answer{.yes = false};
        WriteResult result = Write_New_Name(state, answer.ask());
        EXPECT_EQ(result.outcome, pending ? WriteOutcome::Declined : WriteOutcome::Nothing_Pending);
        EXPECT_EQ(answer.asked, pending ? 1 : 0);
        EXPECT_FALSE(result.refusal);
        EXPECT_EQ(fs.count(Call::Write), 0);
        EXPECT_EQ(fs.count(Call::Open), pending ? 1 : 0);  // the check before the question
        EXPECT_EQ(fs.open_handles(), 0);
    }
    EXPECT_EQ(test::read_file(path), original);
}

TEST(WriteNewNameTest, AnEmptyStoredNameWritesNothing) {
    TempDir dir;
    SaveLayout layout;
    layout.name = "";
    const Bytes original = make_save(layout);
    std::string path = dir.write("a.ess", original);
    RenamingState state;
    state.New_Name.assign("Pending");  // from an earlier file
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    ASSERT_EQ(state.Name_Length, 0);
    Answer answer;
    EXPECT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
    EXPECT_EQ(test::read_file(path), original);
}

struct RefusalCase {
    const char* what;
    std::function<void(RenamingState&, const TempDir&)> prepare;  // leaves New_Name pending
    RefusalKind refusal;
};

void load(RenamingState& state, const TempDir& dir, const Bytes& content) {
    Locate_Name(dir.write("a.ess", content), state);
}

TEST(WriteNewNameTest, RefusesToWriteOutsideTheLoadedName) {
    SaveLayout at_32;  // the name field is the file's first 32 bytes, "TES3" in it
    at_32.tag_offset = 32;
    at_32.name = std::string(31, 'Z');
    at_32.copy_offset = 0x800;
    SaveLayout in_tag;
    in_tag.name = "CR";
    in_tag.copy_offset = 0;
    SaveLayout stray;  // the name's bytes inside other data, no record before them
    stray.name_record = false;
    SaveLayout no_copy;
    no_copy.copy_offset = 0;

    const RefusalCase cases[] = {
        {"nothing loaded yet",
         [](RenamingState& s, const TempDir& d) {
             s.Save_File.bind(d.write("a.ess", make_save({})));
         },
         RefusalKind::Not_Loaded_From_This_File},
        {"the last load was no saved game",
         [](RenamingState& s, const TempDir& d) {
             load(s, d, make_save({}));
             Locate_Name(d.write("b.ess", "NOPE" + make_save({})), s);
         },
         RefusalKind::Not_Loaded_From_This_File},
        {"the last load ended with an error",
         [](RenamingState& s, const TempDir& d) {
             load(s, d, make_save({}));
             try {
                 Locate_Name(d.write("b.ess", "TES3SCRD" + std::string(64, 'x')), s);
             } catch (const IoError&) {
             }
         },
         RefusalKind::Not_Loaded_From_This_File},
        {"the window forgot the load",
         [](RenamingState& s, const TempDir& d) {
             load(s, d, make_save({}));
             forget_loaded_name(s);
         },
         RefusalKind::Not_Loaded_From_This_File},
        {"no second copy",
         [&](RenamingState& s, const TempDir& d) { load(s, d, make_save(no_copy)); },
         RefusalKind::No_Second_Copy},
        {"the name field overlaps TES3",
         [&](RenamingState& s, const TempDir& d) {
             Bytes b = make_save(at_32);
             load(s, d, with(b, 0x800, b.substr(0, 31)));
         },
         RefusalKind::Overlaps_Tags},
        {"the copy lies inside SCRD",
         [&](RenamingState& s, const TempDir& d) { load(s, d, make_save(in_tag)); },
         RefusalKind::Overlaps_Tags},
        {"the copy is no name record",
         [&](RenamingState& s, const TempDir& d) { load(s, d, make_save(stray)); },
         RefusalKind::Not_Unique},
        {"the copy's record is too short for the name and its zero",
         [&](RenamingState& s, const TempDir& d) {
             load(s, d, with_record_size(make_save({}), 0x800, 6, 6));
         },
         RefusalKind::Not_Unique},
        {"the copy's record is longer than the name field",
         [&](RenamingState& s, const TempDir& d) {
             load(s, d, with_record_size(make_save({}), 0x800, 6, 33));
         },
         RefusalKind::Not_Unique},
        {"chained, but the first SCRD stands before the name field",
         [](RenamingState& s, const TempDir& d) {
             const test::ChainedSave save = test::make_chained_save({});
             load(s, d, with(save.bytes, 40, "SCRD"));  // inside HEDR's data
         },
         RefusalKind::Name_Field_Elsewhere},
        {"chained, but the player's FNAM holds another name and other bytes after its zero",
         [](RenamingState& s, const TempDir& d) {
             test::ChainedLayout layout;
             layout.fnam_name = std::string("Irina\0x", 7);
             layout.after_player = test::record("CELL", "Marina");  // where the search lands
             load(s, d, test::make_chained_save(layout).bytes);
         },
         RefusalKind::Player_Record_Other_Name},
        {"chained, but the player's FNAM is longer than the name field",
         [](RenamingState& s, const TempDir& d) {
             test::ChainedLayout layout;
             layout.fnam_name = "Marina" + std::string(26, 'a');
             load(s, d, test::make_chained_save(layout).bytes);
         },
         RefusalKind::Player_Record_Other_Name},
        // The copy's tag, not only its size, tells a name record: "ABCD" and a size that
        // would fit the name and its zero are other data.
        {"the copy after another tag, with a size that fits",
         [&](RenamingState& s, const TempDir& d) {
             SaveLayout inga;
             inga.name = "Inga";
             load(s, d, with(make_save(inga), 0x800 - 8, std::string("ABCD\x05\0\0\0", 8)));
         },
         RefusalKind::Not_Unique},
        {"chained, but the player's FNAM ends in no zero byte",
         [](RenamingState& s, const TempDir& d) {
             const test::ChainedSave save = test::make_chained_save({});
             load(s, d, with(save.bytes, save.fnam_data + 6, "X"));  // "MarinaX"
         },
         RefusalKind::Player_Record_Other_Name},
        {"the copy begins a longer name's record",
         [&](RenamingState& s, const TempDir& d) {
             SaveLayout ann;
             ann.name = "Ann";
             ann.copy_offset = 0;
             load(s, d, with(make_save(ann), 0x700, std::string("FNAM\x08\0\0\0Annabel\0", 16)));
         },
         RefusalKind::Not_Unique},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        RenamingState state;
        c.prepare(state, dir);
        state.New_Name.assign("Olga");
        const Bytes before = test::read_file(state.Save_File.path());
        Answer answer;
        WriteResult result = Write_New_Name(state, answer.ask());
        EXPECT_EQ(result.outcome, WriteOutcome::Refused);
        EXPECT_EQ(kind_of(result.refusal), c.refusal);
        EXPECT_EQ(answer.asked, 0);
        EXPECT_EQ(test::read_file(state.Save_File.path()), before);
        EXPECT_EQ(kind_of(save_refusal(state)), c.refusal);
    }
}

// The places may stand right beside the tags: a name field at offset 4, just after "TES3",
// with its tag at 36, is written.
TEST(WriteNewNameTest, ANameFieldRightAfterTheFilesTagIsWritten) {
    SaveLayout layout;
    layout.tag_offset = 36;
    TempDir dir;
    RenamingState state;
    const std::string path = dir.write("a.ess", make_save(layout));
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    ASSERT_EQ(state.Name_Offset, 4);
    state.New_Name.assign("Olga");
    Answer answer;
    EXPECT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
    const Bytes now = test::read_file(path);
    EXPECT_EQ(now.substr(0, 10), std::string("TES3Olga\0\0", 10));
    EXPECT_EQ(now.substr(0x800, 6), std::string("Olga\0\0", 6));
}

// A new name that would put "SCRD" into the name field is refused: every later load would
// take the tag from there and read other bytes as the name.
TEST(WriteNewNameTest, RefusesANameThatWouldMakeTheTagEarlier) {
    struct Case {
        const char* what;
        bool chained;
        std::string before_field;  // over the three bytes before the name field
        const char* new_name;
        bool grow;
        bool refused;
    };
    const Case cases[] = {
        {"the tag as the name", false, "", "SCRD", false, true},
        {"the tag inside the name", true, "", "xSCRDx", false, true},
        {"the tag's last letters begin the name", false, "xSC", "RDolf", false, true},
        {"the tag at the end of a grown name", true, "", "MarinaMariSCRD", true, true},
        {"the tag's letters in another order", true, "", "SCDR", false, false},
        {"three of its letters before the field and a name not ending it", false, "SCR", "Olga",
         false, false},
        {"three of its letters before the field and a name ending it", false, "SCR", "Dolf", false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::size_t field = 0x239 - 32;
        Bytes bytes;
        if (c.chained) {
            const test::ChainedSave save = test::make_chained_save({});
            bytes = save.bytes;
            field = save.name_field;
        } else {
            bytes = make_save({});
        }
        if (!c.before_field.empty()) bytes = with(bytes, field - 3, c.before_field);
        const std::string path = dir.write("a.ess", bytes);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign(c.new_name);
        const WriteOptions options{c.grow};
        Answer answer;
        const WriteResult result = Write_New_Name(state, answer.ask(), options);
        if (c.refused) {
            EXPECT_EQ(result.outcome, WriteOutcome::Refused);
            EXPECT_EQ(kind_of(result.refusal), RefusalKind::Name_Makes_Tag);
            EXPECT_EQ(answer.asked, 0);
            EXPECT_EQ(test::read_file(path), bytes);
            EXPECT_EQ(kind_of(save_refusal(state, options)), RefusalKind::Name_Makes_Tag);
        } else {
            EXPECT_EQ(result.outcome, WriteOutcome::Saved);
        }
    }
}

TEST(WriteNewNameTest, RefusesAfterYesWhenAnotherProgramChangedTheFile) {
    const SaveLayout layout;  // "Marina" at 0x219 and 0x800, 4 KB
    struct Case {
        const char* what;
        std::function<Bytes(const Bytes&)> change;  // what the game did meanwhile
    };
    const Case cases[] = {
        {"another name in the field", [](const Bytes& b) { return with(b, 0x219, "Irina"); }},
        {"another name at the copy", [](const Bytes& b) { return with(b, 0x800, "Irina"); }},
        {"shrank into the copy", [](const Bytes& b) { return b.substr(0, 0x800 + 3); }},
        {"shrank behind the copy", [](const Bytes& b) { return b.substr(0, 0x900); }},
        {"grew at the end", [](const Bytes& b) { return b + std::string(100, '\x01'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.write("a.ess", make_save(layout));
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign("Olga");
        const Bytes changed = c.change(test::read_file(path));
        test::write_file(path, changed);
        Answer answer;
        WriteResult result;
        try {
            result = Write_New_Name(state, answer.ask());
        } catch (const IoError& e) {
            ADD_FAILURE() << "I/O error " << e.code() << " in place of the refusal";
        }
        EXPECT_EQ(result.outcome, WriteOutcome::Refused);
        EXPECT_EQ(kind_of(result.refusal), RefusalKind::Changed_Since_Load);
        EXPECT_EQ(answer.asked, 1);
        EXPECT_EQ(test::differing_offsets(changed, test::read_file(path)), "");
        EXPECT_FALSE(state.Save_File.is_open());
    }
}

TEST(WriteNewNameTest, AnotherNameAfterOurOwnSaveIsStillOurs) {
    TempDir dir;
    const Bytes original = make_save({});
    std::string path = dir.write("a.ess", original);
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    Answer answer;
    state.New_Name.assign("Olga");
    ASSERT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
    state.New_Name.assign("Inna");
    ASSERT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
    Bytes expected =
        with(with(original, 0x219, std::string("Inna\0\0", 6)), 0x800, std::string("Inna\0\0", 6));
    EXPECT_EQ(test::read_file(path), expected);
}

TEST(WriteNewNameTest, AShortenedNameCanBeRenamedAgainAfterALoad) {
    TempDir dir;
    std::string path = dir.write("a.ess", make_save({}));  // "Marina", record size 7
    auto yes = [](const SaveQuestion&) { return true; };
    for (const char* name : {"Olga", "Ia", "Marina"}) {
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        EXPECT_EQ(save_refusal(state), std::nullopt) << name;
        state.New_Name.assign(name);
        EXPECT_EQ(Write_New_Name(state, yes).outcome, WriteOutcome::Saved) << name;
    }
    // The last one was cut to the length that "Ia" left.
    RenamingState state;
    Locate_Name(path, state);
    EXPECT_EQ(state.Old_Name.up_to_zero(), "Ma");
}

TEST(WriteNewNameTest, FailuresLeaveWhatWasWrittenAndTheFileClosed) {
    const Bytes original = make_save({});
    const Bytes first_only = with(original, 0x219, std::string("Olga\0\0", 6));
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> plan;
        int code;
        const Bytes& after;
    };
    const Case cases[] = {
        {"made read-only",
         [](FaultyFileSystem& f) {
             f.fail(Call::Open, 1, SysError::of(5));
             f.fail(Call::Open, 2, SysError::of(5));
         },
         5, original},
        {"locked by the game after the check",
         [](FaultyFileSystem& f) { f.fail(Call::Open, 2, SysError::of(32)); }, 32, original},
        {"first write refused",
         [](FaultyFileSystem& f) { f.fail(Call::Write, 1, SysError::of(19)); }, 19, original},
        {"second write comes short", [](FaultyFileSystem& f) { f.shorten(Call::Write, 2, 0); }, 101,
         first_only},
        {"closing fails", [](FaultyFileSystem& f) { f.fail(Call::Close, 2, SysError::of(1117)); },
         1117, with(first_only, 0x800, std::string("Olga\0\0", 6))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign("Olga");
        FaultyFileSystem fs;
        c.plan(fs);
        {
            ScopedFileSystem use(fs);
            Answer answer;
            EXPECT_EQ(save_error(state, answer), c.code);
        }
        EXPECT_EQ(fs.open_handles(), 0);
        EXPECT_FALSE(state.Save_File.is_open());
        EXPECT_EQ(test::read_file(path), c.after);
        EXPECT_EQ(state.New_Name.view(), "Olga");
        // Once the trouble is gone the save can be done again from where it stopped.
        Answer answer;
        EXPECT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
    }
}

TEST(WriteNewNameTest, ARemovedFileOrFolderIsAnErrorAndNothingIsMade) {
    struct Case {
        const char* what;
        bool folder;  // the whole folder removed, not just the file
        int code;
    };
    const Case cases[] = {{"the file removed", false, 2}, {"its folder removed", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("saves/a.ess");
        std::filesystem::create_directory(dir.path() / "saves");
        test::write_file(path, make_save({}));
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign("Olga");
        if (c.folder)
            std::filesystem::remove_all(dir.path() / "saves");
        else
            std::filesystem::remove(std::filesystem::u8path(path));
        try {
            save_refusal(state);
            ADD_FAILURE() << "no I/O error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), c.code);
        }
        Answer answer;
        EXPECT_EQ(save_error(state, answer), c.code);
        EXPECT_FALSE(state.Save_File.is_open());
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(path)));  // never created
    }
}

// On files whose records chain, the save writes the header's name field and the player's FNAM,
// wherever the search found the name first.
TEST(WriteNewNameTest, AChainedSaveIsWrittenAtThePlayersRecordOnly) {
    struct Case {
        const char* what;
        Bytes screenshot;
    };
    const Case cases[] = {
        {"the search finds the player's record", Bytes(512, '\x40')},
        {"the name's bytes stand in the screenshot",
         Bytes(100, '\x40') + std::string("Marina\0", 7) + Bytes(405, '\x40')},
        {"the name and the tag's bytes in the screenshot",
         Bytes(100, '\x40') + "FNAM" + std::string("\x07\0\0\0Marina\0", 11) + Bytes(397, '\x40')},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ChainedLayout layout;
        layout.screenshot = c.screenshot;
        const test::ChainedSave save = test::make_chained_save(layout);
        const std::string path = dir.write("a.ess", save.bytes);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign("Olga");
        Answer answer;
        ASSERT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
        const std::string written("Olga\0\0", 6);
        EXPECT_EQ(test::read_file(path),
                  with(with(save.bytes, save.name_field, written), save.fnam_data, written));
    }
}

// The save finishes the chain the load began only while the file shows the places that chain
// found; after another program's change to them (the size kept) it walks the file again, and
// decides and writes as a save without the load's walk does.
TEST(WriteNewNameTest, ASaveDecidesOnTheFileAsItIsNowNotAsTheLoadSawIt) {
    const test::ChainedSave save = test::make_chained_save({});
    struct Case {
        const char* what;
        Bytes changed;
    };
    const Case cases[] = {
        {"nothing", save.bytes},
        {"the FNAM's type", with(save.bytes, save.fnam, "XNAM")},
        {"the FNAM's size", with(save.bytes, save.fnam + 4, "\x08")},
        {"the name field", with(save.bytes, save.name_field, "Olga")},
        {"the FNAM's name", with(save.bytes, save.fnam_data, "Olga")},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string walked = dir.write("walked.ess", save.bytes);
        const std::string again = dir.write("again.ess", save.bytes);
        RenamingState with_walk, without;
        ASSERT_EQ(Locate_Name(walked, with_walk).outcome, LoadOutcome::Name_Found);
        ASSERT_EQ(Locate_Name(again, without).outcome, LoadOutcome::Name_Found);
        ASSERT_TRUE(with_walk.Record.Chain.has_value());
        without.Record.Chain.reset();
        for (const std::string& path : {walked, again}) test::write_file(path, c.changed);
        for (RenamingState* state : {&with_walk, &without}) state->New_Name.assign("Ivan");
        EXPECT_EQ(save_refusal(with_walk), save_refusal(without));
        Answer yes;
        const WriteResult got = Write_New_Name(with_walk, yes.ask());
        const WriteResult want = Write_New_Name(without, yes.ask());
        EXPECT_EQ(got.outcome, want.outcome);
        EXPECT_EQ(got.refusal, want.refusal);
        EXPECT_EQ(test::read_file(walked), test::read_file(again));
    }
}

// A short name that turns up in the screenshot after it was saved no longer locks the file.
TEST(WriteNewNameTest, AOneLetterNameFoundInOtherDataCanBeRenamedAgain) {
    TempDir dir;
    test::ChainedLayout layout;
    layout.screenshot = Bytes(300, '\x40') + "Z" + Bytes(211, '\0');
    const test::ChainedSave save = test::make_chained_save(layout);
    const std::string path = dir.write("a.ess", save.bytes);
    auto yes = [](const SaveQuestion&) { return true; };
    for (const char* name : {"Z", "Y", "Marina"}) {
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign(name);
        EXPECT_EQ(save_refusal(state), std::nullopt) << name;
        EXPECT_EQ(Write_New_Name(state, yes).outcome, WriteOutcome::Saved) << name;
    }
    // The last one was cut to the one letter that "Z" left; the screenshot kept its "Z".
    const std::string m("M\0\0\0\0\0", 6);
    EXPECT_EQ(test::read_file(path), with(with(save.bytes, save.name_field, m), save.fnam_data, m));
}

// After a save went through, another save that failed half-way can be done again, with
// or without a chain: each place accepts what was last written there and what is being written.
TEST(WriteNewNameTest, ASaveThatFailedAfterAnEarlierSaveCanBeTriedAgain) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t field, second;
    };
    const test::ChainedSave chained = test::make_chained_save({});
    const Case cases[] = {
        {"a chained save", chained.bytes, chained.name_field, chained.fnam_data},
        {"without a chain", make_save({}), 0x219, 0x800},
    };
    struct Fault {
        const char* what;
        std::function<void(FaultyFileSystem&)> plan;
    };
    const Fault faults[] = {
        {"the second place refused",
         [](FaultyFileSystem& f) { f.fail(Call::Write, 2, SysError::of(19)); }},
        {"the second place cut short", [](FaultyFileSystem& f) { f.shorten(Call::Write, 2, 2); }},
        {"the name field cut short", [](FaultyFileSystem& f) { f.shorten(Call::Write, 1, 1); }},
    };
    for (const auto& c : cases)
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(c.what) + ", " + fault.what);
            TempDir dir;
            const std::string path = dir.write("a.ess", c.bytes);
            RenamingState state;
            ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
            Answer answer;
            state.New_Name.assign("Bob");
            ASSERT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
            state.New_Name.assign("Tim");
            {
                FaultyFileSystem fs;
                fault.plan(fs);
                ScopedFileSystem use(fs);
                EXPECT_NE(save_error(state, answer), 0);
            }
            EXPECT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
            const std::string tim("Tim\0\0\0", 6);
            EXPECT_EQ(test::read_file(path), with(with(c.bytes, c.field, tim), c.second, tim));
        }
}

// Header "Dagny", player's FNAM "Kendo": an earlier write stopped between the two places (or
// another tool wrote one). The load keeps both names; the save writes the new one into both by
// the rules of two places that agree: in place where it fits both (the FNAM's own longer
// name overwritten with zero bytes), otherwise only through a grow.
TEST(WriteNewNameTest, TwoPlacesThatDisagreeBothTakeTheNewName) {
    struct Case {
        const char* what;
        std::string header, fnam;  // the names at the two places
        std::string new_name;
        bool grow;
        std::optional<RefusalKind> refusal;
        bool rewritten;
    };
    const Case cases[] = {
        {"the same length", "Dagny", "Kendo", "Olga", false, std::nullopt, false},
        {"a longer name in the FNAM", "Ann", "Kendo", "Bo", false, std::nullopt, false},
        {"a shorter name in the FNAM: no room in place", "Dagny", "Kim", "Olga", false,
         RefusalKind::Player_Record_Other_Name, false},
        {"a shorter name in the FNAM, grown", "Dagny", "Kim", "Olga", true, std::nullopt, true},
        {"a longer new name, grown", "Dagny", "Kendo", "Vsevolod", true, std::nullopt, true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ChainedLayout layout;
        layout.name = c.header;
        layout.fnam_name = c.fnam;
        const test::ChainedSave save = test::make_chained_save(layout);
        const std::string path = dir.write(std::string(c.what) + ".ess", save.bytes);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        EXPECT_EQ(state.Old_Name.up_to_zero(), c.header);
        EXPECT_EQ(state.Record.Fnam_Name, NameString(c.fnam));
        state.New_Name.assign(c.new_name);
        Answer answer;
        const WriteResult result = Write_New_Name(state, answer.ask(), WriteOptions{c.grow});
        EXPECT_EQ(kind_of(result.refusal), c.refusal);
        EXPECT_EQ(result.rewritten, c.rewritten);
        if (c.refusal) {
            EXPECT_TRUE(test::read_file(path) == save.bytes);
            continue;
        }
        ASSERT_EQ(result.outcome, WriteOutcome::Saved);
        if (!c.rewritten) {
            // The stored name's length in the field; the FNAM's own name's at the FNAM.
            std::string field = c.new_name, fnam = c.new_name;
            field.resize(c.header.size(), '\0');
            fnam.resize(std::max(c.header.size(), c.fnam.size()), '\0');
            EXPECT_EQ(test::differing_offsets(
                          with(with(save.bytes, save.name_field, field), save.fnam_data, fnam),
                          test::read_file(path)),
                      "");
        }
        RenamingState again;
        ASSERT_EQ(Locate_Name(path, again).outcome, LoadOutcome::Name_Found);
        EXPECT_EQ(again.Old_Name.up_to_zero(), c.new_name);
        EXPECT_EQ(again.Record.Fnam_Name, NameString(c.new_name));
    }
}

// A save in place is on the disk before it is reported: the file is flushed after the two
// writes, and a flush that fails is the save's error.
TEST(WriteNewNameTest, ASaveInPlaceIsFlushedBeforeItIsReported) {
    TempDir dir;
    const std::string path = dir.write("a.ess", make_save({}));
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    state.New_Name.assign("Olga");
    {
        FaultyFileSystem fs;
        ScopedFileSystem use(fs);
        Answer answer;
        ASSERT_EQ(Write_New_Name(state, answer.ask()).outcome, WriteOutcome::Saved);
        const std::vector<std::string>& log = fs.log();
        const auto flush = std::find(log.begin(), log.end(), "flush");
        ASSERT_NE(flush, log.end());
        EXPECT_EQ(std::count(log.begin(), flush, "write 6"), 2);  // both places, then the flush
        EXPECT_EQ(std::find(flush, log.end(), "write 6"), log.end());
        EXPECT_EQ(log.back(), "close");
    }
    FaultyFileSystem fs;
    fs.fail(Call::Flush, 1, SysError::of(kDiskFull));
    ScopedFileSystem use(fs);
    state.New_Name.assign("Irma");
    Answer answer;
    EXPECT_EQ(save_error(state, answer), kDiskFull);
    EXPECT_EQ(fs.open_handles(), 0);
}

// The check before the question cannot open the file for a moment (the game holds it); after
// the yes it can: the save checks then and writes, as if nothing had been in the way.
TEST(WriteNewNameTest, ACheckThatFailedBeforeTheQuestionIsMadeAgainAfterIt) {
    for (bool chained : {false, true}) {
        SCOPED_TRACE(chained ? "chained" : "without a chain");
        TempDir dir;
        const test::ChainedSave save = test::make_chained_save({});
        const Bytes bytes = chained ? save.bytes : make_save({});
        const std::size_t field = chained ? save.name_field : 0x219;
        const std::size_t copy = chained ? save.fnam_data : 0x800;
        const std::string path = dir.write("a.ess", bytes);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign("Olga");
        FaultyFileSystem fs;
        fs.fail(Call::Open, 1, SysError::of(kSharingViolation));
        ScopedFileSystem use(fs);
        Answer answer;
        const WriteResult result = Write_New_Name(state, answer.ask());
        EXPECT_EQ(result.outcome, WriteOutcome::Saved) << testing::PrintToString(result.refusal);
        EXPECT_EQ(answer.asked, 1);
        const std::string written("Olga\0\0", 6);
        EXPECT_EQ(test::differing_offsets(with(with(bytes, field, written), copy, written),
                                          test::read_file(path)),
                  "");
    }
}

}  // namespace
}  // namespace duduziv
