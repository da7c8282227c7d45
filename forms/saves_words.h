// What the saves window says: the count of the files outside its lists, its question, its
// summary and the reason for each save that was not renamed, in the command line's Russian
// words where they say the same.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "actions/game_running.h"
#include "actions/rename_batch.h"
#include "forms/saves_model.h"
#include "savefile/restore_backup.h"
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

// Why a file of the batch does not hold the new name now; empty when it does.
std::string not_renamed_reason(const BatchFile& file, const std::string& old_name);

// The question before a backup is put back: both files and the characters they hold.
std::string restore_question(const std::string& save, const std::string& save_name,
                             const std::string& backup, const std::string& backup_name);
// What became of it.
std::string restore_summary(const std::string& save, const std::string& backup,
                            const RestoreOutcome& outcome);

// Why the work waits while the game runs (the program and its process named), or while the
// system will not say whether it runs; `anyway` is the caption of the button that goes on.
std::string game_running_text(const GameCheck& check, const std::string& anyway);

// How many were renamed, and each one that was not, with its reason.
std::string rename_summary(const RenameBatch& batch);

}  // namespace duduziv
