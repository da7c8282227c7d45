// What the program says of a load that found no name.
#pragma once

#include <string>

#include "savefile/locate_name.h"
#include "texts/words.h"

namespace duduziv::texts {

// Why the load found no name and what to do, in one sentence; empty for a name found.
std::string load_sentence(LoadOutcome outcome, const Words& words);

// Why a load that met another program's write (RenamingState::Record.Changed_While_Read) took
// nothing from the file, whatever it found there, and what to do.
std::string changed_while_read_sentence(const Words& words);

}  // namespace duduziv::texts
