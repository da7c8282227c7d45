// Mnemonics: the caption's marked character, and the keys of both layouts that choose it.
#include <gtest/gtest.h>

#include "toolkit/mnemonics.h"

namespace duduziv {
namespace {

TEST(MnemonicsTest, TheMarkGoesAndItsCharacterIsFound) {
    struct Case {
        const char* caption;
        Mnemonic mnemonic;
    };
    const Case cases[] = {
        {"&Закрыть", {"Закрыть", 0, 2}},    {"Подро&бнее…", {"Подробнее…", 10, 2}},
        {"Save &As", {"Save As", 5, 1}},    {"Tom && Jerry", {"Tom & Jerry", 0, 0}},
        {"&Один &два", {"Один два", 0, 2}},  // the first mark counts
        {"Обновить", {"Обновить", 0, 0}},   {"Конец&", {"Конец&", 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(mnemonic_of(c.caption), c.mnemonic) << c.caption;
}

TEST(MnemonicsTest, TheLetterOrItsKeyOnTheOtherLayoutChoosesIt) {
    struct Case {
        const char* mnemonic;
        const char* typed;
        bool chooses;
    };
    const Case cases[] = {
        {"П", "п", true},  {"П", "П", true},  {"П", "g", true}, {"П", "G", true},  {"Б", ",", true},
        {"З", "p", true},  {"Ё", "`", true},  {"Ж", ";", true}, {"A", "a", true},  {"F", "а", true},
        {"П", "р", false}, {"П", "h", false}, {"Д", "д", true}, {"Д", "l", true},  {"С", "c", true},
        {"О", "j", true},  {"В", "d", true},  {"В", "в", true}, {"В", "b", false}, {"П", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mnemonic_matches(c.mnemonic, c.typed), c.chooses) << c.mnemonic << " " << c.typed;
}

}  // namespace
}  // namespace duduziv
