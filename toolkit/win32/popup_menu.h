// The toolkit's popup menu on Win32: a menu of the items tracked over the form's window.
#pragma once

#include "toolkit/popup_menu.h"

#include <windows.h>

namespace duduziv {

// Tracks the menu at the point of the window's client area until an item is chosen or the
// menu is dismissed; the index of the item chosen, -1 for none.
int track_popup_menu(HWND owner, const TPopupMenu& menu, TPoint at);

}  // namespace duduziv
