// What the saves window says: the count of the files outside its lists, its question, its
// summary and the reason for each save that was not renamed, in the command line's Russian
// words where they say the same.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "actions/game_running.h"
#include "actions/rename_batch.h"
#include "actions/restore_save.h"
#include "forms/saves_model.h"
#include "texts/words.h"

namespace duduziv {

// The word "сохранение" in its three forms after a count.
inline constexpr std::array<const char*, 3> kSaveForms{"сохранение", "сохранения", "сохранений"};

// The command line's words, in Russian: the window speaks nothing else.
const texts::Words& russian_words();

// The name of a file in its folder.
std::string file_name_of(const std::string& path);

// "Не удалось прочитать: 2 файла; сохранений другой игры: 1"; empty when there are none.
std::string problems_line(const SavesModel& model);
// Each of those files on a line of its own, with its reason.
std::string problems_text(const SavesModel& model);

// The question before a rename: the old and the new name (Windows-1251), how many saves, and
// that the game must not be running.
std::string rename_question(const std::string& old_name, const std::string& new_name,
                            std::size_t saves);
// The same for the model's saves given (indexes for Save()): with several folders, each named
// with its count; each save that the listing could not read whole named with its reason.
std::string rename_question(const std::string& old_name, const std::string& new_name,
                            const SavesModel& model, const std::vector<std::size_t>& saves);

// What an I/O error means to a player and what to do, in a few words and no numbers: the
// numbers, and the system's words for them, are the details (io_error_sentence).
std::string player_reason(const IoError& error);

// Why a file of the batch does not hold the new name now; empty when it does.
std::string not_renamed_reason(const BatchFile& file, const std::string& old_name);
// The details behind those reasons: each file that an I/O error stopped, with the error's
// numbers and their meaning; empty when none did.
std::string rename_details(const RenameBatch& batch);

// The question before a backup is put back: both files and the characters they hold.
std::string restore_question(const std::string& save, const std::string& save_name,
                             const std::string& backup, const std::string& backup_name);
// What became of it, or why nothing was asked (empty when the question was declined).
std::string restore_summary(const RestoreResult& result);
// The system's codes behind a restore that a file call stopped; empty for any other end.
std::string restore_details(const RestoreResult& result);

// Why the work waits while the game runs (the program and its process named), or while the
// system will not say whether it runs; `anyway` is the caption of the button that goes on.
std::string game_running_text(const GameCheck& check, const std::string& anyway);

// How many were renamed of every file given (with several folders, in each), and each one that
// was not, with its reason: the counts add up to the files given.
std::string rename_summary(const RenameBatch& batch);

}  // namespace duduziv
