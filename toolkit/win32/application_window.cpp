// The application's window: created hidden from view (no size) but shown, so that it has the
// taskbar entry; closing it closes the main form, activating it activates the form last in
// use, minimising and restoring it hides and shows the forms.
#include "toolkit/win32/application_window.h"

#include <exception>
#include <stdexcept>

#include "runtime/utf16.h"
#include "toolkit/application.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/window_class.h"

namespace duduziv {

namespace {

constexpr wchar_t kApplicationClass[] = L"DuduzivApplication";
// Posted when the window is activated: the form takes the activation once the system has
// finished handing it to this window.
constexpr UINT kActivateForm = WM_APP + 1;

bool can_take_activation(HWND hwnd) {
    return hwnd && IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

}  // namespace

ApplicationWindow::ApplicationWindow(Win32Backend& backend, const std::string& title, HICON icon)
    : backend_(backend) {
    register_window_class(kApplicationClass, &object_window_proc<ApplicationWindow>);
    // No size, in the middle of the screen: nothing of it shows, yet it is a visible unowned
    // window and so has a taskbar button.
    CreateWindowExW(0, kApplicationClass, utf8_to_wide(title).c_str(),
                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                    GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                    nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("cannot create the application's window");
    if (icon) {
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

ApplicationWindow::~ApplicationWindow() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        HWND hwnd = hwnd_;
        hwnd_ = nullptr;
        DestroyWindow(hwnd);
    }
}

void ApplicationWindow::set_title(const std::string& title) {
    if (hwnd_) SetWindowTextW(hwnd_, utf8_to_wide(title).c_str());
}

void ApplicationWindow::detached() {
    hwnd_ = nullptr;
}

LRESULT ApplicationWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CLOSE:
            // While a modal form or a system box is up this window is disabled, as the main
            // form is, and its close does nothing.
            if (IsWindowEnabled(hwnd_)) close_main_form();
            return 0;
        case WM_SYSCOMMAND:
            switch (wp & 0xFFF0) {
                case SC_MINIMIZE:
                    minimize();
                    return 0;
                case SC_RESTORE:
                    if (!IsIconic(hwnd_)) break;
                    restore();
                    return 0;
                default:
                    break;
            }
            return DefWindowProcW(hwnd_, msg, wp, lp);
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE && HIWORD(wp) == 0)
                PostMessageW(hwnd_, kActivateForm, 0, 0);
            return 0;
        case kActivateForm:
            // Unless the activation has moved on meanwhile (a form took it back itself).
            if (!IsIconic(hwnd_) && GetActiveWindow() == hwnd_) activate_form();
            return 0;
        default:
            return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

void ApplicationWindow::close_main_form() {
    if (TForm* main = Application.MainForm()) main->NativeCloseRequested();
}

void ApplicationWindow::activate_form() {
    // The form that holds or last held the focus; when a system box is up over it, the box.
    HWND target = nullptr;
    for (TForm* form : {Application.FocusedForm(), Application.MainForm()}) {
        auto* window = form ? dynamic_cast<FormWindow*>(form->Native()) : nullptr;
        if (!window || !backend_.window_of(window->hwnd())) continue;
        HWND hwnd = window->hwnd();
        if (!can_take_activation(hwnd)) hwnd = GetLastActivePopup(hwnd);
        if (can_take_activation(hwnd)) {
            target = hwnd;
            break;
        }
    }
    if (!target) return;
    SetForegroundWindow(target);
    SetActiveWindow(target);
}

void ApplicationWindow::minimize() {
    for (FormWindow* w : backend_.windows()) {
        HWND h = w->hwnd();
        if (h && IsWindowVisible(h)) {
            ShowWindow(h, SW_HIDE);
            hidden_.push_back(h);
        }
    }
    ShowWindow(hwnd_, SW_MINIMIZE);
}

void ApplicationWindow::restore() {
    ShowWindow(hwnd_, SW_RESTORE);
    for (HWND h : hidden_)
        if (IsWindow(h)) ShowWindow(h, SW_SHOWNA);
    hidden_.clear();
    activate_form();
}

}  // namespace duduziv
