// What the command line says of a save's facts, of the folders found and of backups.
#pragma once

#include <cstdint>
#include <string>

#include "actions/save_folders.h"
#include "savefile/header_facts.h"
#include "texts/words.h"

namespace duduziv::cli {

// A folder operand without a save (English: the JSON's message; Words::tr gives the line's).
inline constexpr const char* kNoSaves = texts::to_translate("no saved game (*.ess) in this folder");

// A file named that is not there.
inline constexpr const char* kNoSuchFile =
    texts::to_translate("no such file: check the path and try again");

// The outcome and message of a file that is another game's save.
inline constexpr const char* kOtherGame = texts::to_translate("a save of another game");

// "a save of another game: the file begins with "TES4SAVEGAME", not "TES3"; ..."
std::string other_game_sentence(const std::string& tag, const texts::Words& words);

// Why a file has no facts, in one sentence (the JSON's message in English); and its outcome's
// token: not_save_game, other_game or no_facts.
std::string facts_gap_sentence(const HeaderFacts& facts, const texts::Words& words);
const char* facts_gap_outcome(const HeaderFacts& facts);

// "104 days passed", "1 day passed"; a number as JSON writes it (null for one that is none).
std::string days_passed_text(float days, const texts::Words& words);
std::string json_number(double value);

// A file's time in local time: "2026-12-25 16:20:03 +01:00" for people, and ISO 8601,
// "2026-12-25T16:20:03+01:00", for the JSON.
std::string local_time_text(std::int64_t modified_ns);
std::string iso_time(std::int64_t modified_ns);

// "12 saves of 3 characters"
std::string saves_count_text(std::size_t saves, std::size_t characters, const texts::Words& words);

// What a VirtualStore copy is: "Windows' copy of FOLDER for a game that may not write there,
// and the one the game uses".
std::string stands_for_text(const std::string& folder, const texts::Words& words);

// None found: where the search looked, and how to name a folder instead.
std::string no_folders_sentence(const SearchPlaces& places, const texts::Words& words);

// The search stopped at its bound.
std::string search_cut_short_sentence(const texts::Words& words);

// A save whose backups are all that is left.
inline constexpr const char* kSaveGone =
    texts::to_translate("the save is gone; only its backups are left");

}  // namespace duduziv::cli
