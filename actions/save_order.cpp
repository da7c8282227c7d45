// Ordering and narrowing the saves window's characters and saves.
#include "actions/save_order.h"

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>

#include "runtime/cp1251.h"
#include "runtime/utf8.h"

namespace duduziv {

namespace {

// Every order's name in the kept text, in the order of the enums.
constexpr std::array<std::string_view, 2> kCharacterNames{"latest", "name"};
constexpr std::array<std::string_view, 3> kSaveNames{"time", "name", "days"};

char32_t folded(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= U'А' && c <= U'Я') return c + 0x20;
    if (c == U'Ё' || c == U'ё') return U'е';
    if (c >= U'Ѐ' && c <= U'Џ') return c + 0x50;  // the other letters of Ukrainian, Belarusian
    return c;
}

std::string folded_name(const std::string& cp1251) {
    return search_folded(cp1251_to_utf8(cp1251));
}

bool holds(const std::string& text_folded, const std::string& query_folded) {
    return text_folded.find(query_folded) != std::string::npos;
}

template <typename Names>
std::optional<std::pair<std::size_t, bool>> order_part(std::string_view text, const Names& names) {
    bool reversed = false;
    if (!text.empty() && text.back() == '-') {
        reversed = true;
        text.remove_suffix(1);
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return std::pair{i, reversed};
    return std::nullopt;
}

}  // namespace

SavesOrder with_characters_by(SavesOrder order, CharacterOrder by) {
    order.characters_reversed = order.characters == by && !order.characters_reversed;
    order.characters = by;
    return order;
}

SavesOrder with_saves_by(SavesOrder order, SaveOrder by) {
    order.saves_reversed = order.saves == by && !order.saves_reversed;
    order.saves = by;
    return order;
}

std::string order_text(const SavesOrder& order) {
    std::string text(kCharacterNames[std::size_t(order.characters)]);
    if (order.characters_reversed) text += '-';
    text += ',';
    text += kSaveNames[std::size_t(order.saves)];
    if (order.saves_reversed) text += '-';
    return text;
}

std::optional<SavesOrder> order_from_text(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto characters = order_part(text.substr(0, comma), kCharacterNames);
    const auto saves = order_part(text.substr(comma + 1), kSaveNames);
    if (!characters || !saves) return std::nullopt;
    return SavesOrder{CharacterOrder(characters->first), characters->second,
                      SaveOrder(saves->first), saves->second};
}

std::string search_folded(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = utf8_sequence(utf8, at, c);
        if (length == 0) {
            out += utf8[at++];  // not UTF-8: the byte stays as it is
            continue;
        }
        append_utf8(out, folded(c));
        at += length;
    }
    return out;
}

std::vector<std::vector<std::size_t>> arrange_saves(const std::vector<ListedSave>& saves,
                                                    std::vector<std::vector<std::size_t>> groups,
                                                    const SavesOrder& order,
                                                    std::string_view search) {
    // A damaged save (its name found, no facts) stands after its character's others in every
    // order; ties go to the newer save, then to the path, so that an order never shuffles rows.
    const auto damaged = [&](std::size_t i) {
        return saves[i].error || saves[i].gone || !saves[i].facts.found();
    };
    const auto newer = [&](std::size_t a, std::size_t b) {
        return std::make_tuple(damaged(a), saves[b].modified_ns, std::cref(saves[a].path)) <
               std::make_tuple(damaged(b), saves[a].modified_ns, std::cref(saves[b].path));
    };
    for (auto& group : groups) {
        std::vector<std::pair<std::string, std::size_t>> keyed;
        for (std::size_t index : group)
            keyed.emplace_back(order.saves == SaveOrder::Name
                                   ? folded_name(saves[index].facts.save_name)
                                   : std::string(),
                               index);
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            const ListedSave &x = saves[a.second], &y = saves[b.second];
            if (damaged(a.second) != damaged(b.second)) return damaged(b.second);
            switch (order.saves) {
                case SaveOrder::Time:
                    break;
                case SaveOrder::Name:
                    if (a.first != b.first) return (a.first < b.first) != order.saves_reversed;
                    break;
                case SaveOrder::Days:
                    if (x.facts.days_passed != y.facts.days_passed)
                        return (x.facts.days_passed > y.facts.days_passed) != order.saves_reversed;
                    break;
            }
            const bool turned = order.saves == SaveOrder::Time && order.saves_reversed;
            return turned ? newer(b.second, a.second) : newer(a.second, b.second);
        });
        for (std::size_t i = 0; i < group.size(); ++i) group[i] = keyed[i].second;
    }

    // The latest of each character's saves, whichever order its saves are in.
    const auto latest = [&](const std::vector<std::size_t>& group) {
        return *std::min_element(group.begin(), group.end(), newer);
    };
    std::vector<std::pair<std::string, std::vector<std::size_t>>> keyed;
    for (auto& group : groups)
        keyed.emplace_back(folded_name(character_of(saves[group.front()])), std::move(group));
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (order.characters == CharacterOrder::Name && a.first != b.first)
            return (a.first < b.first) != order.characters_reversed;
        const bool turned = order.characters == CharacterOrder::Latest && order.characters_reversed;
        return turned ? newer(latest(b.second), latest(a.second))
                      : newer(latest(a.second), latest(b.second));
    });

    const std::string query = search_folded(search);
    std::vector<std::vector<std::size_t>> arranged;
    for (auto& [name, group] : keyed) {
        if (!query.empty() && !holds(name, query)) {
            std::erase_if(group, [&](std::size_t index) {
                const ListedSave& save = saves[index];
                return !holds(folded_name(save.facts.save_name), query) &&
                       !holds(folded_name(save.facts.place), query) &&
                       !holds(search_folded(name_in_folder(save.path)), query);
            });
        }
        if (!group.empty()) arranged.push_back(std::move(group));
    }
    return arranged;
}

}  // namespace duduziv
