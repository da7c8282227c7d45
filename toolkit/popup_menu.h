// The popup menu: the system's own, shown at a point of a form until an item is chosen or the
// menu is dismissed; the chosen item's handler then runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/types.h"

namespace duduziv {

class TForm;

struct TMenuItem {
    std::string Caption;  // "&" before the letter that chooses it; "-" alone for a line
    bool Enabled = true;
    bool Checked = false;
    std::function<void()> OnClick;
};

class TPopupMenu {
  public:
    explicit TPopupMenu(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    std::vector<TMenuItem> Items;
    // Shows the menu at the point of the form's client area, its first item under the keys
    // (a menu called up by the keyboard has one chosen by Enter at once), and runs the chosen
    // item's OnClick once the menu has gone; the chosen item's index, -1 for none.
    int Popup(TForm& form, TPoint at);

  private:
    std::string name_;
};

// Whether the item is a line between groups, which no one chooses.
inline bool is_menu_line(const TMenuItem& item) {
    return item.Caption == "-";
}

}  // namespace duduziv
