// What a screen reader needs of each of the program's windows, read through each backend's
// reader interface; written once and driven on every backend by its driver.
#pragma once

#include "driver.h"

namespace duduziv::test {

// The main window with a save loaded, the new-name dialog, the about window, the saves window
// and its dialogs: each holds the controls a reader needs, by role, name and default action
// (the picture buttons by their rows' labels, the file and the character with theirs, the
// characters as rows of a list); and in none is a button, list or edit box without a name,
// nor a button that cannot be pressed.
void every_window_reads_its_controls(Driver& driver);

}  // namespace duduziv::test
