// Windows-1251 to and from UTF-8.
#include <gtest/gtest.h>

#include "runtime/cp1251.h"
#include "runtime/cp1251_native.h"

namespace duduziv {
namespace {

TEST(Cp1251Test, KnownLetters) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"Kendo", "Kendo"},
        {"\xC2\xE5\xED\xE8\xE0", "Вениа"},
        {"\xA8\xB8\xC9\xE9", "ЁёЙй"},
        {"\xB9", "№"},
        {"\x88", "€"},
        {"\x98", "\xC2\x98"},  // unassigned: kept as U+0098
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1251_to_utf8(c.bytes), c.utf8);
        EXPECT_EQ(utf8_to_cp1251(c.utf8), c.bytes);
    }
}

TEST(Cp1251Test, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1251(cp1251_to_utf8(all)), all);
}

TEST(Cp1251Test, CharactersWithoutAFormAreRefusedOrQuestionMarks) {
    EXPECT_EQ(utf8_to_cp1251("Ωmega"), std::nullopt);
    EXPECT_EQ(utf8_to_cp1251("\xFF\xFE"), std::nullopt);  // not UTF-8 at all
    EXPECT_EQ(utf8_to_cp1251_lossy("aΩ😀б"), "a??\xE1");
    EXPECT_EQ(utf8_to_cp1251_lossy("x\xE2\x82"), "x?");  // cut-off sequence
}

TEST(Cp1251Test, AConverterThatCannotBeHadFailsLoudly) {
    // The system's converter, never a guess: the Cyrillic letters are where they belong ...
    const auto chars = native_code_page_chars(1251);
    EXPECT_EQ(chars[0xC0], U'А');
    EXPECT_EQ(chars[0xFF], U'я');
    // ... and a code page the system cannot convert is an error, not Latin-1.
    EXPECT_THROW(native_code_page_chars(59999), CodePageUnavailable);
}

}  // namespace
}  // namespace duduziv
