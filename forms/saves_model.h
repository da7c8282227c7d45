// The saves window's content: one folder's saves, or several folders' at once, grouped by
// character, in the order chosen (the most recently saved character first and its saves
// newest first, a damaged save of the character last, unless another is) and narrowed by the
// search, the files that are no save of the game, and the texts of their rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actions/save_list.h"
#include "actions/save_order.h"

namespace duduziv {

class SavesModel {
  public:
    // Lists the folder's saves (their header's facts, their times and backups; no pictures).
    // Throws IoError when the folder cannot be read.
    void Load(const std::string& folder);
    // Lists the saves of every folder given, each file once; a folder that cannot be read is
    // passed over and kept in FolderErrors().
    void LoadAll(const std::vector<SavesFolder>& folders);
    void Clear();
    // The characters and saves shown again in the order, narrowed by the search (UTF-8).
    void Arrange(const SavesOrder& order, const std::string& search);
    const SavesOrder& Order() const { return order_; }
    const std::string& Search() const { return search_; }

    // The one folder shown; empty when none is, or every folder is (All()).
    const std::string& Folder() const { return folder_; }
    bool All() const { return all_; }
    bool IsOpen() const { return all_ || !folder_.empty(); }
    const std::vector<SavesFolder>& Folders() const { return folders_; }
    const std::vector<std::pair<std::size_t, IoError>>& FolderErrors() const {
        return folder_errors_;
    }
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
    // all) and are no character's, and the saves of another game, as indexes for Save().
    const std::vector<std::size_t>& Unreadable() const { return unreadable_; }
    const std::vector<std::size_t>& OtherGame() const { return other_game_; }

  private:
    void group();

    std::string folder_;
    bool all_ = false;
    std::vector<SavesFolder> folders_;
    std::vector<std::pair<std::size_t, IoError>> folder_errors_;
    std::vector<ListedSave> saves_;
    std::vector<std::vector<std::size_t>> groups_;      // every character, as listed
    std::vector<std::vector<std::size_t>> characters_;  // those shown, as arranged
    std::vector<std::size_t> whole_;  // of each character shown, its group in groups_
    SavesOrder order_;
    std::string search_;
    std::vector<std::size_t> unreadable_, other_game_;
};

// How many of the saves (indexes for Save()) each folder of the model holds, in the order the
// folders are first met among them: (folder, count), the folders that hold none left out.
std::vector<std::pair<std::size_t, std::size_t>> folder_counts(
    const SavesModel& model, const std::vector<std::size_t>& saves);

// "1 сохранение", "3 сохранения", "25 сохранений": the count and the form of the word that
// Russian gives it (`forms` for 1, for 2 to 4, for 5 and more).
std::string russian_count(std::uint64_t count, const std::array<const char*, 3>& forms);

// A file's time as the window shows it, in local time: "25.12.2026 14:45".
std::string local_date_time(std::int64_t modified_ns);

// The three lines of a row (UTF-8): a character's name, how many saves it has and where its
// latest save stands; a save's own name, its place, and the days passed, the file's date and
// time and its backups.
std::array<std::string, 3> character_lines(const SavesModel& model, std::size_t character);
// Of every folder at once (`with_path`), the last line is the save's path; a damaged save's
// lines are its file's name and why it cannot be read whole.
std::array<std::string, 3> save_lines(const ListedSave& save, bool with_path = false);

// Why a file is not among the saves, in Russian words.
std::string not_listed_reason(const ListedSave& save);

}  // namespace duduziv
