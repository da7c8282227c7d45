// The drawn controls that take input (the list, the scroll bar, the progress bar) and the
// folder dialog, in their sample form, written once and driven on every backend by its
// driver: the conformance suite's runs, the X display's and Wayland's.
#pragma once

#include "driver.h"

namespace duduziv::test {

// Each makes the sample form (ListSampleForm), shows it through the driver and works it as
// the user does, checking literal places; the application is initialised on the driver's
// backend.
//   - the row a click selects, alone and with Shift and Ctrl; Down (from the last row in view
//     too), Page Down, End and Home; one notch of the wheel; a double click and Enter; the
//     picture scaled smoothly; a row's third line; only the rows in view asked for;
void list_rows_by_clicks_keys_and_wheel(Driver& driver);
//   - Tab and Shift+Tab through the edit box (its text selected), the list (told of the focus
//     it gets and loses) and the push button; a click on what takes no focus; the wheel where
//     no control is;
void tab_through_native_and_drawn_controls(Driver& driver);
//   - the scroll bar's thumb by its position, the track, the arrows and a drag; the arrows and
//     pages at the ends; the list's own bar and its thumb dragged;
void scroll_bar_by_thumb_track_and_arrows(Driver& driver);
//   - an arrow and the track held down, either way, which go on scrolling while the pointer
//     stays on them;
void scroll_bar_held_goes_on(Driver& driver);
//   - the progress bar's filled width at 37 % and at 100 %;
void progress_bar_filled_width(Driver& driver);
//   - a folder chosen in the folder dialog, and the dialog cancelled.
void folder_chosen_and_cancelled(Driver& driver);

// Every one of them, in the order above.
void drive_the_drawn_controls(Driver& driver);

}  // namespace duduziv::test
