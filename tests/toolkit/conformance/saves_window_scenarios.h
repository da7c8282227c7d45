// The saves window's look on every backend: the focus that each Tab shows, the least size it
// keeps to, and its texts at their longest inside their boxes; written once and driven on
// every backend by its driver.
#pragma once

#include "driver.h"

namespace duduziv::test {

// Each Tab in the saves window moves the focus to the next control and changes what is drawn;
// a button with the focus has its dotted mark four pixels inside it, one without has none.
void each_tab_shows_the_focus(Driver& driver);

// Sized smaller than its least size, the saves window keeps to that size with every control
// inside it, none over another and each button's caption inside the button; sized larger, its
// controls stand where the layout puts them, as on every backend.
void the_saves_window_keeps_its_least_size(Driver& driver);

// The question and the summary with their longest texts (31-byte names, a path of 260
// characters, many lines) drawn: each line's ink, measured and on the screen, stands inside
// the list's text area, clear of its edge; the new-name dialog's longest note fits its label.
void the_longest_texts_stand_inside_their_boxes(Driver& driver);

// The backups dialog over a backup of the longest name: each button's caption inside its
// button, and each row's name and facts inside the list's text area, as this backend draws
// them.
void the_backups_dialog_fits_its_texts(Driver& driver);

// Every character of the saves window's and its dialogs' texts (captions, tips, notes, the
// question and the summary, the backups dialog's rows and question) has a glyph in the font this
// backend draws it in.
void every_saves_text_has_its_glyphs(Driver& driver);

// The saves window worked by the keys alone: "Порядок…" and its menu, the search box reached
// by F3 and typed into, and a save row's context menu by the menu key, whose "Открыть папку"
// reaches the backend's file manager with the save's path.
void the_saves_window_sorts_searches_and_opens_by_keys(Driver& driver);

}  // namespace duduziv::test
