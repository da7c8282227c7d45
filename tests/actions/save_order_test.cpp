// The saves window's orders and search: each order either way, a choice made twice, what a
// search keeps, and the order kept as text between runs.
#include <gtest/gtest.h>

#include "actions/save_order.h"
#include "runtime/cp1251.h"

namespace duduziv {
namespace {

ListedSave listed(const char* file, const char* player, const char* save_name, const char* place,
                  int minute, float days) {
    ListedSave save;
    save.path = std::string("/saves/") + file;
    save.facts.player_name = utf8_to_cp1251_lossy(player);
    save.facts.save_name = utf8_to_cp1251_lossy(save_name);
    save.facts.place = utf8_to_cp1251_lossy(place);
    save.facts.days_passed = days;
    save.modified_ns = std::int64_t(minute) * 60'000'000'000;
    return save;
}

// Three characters: Ёжик saved last, Борис before, Альма first; their saves' names, places and
// days run against their times, so that every order differs from the others.
const std::vector<ListedSave> kSaves = {
    listed("a1.ess", "Альма", "Вход в пещеру", "Пещера", 10, 3),
    listed("b1.ess", "Борис", "Башня", "Город", 20, 40),
    listed("b2.ess", "Борис", "Арена", "Город", 30, 12),
    listed("b3.ess", "Борис", "вечер у моря", "Берег", 40, 25),
    listed("e1.ess", "Ёжик", "Утро", "Лес", 50, 1),
};

// The characters' names and, for each, its saves' files, as arranged.
std::string shown(const std::vector<std::vector<std::size_t>>& groups) {
    std::string text;
    for (const auto& group : groups) {
        // Appended a piece at a time: GCC 12 at -O3 takes a temporary's concatenation for an
        // overlapping copy.
        text.append(cp1251_to_utf8(kSaves[group.front()].facts.player_name)).append(":");
        for (std::size_t index : group) text.append(" ").append(name_in_folder(kSaves[index].path));
        text.append("; ");
    }
    return text;
}

std::string arranged(const SavesOrder& order, std::string_view search = {}) {
    return shown(arrange_saves(kSaves, group_by_character(kSaves), order, search));
}

TEST(SaveOrderTest, EachOrderEitherWay) {
    using C = CharacterOrder;
    using S = SaveOrder;
    struct Case {
        SavesOrder order;
        const char* shown;
    };
    const Case cases[] = {
        {{}, "Ёжик: e1.ess; Борис: b3.ess b2.ess b1.ess; Альма: a1.ess; "},
        {{C::Latest, true, S::Time, true},
         "Альма: a1.ess; Борис: b1.ess b2.ess b3.ess; Ёжик: e1.ess; "},
        // By name Ё comes where Е does, before Ж and after Б: not after Я as its code would put it.
        {{C::Name, false, S::Name, false},
         "Альма: a1.ess; Борис: b2.ess b1.ess b3.ess; Ёжик: e1.ess; "},
        {{C::Name, true, S::Name, true},
         "Ёжик: e1.ess; Борис: b3.ess b1.ess b2.ess; Альма: a1.ess; "},
        {{C::Latest, false, S::Days, false},
         "Ёжик: e1.ess; Борис: b1.ess b3.ess b2.ess; Альма: a1.ess; "},
        {{C::Latest, false, S::Days, true},
         "Ёжик: e1.ess; Борис: b2.ess b3.ess b1.ess; Альма: a1.ess; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(order_text(c.order));
        EXPECT_EQ(arranged(c.order), c.shown);
    }
}

TEST(SaveOrderTest, AChoiceMadeAgainReversesIt) {
    SavesOrder order;
    order = with_saves_by(order, SaveOrder::Days);
    EXPECT_EQ(order_text(order), "latest,days");
    order = with_saves_by(order, SaveOrder::Days);
    EXPECT_EQ(order_text(order), "latest,days-");
    order = with_characters_by(order, CharacterOrder::Latest);
    EXPECT_EQ(order_text(order), "latest-,days-");  // the characters' choice leaves the saves'
    order = with_saves_by(order, SaveOrder::Time);  // another order comes its own way round
    EXPECT_EQ(order_text(order), "latest-,time");
    order = with_characters_by(order, CharacterOrder::Latest);
    EXPECT_EQ(order_text(order), "latest,time");
}

TEST(SaveOrderTest, TheSearchKeepsWhatHoldsIt) {
    struct Case {
        const char* search;
        const char* shown;
    };
    const Case cases[] = {
        {"", "Ёжик: e1.ess; Борис: b3.ess b2.ess b1.ess; Альма: a1.ess; "},
        // A character's name keeps all its saves; case and ё do not count.
        {"БОР", "Борис: b3.ess b2.ess b1.ess; "},
        {"ежик", "Ёжик: e1.ess; "},
        {"ЁЖ", "Ёжик: e1.ess; "},
        // Else the saves whose own name, place or file name holds it.
        {"ВЕЧЕР", "Борис: b3.ess; "},
        {"город", "Борис: b2.ess b1.ess; "},
        {"в", "Борис: b3.ess; Альма: a1.ess; "},
        {"B2.ESS", "Борис: b2.ess; "},
        {"пещ", "Альма: a1.ess; "},
        {"Гармадом", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(arranged({}, c.search), c.shown);
    }
}

TEST(SaveOrderTest, TheKeptTextReadsBackAndNothingElseDoes) {
    using C = CharacterOrder;
    using S = SaveOrder;
    for (const SavesOrder order : {SavesOrder{}, SavesOrder{C::Name, true, S::Days, false},
                                   SavesOrder{C::Latest, true, S::Name, true}})
        EXPECT_EQ(order_from_text(order_text(order)), order) << order_text(order);
    for (const char* text : {"", "latest", "latest,", ",time", "newest,time", "latest,time--",
                             "latest-time", "name,days,", "-latest,time"})
        EXPECT_EQ(order_from_text(text), std::nullopt) << text;
}

}  // namespace
}  // namespace duduziv
