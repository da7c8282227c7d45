// The main window's scenarios besides the whole rename, written once and driven on every
// backend by its driver: the file named at start and files dropped on the window.
#pragma once

#include "driver.h"

namespace duduziv::test {

// The program started with a file named: the main window comes up with a save loaded as after
// the dialog, with the load's box for a file that is no save, and as at a plain start for a
// missing one.
void file_named_at_start(Driver& driver);

// Files dropped on the main window: a missing one changes nothing, a wrong one first shows its
// box, of two saves the first loads; while the about window or a box is up, the window takes
// no drop.
void files_dropped_on_the_main_window(Driver& driver);

}  // namespace duduziv::test
