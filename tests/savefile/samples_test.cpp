// Real saved games (copies): the name and both places are found, and a rename changes exactly
// those two places.
#include <gtest/gtest.h>

#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"
#include "support/refusal_print.h"
#include "support/save_builder.h"

namespace duduziv {
namespace {

struct Sample {
    const char* file;
    const char* name;
    std::int32_t copy_offset;
    const char* new_name;  // shorter, and found nowhere else in the file
};

const Sample kSamples[] = {
    {"HartKack0000.ess", "HartKacken", 0x145e9, "Olaf"},
    {"Kendo0000.ess", "Kendo", 0x131d0, "Olga"},
    {"quiksave.ess", "123", 0x13171, "\xDF\xED"},                 // Ян
    {"save010000.ess", "garmadom", 0x13259, "\xC8\xE2\xE0\xED"},  // Иван
};

auto yes = [](const SaveQuestion&) { return true; };

// A copy of a real saved game in a fresh folder, or nothing when the samples are missing.
std::string copy_sample(const test::TempDir& dir, const char* file) {
    std::string source = test::sample_path(file);
    return source.empty() ? source : dir.write(file, test::read_file(source));
}

// Each real save as it is, and as the game writes it without a picture: no "SCRD" anywhere,
// the name found through the records.
struct Variant {
    const char* what;
    bool cut;
};
const Variant kVariants[] = {{"as it is", false}, {"without its screenshot", true}};

std::string copy_variant(const test::TempDir& dir, const char* file, const Variant& variant) {
    std::string path = copy_sample(dir, file);
    if (path.empty() || !variant.cut) return path;
    const test::Bytes cut = test::without_screenshot(test::read_file(path));
    EXPECT_EQ(cut.find("SCRD"), test::Bytes::npos);
    return dir.write(file, cut);
}

TEST(SamplesTest, LoadAndRenameRealSaves) {
    for (const auto& variant : kVariants)
        for (const auto& sample : kSamples) {
            SCOPED_TRACE(std::string(sample.file) + ", " + variant.what);
            test::TempDir dir;
            std::string path = copy_variant(dir, sample.file, variant);
            if (path.empty()) GTEST_SKIP() << "the real saved games are not beside the project";
            const test::Bytes original = test::read_file(path);
            const test::Bytes real = test::read_file(test::sample_path(sample.file));
            // The screenshot's two subrecords stood before the copy.
            const std::int32_t copy_offset =
                sample.copy_offset - static_cast<std::int32_t>(real.size() - original.size());

            RenamingState state;
            LoadResult load = Locate_Name(path, state);
            ASSERT_EQ(load.outcome, LoadOutcome::Name_Found);
            const std::size_t length = std::string_view(sample.name).size();
            EXPECT_EQ(state.Old_Name.up_to_zero(), sample.name);
            EXPECT_EQ(state.Name_Offset, 0x219);
            EXPECT_EQ(state.Name_Length, length);
            EXPECT_EQ(state.Copy_Offset, copy_offset);
            EXPECT_EQ(state.Record.Fnam_Name, NameString(sample.name));
            EXPECT_EQ(save_refusal(state), std::nullopt);

            // A shorter name: both places get it and zero bytes up to the old length.
            const std::string new_name = sample.new_name;
            state.New_Name.assign(new_name);
            ASSERT_EQ(Write_New_Name(state, yes).outcome, WriteOutcome::Saved);
            test::Bytes expected = original;
            std::string written = new_name + std::string(length - new_name.size(), '\0');
            expected.replace(0x219, length, written);
            expected.replace(static_cast<std::size_t>(copy_offset), length, written);
            const test::Bytes after = test::read_file(path);
            EXPECT_EQ(after.size(), original.size());
            EXPECT_TRUE(after == expected)
                << "bytes changed at " << test::differing_offsets(expected, after);

            // The game's file now holds the new name: a fresh load finds it in the same places.
            RenamingState again;
            ASSERT_EQ(Locate_Name(path, again).outcome, LoadOutcome::Name_Found);
            EXPECT_EQ(again.Old_Name.up_to_zero(), new_name);
            EXPECT_EQ(again.Copy_Offset, copy_offset);
            // The record keeps the longer name's size; it is still the name's own place.
            EXPECT_EQ(save_refusal(again), std::nullopt);
            again.New_Name.assign("A");
            EXPECT_EQ(Write_New_Name(again, yes).outcome, WriteOutcome::Saved);
            EXPECT_TRUE(test::read_file(test::sample_path(sample.file)) == real);  // untouched
        }
}

TEST(SamplesTest, AOneLetterNameFoundInTheScreenshotIsWrittenAtThePlayersRecord) {
    test::TempDir dir;
    std::string path = copy_sample(dir, "quiksave.ess");
    if (path.empty()) GTEST_SKIP() << "the real saved games are not beside the project";
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    state.New_Name.assign("Z");
    ASSERT_EQ(Write_New_Name(state, yes).outcome, WriteOutcome::Saved);

    // Loaded again, "Z" first turns up as a pixel of the screenshot, before the player's record;
    // the save still writes the player's record and leaves the pixel alone.
    RenamingState again;
    ASSERT_EQ(Locate_Name(path, again).outcome, LoadOutcome::Name_Found);
    EXPECT_EQ(again.Name_Length, 1);
    EXPECT_LT(again.Copy_Offset, 0x13171);
    const test::Bytes before = test::read_file(path);
    again.New_Name.assign("Y");
    ASSERT_EQ(Write_New_Name(again, yes).outcome, WriteOutcome::Saved);
    test::Bytes expected = before;
    expected[0x219] = 'Y';
    expected[0x13171] = 'Y';
    const test::Bytes after = test::read_file(path);
    EXPECT_TRUE(after == expected)
        << "bytes changed at " << test::differing_offsets(expected, after);
}

// The player's record as it must be with `fnam` as its FNAM's data: its size and the FNAM's
// follow, every other byte as it was.
test::Bytes with_fnam(const test::Bytes& player, const std::string& fnam) {
    test::Bytes data;
    for (std::size_t at = 16; at + 8 <= player.size();) {
        std::size_t size = 0;
        for (int i = 3; i >= 0; --i)
            size = size << 8 | static_cast<unsigned char>(player[at + 4 + i]);
        const std::string type = player.substr(at, 4);
        data += type == "FNAM" ? test::subrecord("FNAM", fnam) : player.substr(at, 8 + size);
        at += 8 + size;
    }
    return test::record("NPC_", data).replace(8, 8, player.substr(8, 8));
}

// Every real save grown to a 31-byte name, shortened in place, grown back: the header changes
// only in its name field, the player's record only in its FNAM and sizes, every other record
// stays byte for byte.
TEST(SamplesTest, GrownShortenedAndGrownBackEveryOtherRecordStays) {
    const std::string longest = "Vsevolod Yaroslavich Mudryi III";  // 31 bytes
    const std::string grown_back = std::string(31, '\xDF');
    for (const auto& variant : kVariants)
        for (const auto& sample : kSamples) {
            SCOPED_TRACE(std::string(sample.file) + ", " + variant.what);
            test::TempDir dir;
            std::string path = copy_variant(dir, sample.file, variant);
            const test::Bytes before_all = path.empty() ? test::Bytes() : test::read_file(path);
            if (path.empty()) GTEST_SKIP() << "the real saved games are not beside the project";
            const std::vector<test::Bytes> original = test::records_of(test::read_file(path));
            std::size_t player = 0;
            const std::string kPlayerHead = std::string("NPC_", 4);
            const std::string kPlayerName("NAME\x07\0\0\0player\0", 15);
            while (player < original.size() && (original[player].compare(0, 4, kPlayerHead) != 0 ||
                                                original[player].compare(16, 15, kPlayerName) != 0))
                ++player;
            ASSERT_LT(player, original.size());

            auto expect_records = [&](const std::string& field_name, const std::string& fnam) {
                const std::vector<test::Bytes> now = test::records_of(test::read_file(path));
                ASSERT_EQ(now.size(), original.size());
                std::string field = field_name;
                field.resize(32, '\0');
                EXPECT_TRUE(now[0] == test::with(original[0], 0x219, field)) << "the header";
                EXPECT_TRUE(now[player] == with_fnam(original[player], fnam))
                    << "the player's record";
                for (std::size_t i = 1; i < now.size(); ++i)
                    if (i != player) {
                        EXPECT_TRUE(now[i] == original[i]) << "record " << i;
                    }
            };
            auto rename = [&](const std::string& name, bool grow) {
                RenamingState state;
                ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
                state.New_Name.assign(name);
                const WriteResult result = Write_New_Name(state, yes, WriteOptions{.grow = grow});
                ASSERT_EQ(result.outcome, WriteOutcome::Saved)
                    << testing::PrintToString(result.refusal);
                EXPECT_EQ(result.rewritten, grow);
            };

            rename(longest, true);
            expect_records(longest, longest + '\0');
            rename("Ivo", false);  // the FNAM keeps its 32 bytes
            expect_records("Ivo", "Ivo" + std::string(29, '\0'));
            rename(grown_back, true);
            expect_records(grown_back, grown_back + '\0');
            EXPECT_EQ(test::read_file(dir.file(std::string(sample.file) + ".bak")), before_all);
        }
}

}  // namespace
}  // namespace duduziv
