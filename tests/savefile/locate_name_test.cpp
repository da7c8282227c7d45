// The load on fixture saves: outcomes, offsets, name length, labels and the state left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "savefile/block_search.h"
#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"
#include "support/faulty_file_system.h"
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

constexpr std::int32_t kEarlier = 777;  // offsets a test leaves in the state before a load

void preset(RenamingState& state, const std::string& earlier_path) {
    state.Save_File.bind(earlier_path);
    state.Name_Offset = kEarlier;
    state.Copy_Offset = kEarlier;
    state.Name_Length = 9;
    state.Old_Name.assign(std::string_view("Earlier\0\0", 9));
    state.New_Name.assign("Pending");
}

struct FoundCase {
    const char* what;
    Bytes file;
    std::int32_t name_offset;
    int name_length;
    std::optional<std::int32_t> copy;  // nothing: no copy found, Copy_Offset keeps its value
    std::string label;
};

TEST(LocateNameTest, NameFound) {
    const SaveLayout base;  // "Marina" before "SCRD" at 0x239, its record at 0x800, 4 KB
    SaveLayout no_zero = base;
    no_zero.name = std::string(31, 'N') + "X";  // the 32nd byte is not zero and is not read
    no_zero.copy_offset = 0;
    Bytes no_zero_file = with(make_save(no_zero), 0x900, std::string(31, 'N'));
    SaveLayout empty = base;
    empty.name = "";
    SaveLayout at_32 = base;
    at_32.tag_offset = 32;
    at_32.name = std::string(31, '\x01');
    at_32.copy_offset = 0;
    SaveLayout near_end = base;
    near_end.size = 0x239 + 20;
    near_end.copy_offset = 0;
    SaveLayout last_four = base;
    last_four.size = 0x239 + 4;
    last_four.copy_offset = 0;
    SaveLayout inside_tag = base;
    inside_tag.name = "CR";
    SaveLayout late_copy = base;
    late_copy.copy_offset = base.size - 31;  // begins within the last 31 bytes
    late_copy.name_record = false;
    SaveLayout edge_copy = base;
    edge_copy.copy_offset = base.size - 32;  // the last start that is examined
    edge_copy.name_record = false;
    // Written without a picture: no "SCRD" anywhere, the records chain.
    test::ChainedLayout bare;
    bare.with_screenshot = false;
    const test::ChainedSave no_screenshot = test::make_chained_save(bare);
    test::ChainedLayout bare_other = bare;
    bare_other.fnam_name = "Kendo";
    const test::ChainedSave disagreeing = test::make_chained_save(bare_other);

    const FoundCase cases[] = {
        {"typical", make_save(base), 0x219, 6, 0x800, "Marina"},
        {"two tags: the first counts", with(make_save(base), 0x400, "SCRD"), 0x219, 6, 0x800,
         "Marina"},
        {"the name twice: the lower copy", with(make_save(base), 0x600, "Marina"), 0x219, 6, 0x600,
         "Marina"},
        {"bytes after the zero are not shown", with(make_save(base), 0x219 + 7, "junk"), 0x219, 6,
         0x800, "Marina"},
        {"no zero among the 31 bytes", no_zero_file, 0x219, 31, 0x900, std::string(31, 'N')},
        {"empty name matches at the tag", make_save(empty), 0x219, 0, 0x239, ""},
        {"tag at 32: the field starts with TES3", make_save(at_32), 0, 31, std::nullopt,
         "TES3" + std::string(27, '\x01')},
        {"tag beyond size - 32: no copy search", make_save(near_end), 0x219, 6, std::nullopt,
         "Marina"},
        {"tag in the last four bytes", make_save(last_four), 0x219, 6, std::nullopt, "Marina"},
        {"a name inside the tag matches there", make_save(inside_tag), 0x219, 2, 0x239 + 1, "CR"},
        {"copy within the last 31 bytes is not found", make_save(late_copy), 0x219, 6, std::nullopt,
         "Marina"},
        {"copy at size - 32 is found", make_save(edge_copy), 0x219, 6, base.size - 32, "Marina"},
        {"no tag: the name field and the copy where the records put them", no_screenshot.bytes,
         static_cast<std::int32_t>(no_screenshot.name_field), 6,
         static_cast<std::int32_t>(no_screenshot.fnam_data), "Marina"},
        {"no tag: the player's record with another name is still the copy", disagreeing.bytes,
         static_cast<std::int32_t>(disagreeing.name_field), 6,
         static_cast<std::int32_t>(disagreeing.fnam_data), "Marina"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.write("case.ess", c.file);
        RenamingState state;
        preset(state, dir.file("earlier.ess"));
        LoadResult result = Locate_Name(path, state);
        ASSERT_EQ(result.outcome, LoadOutcome::Name_Found);
        EXPECT_EQ(state.Save_File.path(), path);
        EXPECT_FALSE(state.Save_File.is_open());
        EXPECT_EQ(state.Name_Offset, c.name_offset);
        EXPECT_EQ(state.Name_Length, c.name_length);
        EXPECT_EQ(state.Copy_Offset, c.copy.value_or(kEarlier));
        EXPECT_EQ(state.Record.Copy_Found, c.copy.has_value());
        EXPECT_EQ(state.Old_Name.view(), std::string_view(c.file).substr(c.name_offset, 31));
        EXPECT_EQ(state.New_Name.view(), "Pending");  // a load never touches it
        EXPECT_EQ(state.Old_Name.up_to_zero(), c.label);
    }
}

// A save without a screenshot whose records do not chain to the end: a byte too many.
Bytes without_tag_broken() {
    test::ChainedLayout bare;
    bare.with_screenshot = false;
    return test::make_chained_save(bare).bytes + "x";
}

TEST(LocateNameTest, FilesThatAreNoSaveOrHoldNoName) {
    struct Case {
        const char* what;
        Bytes file;
        LoadOutcome outcome;
    };
    const Case cases[] = {
        {"lower-case tag", with(make_save({}), 0, "tes3"), LoadOutcome::Not_Save_Game},
        {"another game", with(make_save({}), 0, "TES4"), LoadOutcome::Not_Save_Game},
        {"just the tag", "TES3", LoadOutcome::Name_Not_Found},
        {"no SCRD anywhere", "TES3" + std::string(5000, 'S') + "SCR", LoadOutcome::Name_Not_Found},
        {"no SCRD, and the records do not chain", without_tag_broken(),
         LoadOutcome::Name_Not_Found},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.write("case.ess", c.file);
        RenamingState state;
        preset(state, dir.file("earlier.ess"));
        LoadResult result = Locate_Name(path, state);
        EXPECT_EQ(result.outcome, c.outcome);
        // Bound to the new file, everything else as it was.
        EXPECT_EQ(state.Save_File.path(), path);
        EXPECT_FALSE(state.Save_File.is_open());
        EXPECT_EQ(state.Name_Offset, kEarlier);
        EXPECT_EQ(state.Copy_Offset, kEarlier);
        EXPECT_EQ(state.Name_Length, 9);
        EXPECT_EQ(state.Old_Name.view(), std::string_view("Earlier\0\0", 9));
        EXPECT_FALSE(state.Record.Loaded);
    }
}

int load_error(const std::string& path, RenamingState& state) {
    try {
        Locate_Name(path, state);
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

TEST(LocateNameTest, NothingAtThePathOrAFailedExistenceTestChangesNothing) {
    TempDir dir;
    std::string earlier = dir.write("earlier.ess", make_save({}));
    struct Case {
        const char* what;
        std::string path;
        int code;  // the existence test's error; 0: none, the outcome No_File
    };
    const Case cases[] = {
        {"nothing there", dir.file("none.ess"), 0},
        {"a folder", dir.path().string(), 0},
        {"the existence test fails", dir.write("other.ess", make_save({})), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenamingState state;
        ASSERT_EQ(Locate_Name(earlier, state).outcome, LoadOutcome::Name_Found);
        if (c.code != 0) {
            FaultyFileSystem fs;
            fs.fail(Call::Probe, 1, SysError::of(c.code));
            ScopedFileSystem use(fs);
            EXPECT_EQ(load_error(c.path, state), c.code);
        } else {
            EXPECT_EQ(Locate_Name(c.path, state).outcome, LoadOutcome::No_File);
        }
        // Still bound to the earlier file, and its load still stands.
        EXPECT_EQ(state.Save_File.path(), earlier);
        EXPECT_TRUE(state.Record.Loaded);
        EXPECT_EQ(state.Name_Length, 6);
    }
}

TEST(LocateNameTest, RealErrorsAndWhatTheyLeave) {
    TempDir dir;
    struct Case {
        const char* what;
        Bytes file;
        int code;
        std::int32_t name_offset;  // what the state holds afterwards
    };
    const Case cases[] = {
        {"empty file", "", 100, kEarlier},
        {"three bytes", "TES", 100, kEarlier},
        {"tag at 4", "TES3SCRD" + std::string(100, '\x01'), 131, 4 - 32},
        {"tag at 31", "TES3" + std::string(27, '\x01') + "SCRD" + std::string(100, '\x01'), 131,
         31 - 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.write("case.ess", c.file);
        RenamingState state;
        preset(state, dir.file("earlier.ess"));
        EXPECT_EQ(load_error(path, state), c.code);
        EXPECT_EQ(state.Save_File.path(), path);
        EXPECT_FALSE(state.Save_File.is_open());
        EXPECT_EQ(state.Name_Offset, c.name_offset);
        EXPECT_EQ(state.Name_Length, 9);
        EXPECT_EQ(state.Old_Name.view(), std::string_view("Earlier\0\0", 9));
        EXPECT_FALSE(state.Record.Loaded);
    }
}

TEST(LocateNameTest, EveryFailingCallEndsTheLoadWithTheFileClosed) {
    TempDir dir;
    const std::string earlier = dir.file("earlier.ess");
    std::string path = dir.write("a.ess", make_save({}));  // "Marina" at 0x219, copy at 0x800
    // Learn the calls of a load that goes through, then fail each in turn.
    FaultyFileSystem clean;
    {
        ScopedFileSystem use(clean);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    }
    const std::vector<std::string>& calls = clean.log();
    auto index_of = [&](const std::string& entry) {
        return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), entry) -
                                        calls.begin());
    };
    // The steps at which the members change: the tag found (the name field is sought next),
    // the name field read, the copy found (the file's facts are looked at again next, to tell
    // a change while it was read, and then it is closed).
    const std::size_t field_seek = index_of("seek " + std::to_string(0x219));
    const std::size_t copy_found = calls.size() - 2;
    ASSERT_EQ(calls[copy_found], "facts");
    ASSERT_EQ(calls[copy_found + 1], "close");
    ASSERT_EQ(calls[field_seek + 1], "read 31");
    const std::map<std::string, Call> kinds = {
        {"probe", Call::Probe}, {"open", Call::Open},   {"seek", Call::Seek},  {"read", Call::Read},
        {"size", Call::Size},   {"facts", Call::Facts}, {"close", Call::Close}};
    std::map<Call, int> seen;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call kind = kinds.at(calls[i].substr(0, calls[i].find(' ')));
        const int nth = ++seen[kind];
        SCOPED_TRACE("call " + std::to_string(i) + ": " + calls[i]);
        FaultyFileSystem fs;
        fs.fail(kind, nth, SysError::of(1117));
        ScopedFileSystem use(fs);
        RenamingState state;
        preset(state, earlier);
        EXPECT_EQ(load_error(path, state), 1117);
        EXPECT_EQ(fs.open_handles(), 0);
        EXPECT_FALSE(state.Save_File.is_open());
        // Old_Name is the load's last change: it never holds a half-done load.
        EXPECT_EQ(state.Old_Name.view(), std::string_view("Earlier\0\0", 9));
        EXPECT_FALSE(state.Record.Loaded);
        // The members change in order, each at its step and not before: the binding once the
        // existence test has passed, then the offset, the length and the copy.
        EXPECT_EQ(state.Save_File.path(), kind == Call::Probe ? earlier : path);
        EXPECT_EQ(state.Name_Offset, i >= field_seek ? 0x219 : kEarlier);
        EXPECT_EQ(state.Name_Length, i > field_seek + 1 ? 6 : 9);
        EXPECT_EQ(state.Copy_Offset, i >= copy_found ? 0x800 : kEarlier);
    }
}

TEST(LocateNameTest, AFileLargerThanSignedOffsetsIsAnError) {
    TempDir dir;
    std::string path = dir.write("a.ess", make_save({}));
    FaultyFileSystem fs;
    fs.pretend_size(1, std::int64_t{1} << 31);
    ScopedFileSystem use(fs);
    RenamingState state;
    EXPECT_EQ(load_error(path, state), 223);
    EXPECT_EQ(fs.open_handles(), 0);
}

// The load reads in blocks of kSearchBlock bytes, each next one beginning as many bytes before
// the last one's end as the sought bytes have, less one. The tag and the copy are placed at
// every start around each of the first three edges, across it and on both sides.
TEST(LocateNameTest, TagAndCopyAcrossTheEdgesOfTheBlocksRead) {
    constexpr std::size_t kBlock = kSearchBlock, kEdges = 3;
    SaveLayout base;
    base.size = (kEdges + 1) * kBlock;
    std::vector<SaveLayout> layouts;
    // The tag search's blocks begin at the file's start.
    for (std::size_t k = 1; k <= kEdges; ++k) {
        const std::size_t edge = k * kBlock - (k - 1) * 3;
        for (std::size_t at = edge - 4; at <= edge; ++at) {
            SaveLayout l = base;
            l.tag_offset = at;
            l.copy_offset = at + 0x800;
            layouts.push_back(l);
        }
    }
    // The copy search's blocks begin at the tag.
    for (const std::string& name : {std::string("Marina"), std::string(31, 'N')}) {
        const std::size_t n = name.size();
        for (std::size_t k = 1; k <= kEdges; ++k) {
            const std::size_t edge = base.tag_offset + k * kBlock - (k - 1) * (n - 1);
            for (std::size_t at = edge - n; at <= edge; ++at) {
                SaveLayout l = base;
                l.name = name;
                l.copy_offset = at;
                layouts.push_back(l);
            }
        }
    }
    TempDir dir;
    for (const SaveLayout& l : layouts) {
        SCOPED_TRACE("tag " + std::to_string(l.tag_offset) + ", copy " +
                     std::to_string(l.copy_offset) + ", name " + std::to_string(l.name.size()));
        std::string path = dir.write("big.ess", make_save(l));
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        EXPECT_EQ(state.Name_Offset, static_cast<std::int32_t>(l.tag_offset - 32));
        EXPECT_EQ(state.Name_Length, l.name.size());
        EXPECT_EQ(state.Copy_Offset, static_cast<std::int32_t>(l.copy_offset));
        EXPECT_EQ(save_refusal(state), std::nullopt);  // the copy stands in its record
    }
}

TEST(LocateNameTest, ReadsInBlocksNotPositionByPosition) {
    TempDir dir;
    SaveLayout layout;
    layout.size = 3 << 20;
    layout.copy_offset = layout.size - 100;
    std::string path = dir.write("big.ess", make_save(layout));
    FaultyFileSystem fs;
    ScopedFileSystem use(fs);
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    EXPECT_EQ(state.Copy_Offset, static_cast<std::int32_t>(layout.size - 100));
    EXPECT_LT(fs.count(Call::Read), 40);
}

}  // namespace
}  // namespace duduziv
