// How the saves window orders and narrows a folder's characters and saves: by the latest save
// or by name, by time, by the save's own name or by days passed, each either way, and what a
// search leaves of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/save_list.h"

namespace duduziv {

enum class CharacterOrder { Latest, Name };
enum class SaveOrder { Time, Name, Days };

// Each order has its own direction (the newest, the most days, А before Я first); reversed
// turns it round.
struct SavesOrder {
    CharacterOrder characters = CharacterOrder::Latest;
    bool characters_reversed = false;
    SaveOrder saves = SaveOrder::Time;
    bool saves_reversed = false;
    bool operator==(const SavesOrder&) const = default;
};

// The order after a choice: another order in its own direction, the same one again reversed.
SavesOrder with_characters_by(SavesOrder order, CharacterOrder by);
SavesOrder with_saves_by(SavesOrder order, SaveOrder by);

// The order as it is kept between runs ("latest,time", a "-" after a reversed one), and read
// back; nothing for a text that is none of them.
std::string order_text(const SavesOrder& order);
std::optional<SavesOrder> order_from_text(std::string_view text);

// A text (UTF-8) as a search compares it: lower case, ё as е.
std::string search_folded(std::string_view utf8);

// The characters (groups of group_by_character) and their saves in the order, narrowed by the
// search (UTF-8; empty for none): a character whose name holds it keeps every save, another
// keeps the saves whose own name, place or file name holds it, and a character with no save
// left goes.
std::vector<std::vector<std::size_t>> arrange_saves(const std::vector<ListedSave>& saves,
                                                    std::vector<std::vector<std::size_t>> groups,
                                                    const SavesOrder& order,
                                                    std::string_view search);

}  // namespace duduziv
