// One load of a saved game as the command line reports it: the outcome's name and texts.
#pragma once

#include <optional>
#include <string>

#include "app/cli/json.h"
#include "runtime/io_error.h"
#include "savefile/locate_name.h"
#include "texts/words.h"

namespace duduziv::cli {

struct LoadReport {
    bool found = false;   // the name was found
    std::string outcome;  // name_found, not_save_game, other_game, name_not_found, no_file,
                          // io_error, changed_while_read
    // What the window would show: the load's message box, or the error box's text.
    std::optional<std::string> message;
    std::string sentence;     // !found: what happened and what to do, for the text line
    std::optional<int> code;  // io_error only
    int system_code = 0;      // io_error only: the system's own number (errno), 0 for none
};

// Runs the load on `path` into `state`; an I/O error becomes the outcome io_error. `show` and
// rename-all's listing only read; a rename's save opens the file again to write. The sentence
// is in the language of `words`.
LoadReport load_save(const std::string& path, RenamingState& state, const texts::Words& words,
                     Access access = Access::Read_Write);

// The report of a load that ran to its end with `outcome`.
LoadReport load_report(LoadOutcome outcome, const texts::Words& words);

// A not_save_game report becomes other_game, with its message and sentence, when the file
// begins with another game's `tag` (empty: it does not).
void tell_other_game(LoadReport& report, const std::string& tag, const texts::Words& words);

// The report of an I/O error.
LoadReport io_error_report(const IoError& error, const texts::Words& words);

// The report of a load that another program's write met, whatever the load came to.
LoadReport changed_while_read_report(const texts::Words& words);

// Why a load found no name, in one sentence for people.
std::string why_not(const LoadReport& report);

// The stored name's bytes: the first Name_Length bytes of Old_Name.
std::string stored_name(const RenamingState& state);

// The name in the player's own record (Windows-1251), where the load could read it there.
std::optional<std::string> record_name(const RenamingState& state);

// Where the two places hold different names (a write cut off between them, or another tool):
// "; its two places disagreed: the header holds "A", the player's record "B"" (as they were
// loaded); else nothing.
std::string places_disagree(const std::string& stored, const std::optional<std::string>& record,
                            const texts::Words& words);

// The same for JSON: {"header", "header_bytes", "player_record", "player_record_bytes"}, each
// place's name as UTF-8 and as hex bytes, where the two places hold different names; else none
// (the member "disagreeing_places" is then null).
std::optional<JsonObject> disagreeing_places(const std::string& stored,
                                             const std::optional<std::string>& record);

}  // namespace duduziv::cli
