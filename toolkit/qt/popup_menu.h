// The toolkit's popup menu on Qt: a QMenu of the items, run over the form's widget.
#pragma once

#include <QWidget>

#include "toolkit/popup_menu.h"

namespace duduziv::qt {

// Runs the menu at the point of the widget; the index of the item chosen, -1 for none.
int run_popup_menu(QWidget& owner, const TPopupMenu& menu, TPoint at);

}  // namespace duduziv::qt
