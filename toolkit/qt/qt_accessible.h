// The Qt reader interfaces of a form: the form's widget lists its controls as the core
// describes them, each drawn control and list row an interface of its own with its actions
// and value; Qt hands them to AT-SPI.
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <map>
#include <utility>

#include "toolkit/accessible.h"

namespace duduziv::qt {

class QtWindow;

// Has Qt ask us for the interface of every form's widget (once, before the first window).
void install_accessible_factory();

// The interfaces of one window's drawn controls and rows, made as a reader asks for them and
// removed with the window (or, for a list's rows, when its rows change).
class AccessibleItems {
  public:
    explicit AccessibleItems(QtWindow& window) : window_(window) {}
    ~AccessibleItems();
    AccessibleItems(const AccessibleItems&) = delete;
    AccessibleItems& operator=(const AccessibleItems&) = delete;

    // The interface of the item: a native child's widget's own, else ours.
    QAccessibleInterface* of(const AccessibleItem& item);
    // Tells the reader of the change, as a Qt accessibility event.
    void tell(const AccessibleItem& item, AccessibleChange change);

  private:
    void forget_rows(const TControl* list);
    QtWindow& window_;
    std::map<std::pair<const TControl*, int>, QAccessible::Id> made_;
};

}  // namespace duduziv::qt
