// The saves window's content: one folder's saves grouped by character, in the order chosen
// (the most recently saved character first and its saves newest first, unless another is)
// and narrowed by the search, the files of it that are no save of the game, and the texts of
// their rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "actions/save_list.h"
#include "actions/save_order.h"

namespace duduziv {

class SavesModel {
  public:
    // Lists the folder's saves (their header's facts, their times and backups; no pictures).
    // Throws IoError when the folder cannot be read.
    void Load(const std::string& folder);
    void Clear();
    // The characters and saves shown again in the order, narrowed by the search (UTF-8).
    void Arrange(const SavesOrder& order, const std::string& search);
    const SavesOrder& Order() const { return order_; }
    const std::string& Search() const { return search_; }

    const std::string& Folder() const { return folder_; }
    std::size_t CharacterCount() const { return characters_.size(); }
    // The character's name (Windows-1251 bytes, as the name field holds it).
    const std::string& CharacterName(std::size_t character) const;
    // The character's saves shown, in their order, as indexes for Save().
    const std::vector<std::size_t>& SavesOf(std::size_t character) const {
        return characters_[character];
    }
    // Every save of the character, shown or not, newest first: a rename of the character
    // renames them all, and its row counts them and shows the latest.
    const std::vector<std::size_t>& AllSavesOf(std::size_t character) const {
        return groups_[whole_[character]];
    }
    std::vector<std::string> PathsOf(std::size_t character) const;
    const ListedSave& Save(std::size_t index) const { return saves_[index]; }
    // The files that could not be read as saves (an error, a header with no facts, no save at
    // all), and the saves of another game, as indexes for Save().
    const std::vector<std::size_t>& Unreadable() const { return unreadable_; }
    const std::vector<std::size_t>& OtherGame() const { return other_game_; }

  private:
    std::string folder_;
    std::vector<ListedSave> saves_;
    std::vector<std::vector<std::size_t>> groups_;      // every character, as listed
    std::vector<std::vector<std::size_t>> characters_;  // those shown, as arranged
    std::vector<std::size_t> whole_;  // of each character shown, its group in groups_
    SavesOrder order_;
    std::string search_;
    std::vector<std::size_t> unreadable_, other_game_;
};

// "1 сохранение", "3 сохранения", "25 сохранений": the count and the form of the word that
// Russian gives it (`forms` for 1, for 2 to 4, for 5 and more).
std::string russian_count(std::uint64_t count, const std::array<const char*, 3>& forms);

// A file's time as the window shows it, in local time: "25.12.2026 14:45".
std::string local_date_time(std::int64_t modified_ns);

// The three lines of a row (UTF-8): a character's name, how many saves it has and where its
// latest save stands; a save's own name, its place, and the days passed, the file's date and
// time and its backups.
std::array<std::string, 3> character_lines(const SavesModel& model, std::size_t character);
std::array<std::string, 3> save_lines(const ListedSave& save);

// Why a file is not among the saves, in Russian words.
std::string not_listed_reason(const ListedSave& save);

}  // namespace duduziv
