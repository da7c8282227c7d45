// The load: test a saved game's tag, find the character's name and its second copy.
#pragma once

#include <string>

#include "savefile/renaming_state.h"

namespace duduziv {

enum class LoadOutcome { No_File, Not_Save_Game, Name_Not_Found, Name_Found };

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::No_File;
};

// Loads the name of the saved game at `path` (UTF-8) into `state`, the file opened for reading
// and writing as the window does, or for reading only (a save then opens it again to write).
// Throws IoError at the first failing file call, after closing the file; the state then holds
// what was set before.
LoadResult Locate_Name(const std::string& path, RenamingState& state,
                       Access access = Access::Read_Write);

}  // namespace duduziv
