// Reading a folder's saves into characters, and the texts of their rows.
#include "forms/saves_model.h"

#include <ctime>

#include "runtime/cp1251.h"
#include "texts/error_words.h"
#include "texts/words.h"

namespace duduziv {

void SavesModel::Load(const std::string& folder) {
    std::vector<ListedSave> saves = list_folder_saves(folder);
    // The folder may be this model's own (a refresh): it is kept before the model is cleared.
    std::string path = folder;
    Clear();
    folder_ = std::move(path);
    saves_ = std::move(saves);
    groups_ = group_by_character(saves_);
    Arrange(order_, search_);
    for (std::size_t i = 0; i < saves_.size(); ++i) {
        const ListedSave& save = saves_[i];
        if (save.gone) continue;  // only its backups are left
        if (save.facts.gap == FactsGap::Other_Game) {
            other_game_.push_back(i);
        } else if (save.error || !save.facts.found()) {
            unreadable_.push_back(i);
        }
    }
}

void SavesModel::Clear() {
    folder_.clear();
    saves_.clear();
    groups_.clear();
    characters_.clear();
    whole_.clear();
    unreadable_.clear();
    other_game_.clear();
}

void SavesModel::Arrange(const SavesOrder& order, const std::string& search) {
    order_ = order;
    search_ = search;
    characters_ = arrange_saves(saves_, groups_, order_, search_);
    whole_.clear();
    for (const auto& shown : characters_) {
        const std::string& name = saves_[shown.front()].facts.player_name;
        std::size_t group = 0;
        while (saves_[groups_[group].front()].facts.player_name != name) ++group;
        whole_.push_back(group);
    }
}

const std::string& SavesModel::CharacterName(std::size_t character) const {
    return saves_[characters_[character].front()].facts.player_name;
}

std::vector<std::string> SavesModel::PathsOf(std::size_t character) const {
    std::vector<std::string> paths;
    for (std::size_t index : AllSavesOf(character)) paths.push_back(saves_[index].path);
    return paths;
}

std::string russian_count(std::uint64_t count, const std::array<const char*, 3>& forms) {
    return std::to_string(count) + " " + forms[texts::russian_plural_form(count)];
}

std::string local_date_time(std::int64_t modified_ns) {
    const std::time_t seconds = static_cast<std::time_t>(modified_ns / 1000000000);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return text;
}

std::array<std::string, 3> character_lines(const SavesModel& model, std::size_t character) {
    const ListedSave& latest = model.Save(model.AllSavesOf(character).front());
    return {cp1251_to_utf8(model.CharacterName(character)),
            russian_count(model.AllSavesOf(character).size(),
                          {"сохранение", "сохранения", "сохранений"}),
            cp1251_to_utf8(latest.facts.place)};
}

std::array<std::string, 3> save_lines(const ListedSave& save) {
    std::string when =
        "дней в игре: " + std::to_string(static_cast<long long>(save.facts.days_passed)) + " · " +
        local_date_time(save.modified_ns);
    if (!save.backups.empty())
        when += " · " + russian_count(save.backups.size(), {"копия", "копии", "копий"});
    return {cp1251_to_utf8(save.facts.save_name), cp1251_to_utf8(save.facts.place), when};
}

std::string not_listed_reason(const ListedSave& save) {
    const texts::Words russian(texts::Language::Russian);
    if (save.error) return texts::io_error_sentence(*save.error, russian);
    switch (save.facts.gap) {
        case FactsGap::Not_Header:
            return "это не сохранённая игра: файл не начинается с \"TES3\"";
        case FactsGap::Other_Game:
            return "сохранение другой игры (" + save.facts.type + ")";
        case FactsGap::None:
            break;
        default:
            return "заголовок сохранения повреждён или обрезан";
    }
    return {};
}

}  // namespace duduziv
