// The load: test a saved game's tag, find the character's name and its second copy.
#pragma once

#include <string>

#include "savefile/renaming_state.h"

namespace duduziv {

enum class LoadOutcome { No_File, Not_Save_Game, Name_Not_Found, Name_Found };

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::No_File;
    // Not_Save_Game and Name_Not_Found: the message box to show (UTF-8).
    std::string message;
    std::string caption;
    // Name_Found: the label texts, to be set in this order.
    std::string save_label;      // UTF-8
    std::string old_name_label;  // raw Windows-1251 bytes of the stored name
    std::string filename_label;  // UTF-8: the base name, at most 32 characters
};

// Loads the name of the saved game at `path` (UTF-8) into `state`. Throws IoError at the first
// failing file call, after closing the file; the state then holds what was set before.
LoadResult Locate_Name(const std::string& path, RenamingState& state);

// The part of a path after its last separator (a backslash on Windows, "/" elsewhere), cut
// to its first 32 characters.
std::string file_label(const std::string& path);

}  // namespace duduziv
