// The popup menu through the backend, its answer checked and acted on.
#include "toolkit/popup_menu.h"

#include "toolkit/application.h"

namespace duduziv {

int TPopupMenu::Popup(TForm& form, TPoint at) {
    const int chosen = Application.RunSystemModal(
        [&] { return Application.backend().popup_menu(form, *this, at); });
    // Only an item that could be chosen counts: a line or a disabled one is none.
    if (chosen < 0 || chosen >= int(Items.size())) return -1;
    const TMenuItem& item = Items[std::size_t(chosen)];
    if (!item.Enabled || is_menu_line(item)) return -1;
    if (item.OnClick) {
        const std::function<void()> click = item.OnClick;  // the handler may change the items
        click();
    }
    return chosen;
}

}  // namespace duduziv
