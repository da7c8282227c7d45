// The run's one renaming state: held by the main window's module, shared with the dialog's.
#pragma once

#include "savefile/renaming_state.h"

namespace duduziv {

// Lives for the whole run; the main window's first activation empties it.
extern RenamingState Renaming;

}  // namespace duduziv
