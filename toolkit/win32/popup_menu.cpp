// The popup menu through CreatePopupMenu and TrackPopupMenu.
#include "toolkit/win32/popup_menu.h"

#include "runtime/utf16.h"

namespace duduziv {

namespace {

// The menu, destroyed however the tracking ends.
class MenuHandle {
  public:
    MenuHandle() : menu_(CreatePopupMenu()) {}
    ~MenuHandle() {
        if (menu_) DestroyMenu(menu_);
    }
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    HMENU get() const { return menu_; }

  private:
    HMENU menu_;
};

}  // namespace

int track_popup_menu(HWND owner, const TPopupMenu& menu, TPoint at) {
    const MenuHandle shown;
    if (!shown.get()) return -1;
    // The items' ids are their indexes plus one: TrackPopupMenu gives 0 for none chosen.
    for (std::size_t i = 0; i < menu.Items.size(); ++i) {
        const TMenuItem& item = menu.Items[i];
        if (is_menu_line(item)) {
            AppendMenuW(shown.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED) |
                           (item.Checked ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuW(shown.get(), flags, UINT_PTR(i + 1), utf8_to_wide(item.Caption).c_str());
    }
    // A menu called up by Enter or Space (a button's) would take their character, still in
    // the queue, for a choice of none and go at once.
    MSG typed;
    while (PeekMessageW(&typed, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE) &&
           (typed.wParam == L'\r' || typed.wParam == L' '))
        PeekMessageW(&typed, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
    POINT point{at.x, at.y};
    ClientToScreen(owner, &point);
    // The owner in the foreground, or the menu would not go when the user clicks elsewhere.
    SetForegroundWindow(owner);
    const int chosen = TrackPopupMenu(
        shown.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY,
        point.x, point.y, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen - 1;
}

}  // namespace duduziv
