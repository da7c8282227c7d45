// Reading a folder's saves into characters, and the texts of their rows.
#include "forms/saves_model.h"

#include <algorithm>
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
    folders_ = {{folder_, {}}};
    saves_ = std::move(saves);
    group();
}

void SavesModel::LoadAll(const std::vector<SavesFolder>& folders) {
    FoldersListing listing = list_folders_saves(folders);
    std::vector<SavesFolder> kept = folders;  // may be this model's own
    Clear();
    all_ = true;
    folders_ = std::move(kept);
    saves_ = std::move(listing.saves);
    folder_errors_ = std::move(listing.errors);
    group();
}

void SavesModel::group() {
    // A save that the listing could not read whole but whose name the load finds is counted
    // with its character.
    read_damaged_names(saves_);
    groups_ = group_by_character(saves_, true);
    Arrange(order_, search_);
    for (std::size_t i = 0; i < saves_.size(); ++i) {
        const ListedSave& save = saves_[i];
        if (save.gone || save.damaged_name) continue;  // only its backups are left
        if (save.facts.gap == FactsGap::Other_Game) {
            other_game_.push_back(i);
        } else if (save.error || !save.facts.found()) {
            unreadable_.push_back(i);
        }
    }
}

void SavesModel::Clear() {
    folder_.clear();
    all_ = false;
    folders_.clear();
    folder_errors_.clear();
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
        const std::string& name = character_of(saves_[shown.front()]);
        std::size_t group = 0;
        while (character_of(saves_[groups_[group].front()]) != name) ++group;
        whole_.push_back(group);
    }
}

const std::string& SavesModel::CharacterName(std::size_t character) const {
    return character_of(saves_[characters_[character].front()]);
}

std::vector<std::string> SavesModel::PathsOf(std::size_t character) const {
    std::vector<std::string> paths;
    for (std::size_t index : AllSavesOf(character)) paths.push_back(saves_[index].path);
    return paths;
}

std::vector<std::pair<std::size_t, std::size_t>> folder_counts(
    const SavesModel& model, const std::vector<std::size_t>& saves) {
    std::vector<std::pair<std::size_t, std::size_t>> counts;
    for (std::size_t index : saves) {
        const std::size_t folder = model.Save(index).folder;
        auto count = std::find_if(counts.begin(), counts.end(),
                                  [folder](const auto& c) { return c.first == folder; });
        if (count == counts.end()) count = counts.insert(counts.end(), {folder, 0});
        ++count->second;
    }
    return counts;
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

std::array<std::string, 3> save_lines(const ListedSave& save, bool with_path) {
    std::string path = save.path;
    if (!save.game_uses.empty()) {
        path += " (игра читает и пишет вместо него копию ";
        path += save.game_uses;
        path += ")";
    }
    std::string backups;
    if (!save.backups.empty())
        backups = " · " + russian_count(save.backups.size(), {"копия", "копии", "копий"});
    if (save.damaged_name)
        return {name_in_folder(save.path), not_listed_reason(save),
                with_path ? path : local_date_time(save.modified_ns) + backups};
    const std::string when =
        "дней в игре: " + std::to_string(static_cast<long long>(save.facts.days_passed)) + " · " +
        local_date_time(save.modified_ns) + backups;
    if (with_path)
        return {cp1251_to_utf8(save.facts.save_name) + " · " + cp1251_to_utf8(save.facts.place),
                when, path};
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
