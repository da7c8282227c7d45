// The header's facts: of the real saves, as read by hand from their bytes; of a save without a
// picture; and none, with the reason, for headers cut short or whose sizes lie.
#include <gtest/gtest.h>

#include <cstring>

#include "savefile/header_facts.h"
#include "support/save_builder.h"
#include "support/text_hash.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::make_chained_save;
using test::read_file;
using test::record;
using test::sample_path;
using test::subrecord;
using test::TempDir;
using test::text_hash;
using test::with;

std::string le32_of(std::uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string float_bytes(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return le32_of(bits);
}

HeaderFacts facts_of(const Bytes& bytes) {
    return header_facts_of(bytes, static_cast<std::int64_t>(bytes.size()));
}

TEST(HeaderFactsTest, RealSavesGiveWhatTheirBytesHold) {
    struct Case {
        const char* file;
        std::uint32_t file_type;
        const char* player;
        const char* save_name;
        // The place's Windows-1251 bytes, as their length and hash (the real saves' places are
        // kept out of the source).
        std::size_t place_bytes;
        std::uint64_t place_hash;
        float days, hour, health, health_max;
        const char* first_pixel;  // blue, green, red, unused
        const char* last_pixel;
    };
    const Case cases[] = {
        {"HartKack0000.ess", 0x02000020, "HartKacken", "HartKacken 2", 7, 0x15edb444966d85dd, 1,
         14.764063835144043f, 33.60980224609375f, 45, "\x25\x2d\x2e\xff", "\x18\x27\x31\x00"},
        {"Kendo0000.ess", 0x20, "Kendo", "Kendo", 7, 0x25ea902c5a2f0ff7, 104, 17.853849411010742f,
         53.866661071777344f, 157.30001831054688f, "\x15\x23\x28\x00", "\x11\x2c\x42\x00"},
        {"quiksave.ess", 0x20, "123", "Quicksave", 21, 0x143bff98f23cfe13, 58, 10.343582153320312f,
         60, 60, "\xdb\xcf\xc7\x00", "\x1b\x22\x2a\x00"},
        {"save010000.ess", 0x20, "garmadom", "save01", 10, 0xbe358acee4850753, 1,
         13.084755897521973f, 35, 35, "\xdb\xc9\xbc\x00", "\x27\x29\x27\x00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = sample_path(c.file);
        if (path.empty()) GTEST_SKIP() << "no real saves beside the repository";
        const HeaderFacts facts = read_header_facts(path);
        ASSERT_TRUE(facts.found()) << static_cast<int>(facts.gap);
        EXPECT_EQ(facts.file_type, c.file_type);
        EXPECT_FLOAT_EQ(facts.version, 1.3f);
        EXPECT_EQ(facts.player_name, c.player);
        EXPECT_EQ(facts.save_name, c.save_name);
        EXPECT_EQ(facts.place.size(), c.place_bytes);
        EXPECT_EQ(text_hash(facts.place), c.place_hash);
        EXPECT_EQ(facts.days_passed, c.days);
        EXPECT_EQ(facts.hour, c.hour);
        EXPECT_EQ(facts.health, c.health);
        EXPECT_EQ(facts.health_max, c.health_max);
        EXPECT_EQ(facts.year, 427);
        ASSERT_EQ(facts.picture.size(), kPictureBytes);
        EXPECT_EQ(facts.picture.substr(0, 4), std::string(c.first_pixel, 4));
        EXPECT_EQ(facts.picture.substr(kPictureBytes - 4), std::string(c.last_pixel, 4));

        // The same save as the game writes it without a picture: the same facts, no picture.
        const HeaderFacts bare = facts_of(test::without_screenshot(read_file(path)));
        ASSERT_TRUE(bare.found());
        EXPECT_EQ(bare.player_name, c.player);
        EXPECT_EQ(bare.place, facts.place);
        EXPECT_TRUE(bare.picture.empty());
    }
}

TEST(HeaderFactsTest, ReadsOnlyTheHeaderRecord) {
    // A header followed by records the reader has no business with; the file on disk, so that
    // the reading through the runtime is the one used.
    test::ChainedLayout layout;
    layout.screenshot = Bytes(kPictureBytes, '\x7f');
    layout.save_name = "save08_2_the_mill_road";
    layout.place = "Velmire, Lantern Hall";
    layout.days_passed = 42;
    const Bytes bytes = make_chained_save(layout).bytes;
    TempDir dir;
    const HeaderFacts facts = read_header_facts(dir.write("s.ess", bytes));
    ASSERT_TRUE(facts.found());
    EXPECT_EQ(facts.save_name, "save08_2_the_mill_road");
    EXPECT_EQ(facts.place, "Velmire, Lantern Hall");
    EXPECT_EQ(facts.days_passed, 42);
    EXPECT_EQ(facts.player_name, "Marina");
    EXPECT_EQ(facts.picture, layout.screenshot);
    // Everything after the header may be anything: it is not looked at.
    const std::size_t header_end = test::records_of(bytes).at(0).size();
    Bytes cut = bytes.substr(0, header_end) + Bytes(100, '\xff');
    EXPECT_TRUE(facts_of(cut).found());
    EXPECT_TRUE(facts_of(bytes.substr(0, header_end)).found());
}

TEST(HeaderFactsTest, CutAndLyingHeadersHaveNoFactsAndSayWhy) {
    const std::string hedr =
        subrecord("HEDR", float_bytes(1.3f) + le32_of(0x20) + std::string(32, '\0') + "Saved" +
                              std::string(251 + 4, '\0'));
    const std::string gmdt = subrecord("GMDT", std::string(124, '\0'));
    const Bytes good = record("TES3", hedr + gmdt);
    ASSERT_TRUE(facts_of(good).found());
    struct Case {
        const char* what;
        Bytes bytes;
        FactsGap gap;
        std::int64_t size, left;
    };
    const std::size_t gmdt_size_at = 16 + hedr.size() + 4;
    const Case cases[] = {
        {"empty", "", FactsGap::Not_Header, 0, 0},
        {"another tag", "TES2", FactsGap::Not_Header, 0, 0},
        {"another game's save", "TES4SAVEGAME" + Bytes(40, '\0'), FactsGap::Other_Game, 0, 0},
        {"the tag alone", "TES3", FactsGap::Header_Cut_Short, 0, 4},
        {"cut inside the header", good.substr(0, 200), FactsGap::Header_Cut_Short,
         static_cast<std::int64_t>(good.size() - 16), 184},
        {"a size past a mebibyte", with(good, 4, le32_of(2 * 1024 * 1024)),
         FactsGap::Header_Too_Large, 2 * 1024 * 1024, 0},
        {"a subrecord past the record's end", with(good, gmdt_size_at, le32_of(125)),
         FactsGap::Subrecord_Past_End, 125, 124},
        {"a subrecord header cut by the record's end",
         with(good + "GM", 4, le32_of(static_cast<std::uint32_t>(good.size() - 16 + 2))),
         FactsGap::Short_Subrecord_Header, 0, 2},
        {"no HEDR", record("TES3", gmdt), FactsGap::No_Hedr, 0, 0},
        {"a short HEDR", record("TES3", subrecord("HEDR", std::string(100, '\0')) + gmdt),
         FactsGap::Hedr_Size, 100, 0},
        {"a plugin", with(good, 28, le32_of(0)), FactsGap::Not_Save_Type, 0, 0},
        {"a master", with(good, 28, le32_of(1)), FactsGap::Not_Save_Type, 1, 0},
        {"no GMDT", record("TES3", hedr), FactsGap::No_Game_Data, 0, 0},
        {"a GMDT of 123 bytes", record("TES3", hedr + subrecord("GMDT", std::string(123, '\0'))),
         FactsGap::Game_Data_Size, 123, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HeaderFacts facts = facts_of(c.bytes);
        EXPECT_EQ(facts.gap, c.gap);
        EXPECT_EQ(facts.size, c.size);
        EXPECT_EQ(facts.left, c.left);
        // Read from a file, the same.
        TempDir dir;
        EXPECT_EQ(read_header_facts(dir.write("f.ess", c.bytes)).gap, c.gap);
    }
    EXPECT_EQ(facts_of("TESV_SAVEGAME").type, "TESV_SAVEGAME");
    // The save's type is its word's low three bytes: 20 00 00 02 is a save's.
    EXPECT_TRUE(facts_of(with(good, 28, le32_of(0x02000020))).found());
    // A picture of another size is none.
    EXPECT_TRUE(facts_of(record("TES3", hedr + gmdt + subrecord("SCRS", "abcd"))).picture.empty());
}

}  // namespace
}  // namespace duduziv
