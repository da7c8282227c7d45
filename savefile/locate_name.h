// The load: test a saved game's tag, find the character's name and its second copy.
#pragma once

#include <string>

#include "savefile/renaming_state.h"

namespace duduziv {

enum class LoadOutcome { No_File, Not_Save_Game, Name_Not_Found, Name_Found };

// Every text here is UTF-8, as all of the program's texts are, except the one member whose
// name ends in _cp1251: raw Windows-1251 bytes read from the file, converted only for display.
struct LoadResult {
    LoadOutcome outcome = LoadOutcome::No_File;
    // Not_Save_Game and Name_Not_Found: the message box to show.
    std::string message;
    std::string caption;
    // Name_Found: the label texts, to be set in this order.
    std::string save_label;
    std::string old_name_label_cp1251;  // the stored name, up to its first zero byte
    std::string filename_label;         // the base name, at most 32 characters
};

// Loads the name of the saved game at `path` (UTF-8) into `state`. Throws IoError at the first
// failing file call, after closing the file; the state then holds what was set before.
LoadResult Locate_Name(const std::string& path, RenamingState& state);

// The part of a path after its last separator (a backslash on Windows, "/" elsewhere), cut
// to its first 32 characters.
std::string file_label(const std::string& path);

}  // namespace duduziv
