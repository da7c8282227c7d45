// A form's window: styles and placement, child controls, activation, closing, the modal loop,
// the pointer's input handed to the form, and the tooltip window.
#include "toolkit/win32/form_window.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "runtime/utf16.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/placement.h"
#include "toolkit/scaling.h"
#include "toolkit/win32/form_painter.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/window_class.h"
#include "toolkit/win32/window_dpi.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

namespace duduziv {

namespace {

constexpr wchar_t kFormClass[] = L"DuduzivForm";
constexpr int kFirstChildId = 100;  // clear of IDOK and IDCANCEL, which the dialog keys send
// WM_GETDPISCALEDSIZE, which Windows 10 sends before a window goes to another resolution (the
// headers leave it out for Windows 7, which the build targets).
constexpr UINT kGetDpiScaledSize = 0x02E4;

struct WindowStyle {
    DWORD style;
    DWORD ex_style;
};

// The frame's buttons as the form gives them; without a close box the window has a caption
// only, framed as a dialog.
WindowStyle style_of(const TForm& form) {
    const TFrameButtons buttons = form.FrameButtons();
    WindowStyle s{WS_CAPTION | WS_CLIPCHILDREN, 0};
    if (buttons.sizeable) s.style |= WS_THICKFRAME;
    if (buttons.close) s.style |= WS_SYSMENU;
    if (buttons.minimize) s.style |= WS_MINIMIZEBOX;
    if (buttons.maximize) s.style |= WS_MAXIMIZEBOX;
    if (!buttons.close) s.ex_style |= WS_EX_DLGMODALFRAME;
    return s;
}

}  // namespace

TSize frame_size(const TForm& form) {
    const WindowStyle s = style_of(form);
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, s.style, FALSE, s.ex_style);
    return {r.right - r.left, r.bottom - r.top};
}

namespace {

FormWindow* window_of_form(const TForm* form) {
    return form ? dynamic_cast<FormWindow*>(form->Native()) : nullptr;
}

// The files of a drop, as UTF-8 paths in the order the drop lists them; the drop is released.
std::vector<std::string> dropped_files(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        if (DragQueryFileW(drop, i, path.data(), length + 1) != length) continue;
        path.resize(length);
        paths.push_back(wide_to_utf8(path));
    }
    DragFinish(drop);
    return paths;
}

TShiftState shift_now() {
    return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

// The modifiers that a mouse message carries (Alt from the keyboard's state).
TShiftState shift_of_mouse(WPARAM wp) {
    return {(wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0};
}

TKey key_of(WPARAM vk) {
    switch (vk) {
        case VK_RETURN:
            return TKey::Enter;
        case VK_ESCAPE:
            return TKey::Escape;
        case VK_TAB:
            return TKey::Tab;
        case VK_LEFT:
            return TKey::Left;
        case VK_RIGHT:
            return TKey::Right;
        case VK_UP:
            return TKey::Up;
        case VK_DOWN:
            return TKey::Down;
        case VK_HOME:
            return TKey::Home;
        case VK_END:
            return TKey::End;
        case VK_PRIOR:
            return TKey::PageUp;
        case VK_NEXT:
            return TKey::PageDown;
        case VK_SPACE:
            return TKey::Space;
        case VK_DELETE:
            return TKey::Delete;
        case VK_F2:
            return TKey::F2;
        case VK_F3:
            return TKey::F3;
        case VK_F5:
            return TKey::F5;
        case VK_F10:
            return TKey::F10;
        case VK_APPS:
            return TKey::Menu;
        default:
            return TKey::None;
    }
}

}  // namespace

FormWindow::FormWindow(Win32Backend& backend, TForm& form)
    : backend_(backend),
      form_(form),
      reader_(std::make_unique<FormReader>(
          form, [this](const TControl& control) { return child_of(control); })) {
    // Double clicks are the toolkit's second press (a list's activation).
    register_window_class(kFormClass, &object_window_proc<FormWindow>, CS_DBLCLKS);
    const WindowStyle s = style_of(form);
    RECT outer{0, 0, form.ClientWidth, form.ClientHeight};
    AdjustWindowRectEx(&outer, s.style, FALSE, s.ex_style);
    // Owned by the application's window, like every form: the taskbar shows that one only.
    HWND owner = backend_.application_window();
    CreateWindowExW(s.ex_style, kFormClass, utf8_to_wide(form.Caption).c_str(), s.style,
                    CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                    outer.bottom - outer.top, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("cannot create the window of " + form.Name());
    backend_.add_window(*this);
    // Made on a monitor, the window shows its form at that monitor's resolution.
    form_.NativeDpiChanged(window_dpi(hwnd_));
    fit_client(nullptr);
    sized_ = true;
    if (HICON icon = backend_.program_icon()) {
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    create_children();
    create_tooltip();
    if (form.OnDropFiles) DragAcceptFiles(hwnd_, TRUE);
}

FormWindow::~FormWindow() {
    reader_.reset();  // a reader's objects reach nothing of the form from here on
    backend_.remove_window(*this);
    if (hwnd_) {
        // The form's controls may be gone already: the window must not reach them any more.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        HWND hwnd = hwnd_;
        hwnd_ = nullptr;
        DestroyWindow(hwnd);
    }
}

HWND FormWindow::child_of(const TControl& control) const {
    auto it = children_.find(&control);
    return it == children_.end() ? nullptr : it->second;
}

void FormWindow::create_children() {
    const auto& controls = form_.Controls();
    // Created in tab order, so that the dialog keys move through them in that order.
    for (TControl* c : form_.TabOrderList()) {
        const std::size_t index =
            std::size_t(std::find(controls.begin(), controls.end(), c) - controls.begin());
        const wchar_t* window_class = nullptr;
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP, ex_style = 0;
        switch (c->Native()) {
            case NativeKind::None:
                continue;
            case NativeKind::Edit:
                window_class = L"EDIT";
                style |= ES_AUTOHSCROLL;
                ex_style = WS_EX_CLIENTEDGE;
                break;
            case NativeKind::Button:
                window_class = L"BUTTON";
                style |= BS_PUSHBUTTON | BS_NOTIFY;  // BS_NOTIFY: it tells when it takes the focus
                break;
        }
        const TRect at = scale_of(form_).device(c->BoundsRect());
        HWND child =
            CreateWindowExW(ex_style, window_class, utf8_to_wide(c->Caption()).c_str(), style,
                            at.left, at.top, at.width, at.height, hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildId + index)),
                            GetModuleHandleW(nullptr), nullptr);
        if (!child) throw std::runtime_error("cannot create the control " + c->Name());
        children_[c] = child;
        SetWindowSubclass(child, &FormWindow::child_proc, 0, reinterpret_cast<DWORD_PTR>(this));
        update_child(*c);
    }
}

void FormWindow::update_child(TControl& control) {
    HWND child = child_of(control);
    if (!child) return;
    // The same text set again would move an edit box's caret and selection.
    const std::wstring text = utf8_to_wide(control.Caption());
    std::wstring now(std::size_t(GetWindowTextLengthW(child)) + 1, L'\0');
    now.resize(std::size_t(GetWindowTextW(child, now.data(), int(now.size()))));
    if (now != text) SetWindowTextW(child, text.c_str());
    const DpiScale scale = scale_of(form_);
    const TRect at = scale.device(control.BoundsRect());
    MoveWindow(child, at.left, at.top, at.width, at.height, TRUE);
    // In the control's own font, at the window's resolution.
    SendMessageW(child, WM_SETFONT,
                 reinterpret_cast<WPARAM>(backend_.font(scale.device(control.Font))), TRUE);
    EnableWindow(child, control.Enabled.get() ? TRUE : FALSE);
    if (control.Native() == NativeKind::Edit) {
        const int limit = static_cast<EditKind&>(control).EffectiveMaxLength();
        SendMessageW(child, EM_SETLIMITTEXT, WPARAM(limit), 0);
    }
}

// The system's tooltip window with one tool that the toolkit shows, moves and hides itself
// (tracking): when and what are the core's.
void FormWindow::create_tooltip() {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = hwnd_;
    tool.lpszText = tip_.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::show_tip(const std::string& text, TPoint at) {
    if (!tooltip_ || !hwnd_) return;
    tip_ = utf8_to_wide(text);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = hwnd_;
    tool.lpszText = tip_.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // Below the pointer, clear of the cursor, as the system puts a tooltip.
    const TPoint pointer = scale_of(form_).device(at);
    POINT screen{pointer.x, pointer.y + GetSystemMetrics(SM_CYCURSOR) / 2 + 4};
    ClientToScreen(hwnd_, &screen);
    SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void FormWindow::hide_tip() {
    if (!tooltip_ || !hwnd_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = hwnd_;
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

TRect FormWindow::placement() const {
    RECT outer{}, client{};
    if (hwnd_) {
        GetWindowRect(hwnd_, &outer);
        GetClientRect(hwnd_, &client);
    }
    return {outer.left, outer.top, client.right, client.bottom};
}

void FormWindow::place_first_time() {
    const std::wstring caption = utf8_to_wide(form_.Caption);
    SetWindowTextW(hwnd_, caption.c_str());
    if (placed_) return;
    placed_ = true;
    RECT r;
    GetWindowRect(hwnd_, &r);
    std::optional<TRect> main_window;
    FormWindow* main = window_of_form(form_.CentredOver());
    if (main && main->hwnd()) {
        RECT m;
        GetWindowRect(main->hwnd(), &m);
        main_window = TRect{m.left, m.top, m.right - m.left, m.bottom - m.top};
    }
    const TSize outer{r.right - r.left, r.bottom - r.top};
    if (const auto kept = reachable_position(form_.PlacedAt, outer, backend_.work_areas())) {
        SetWindowPos(hwnd_, nullptr, kept->x, kept->y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const auto at = initial_position(
        form_.Position, outer,
        {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)}, main_window);
    if (at)
        SetWindowPos(hwnd_, nullptr, at->x, at->y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::fit_client(const RECT* at) {
    const TSize want = scale_of(form_).device(TSize{form_.ClientWidth, form_.ClientHeight});
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (at)
        SetWindowPos(hwnd_, nullptr, at->left, at->top, at->right - at->left, at->bottom - at->top,
                     flags);
    // A maximised or minimised window has the size the system gives it there.
    if (IsZoomed(hwnd_) || IsIconic(hwnd_)) return;
    // The frame as it is now, in whatever metrics the window's resolution gives it.
    RECT outer, client;
    GetWindowRect(hwnd_, &outer);
    GetClientRect(hwnd_, &client);
    if (client.right == want.width && client.bottom == want.height) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left + want.width - client.right,
                 outer.bottom - outer.top + want.height - client.bottom, flags | SWP_NOMOVE);
}

void FormWindow::show() {
    place_first_time();
    ShowWindow(hwnd_, SW_SHOW);
    activate();
}

void FormWindow::run_modal() {
    place_first_time();
    const std::vector<HWND> disabled = backend_.disable_windows_except(hwnd_);
    ending_ = false;
    ShowWindow(hwnd_, SW_SHOW);
    activate();
    MSG msg;
    while (!ending_ && hwnd_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            PostQuitMessage(int(msg.wParam));  // for the outer loop
            break;
        }
        backend_.dispatch(msg);
    }
    // The owner is enabled before this window goes, so that the system activates it (the
    // form takes that as the showing's return, not as a new activation).
    Win32Backend::enable_windows(disabled);
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    last_focus_ = nullptr;
}

void FormWindow::end_modal() {
    ending_ = true;
    if (hwnd_) PostMessageW(hwnd_, WM_NULL, 0, 0);
}

void FormWindow::hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    last_focus_ = nullptr;
}

void FormWindow::activate() {
    if (!hwnd_ || !IsWindowVisible(hwnd_)) return;
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
}

void FormWindow::control_changed(TControl& control) {
    if (!hwnd_) return;
    if (child_of(control)) {
        update_child(control);
        return;
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

std::string FormWindow::edit_text(const EditKind& edit) const {
    HWND child = child_of(edit);
    if (!child) return edit.Caption();
    std::wstring text(std::size_t(GetWindowTextLengthW(child)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(child, text.data(), int(text.size()))));
    return wide_to_utf8(text);
}

// A native child's messages: its reader object is the system's, named by the core.
LRESULT CALLBACK FormWindow::child_proc(HWND child, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                        DWORD_PTR data) {
    auto* self = reinterpret_cast<FormWindow*>(data);
    if (msg == WM_GETOBJECT && self->reader_) {
        for (const auto& [control, window] : self->children_) {
            if (window != child) continue;
            LRESULT object = 0;
            if (self->reader_->answer_child(child, *const_cast<TControl*>(control), wp, lp, object))
                return object;
        }
    }
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(child, &FormWindow::child_proc, 0);
    return DefSubclassProc(child, msg, wp, lp);
}

void FormWindow::accessible_changed(const AccessibleItem& item, AccessibleChange change) {
    if (hwnd_ && reader_) reader_->tell(hwnd_, item, change);
}

void FormWindow::detached() {
    hwnd_ = nullptr;
    tooltip_ = nullptr;
    children_.clear();
}

LRESULT FormWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;  // the painting covers everything
        case WM_PAINT:
            paint();
            return 0;
        case WM_PRINTCLIENT: {
            RECT r;
            GetClientRect(hwnd_, &r);
            paint_form(reinterpret_cast<HDC>(wp), form_, backend_, r.right, r.bottom);
            return 0;
        }
        case WM_ACTIVATE:
            on_activate(wp);
            return 0;
        case WM_SETFOCUS:
            if (last_focus_ && IsWindow(last_focus_) && IsChild(hwnd_, last_focus_))
                SetFocus(last_focus_);
            return 0;
        case WM_CLOSE:
            // The toolkit decides what closing means; the window is never destroyed here.
            form_.NativeCloseRequested();
            return 0;
        case WM_COMMAND:
            on_command(wp, lp);
            return 0;
        case WM_GETMINMAXINFO: {
            // The frame's drag, and any sizing, stops at the form's least client size.
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            const TSize frame = frame_size(form_);
            const TSize least = scale_of(form_).device(form_.MinClientSize);
            if (least.width > 0) info->ptMinTrackSize.x = least.width + frame.width;
            if (least.height > 0) info->ptMinTrackSize.y = least.height + frame.height;
            return 0;
        }
        case WM_SIZE:
            // A window made an icon keeps its client size for the form; so does one that
            // takes its size for its resolution as it is made.
            if (sized_ && wp != SIZE_MINIMIZED) form_.NativeResized(LOWORD(lp), HIWORD(lp));
            return 0;
        case kGetDpiScaledSize: {
            // At the new resolution the window's size is its layout's client area there and
            // the frame in that resolution's metrics, not the whole window scaled.
            const TSize client =
                DpiScale{int(wp)}.device(TSize{form_.ClientWidth, form_.ClientHeight});
            const WindowStyle s = style_of(form_);
            const auto outer =
                outer_size_at_dpi({client.width, client.height}, s.style, s.ex_style, UINT(wp));
            if (!outer) return FALSE;
            *reinterpret_cast<SIZE*>(lp) = *outer;
            return TRUE;
        }
        case WM_DPICHANGED:
            // Moved to a monitor of another resolution: the texts take their sizes in its
            // fonts, the children their places, and the window its layout's client area
            // there, where the system suggests.
            form_.NativeDpiChanged(LOWORD(wp));
            if (hwnd_) fit_client(reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_MOUSEMOVE:
            on_mouse_move(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), shift_of_mouse(wp));
            return 0;
        case WM_MOUSELEAVE:
            tracking_leave_ = false;
            form_.NativeInput(TEvent::of(TEvent::Type::PointerLeave));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            on_button(msg, wp, lp);
            return 0;
        case WM_MOUSEWHEEL: {
            // At the pointer's place on the screen; one notch is WHEEL_DELTA.
            POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ScreenToClient(hwnd_, &at);
            const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
            if (notches)
                form_.NativeInput(
                    TEvent::wheel(at.x, at.y, notches, shift_of_mouse(GET_KEYSTATE_WPARAM(wp))));
            return 0;
        }
        case WM_KEYDOWN:
            key_down(wp);
            return 0;
        case WM_SYSKEYDOWN:
            // F10 comes as a system key (it would open the menu bar, which no form has).
            if (wp == VK_F10) {
                key_down(wp);
                return 0;
            }
            return DefWindowProcW(hwnd_, msg, wp, lp);
        case WM_CHAR:
            // Typed characters; the keys that have names came as such.
            if (wp > L' ' && (wp < 0xD800 || wp > 0xDFFF))
                form_.NativeInput(TEvent::key_press(TKey::Char, shift_now(),
                                                    wide_to_utf8(std::wstring(1, wchar_t(wp)))));
            return 0;
        case WM_SYSCHAR:
            // A character with Alt: a button's mnemonic, else the system's (the window menu).
            if (wp > L' ' && (wp < 0xD800 || wp > 0xDFFF) &&
                form_.NativeInput(TEvent::key_press(TKey::Char, shift_now(),
                                                    wide_to_utf8(std::wstring(1, wchar_t(wp))))))
                return 0;
            return DefWindowProcW(hwnd_, msg, wp, lp);
        case WM_ENABLE:
            // A modal window or a system box over this one took the input: it may keep the
            // pointer until long after the pointer has left, and no leave would come then.
            if (!wp) input_taken();
            return 0;
        case WM_CANCELMODE:
            input_taken();
            return DefWindowProcW(hwnd_, msg, wp, lp);
        case WM_GETOBJECT: {
            LRESULT object = 0;
            if (reader_ && reader_->answer(hwnd_, wp, lp, object)) return object;
            return DefWindowProcW(hwnd_, msg, wp, lp);
        }
        case WM_DROPFILES: {
            // The drop's memory goes back before the form acts: its load may show a box.
            const std::vector<std::string> paths = dropped_files(reinterpret_cast<HDROP>(wp));
            form_.NativeFilesDropped(paths);
            return 0;
        }
        default:
            return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

void FormWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT r;
    GetClientRect(hwnd_, &r);
    paint_form(dc, form_, backend_, r.right, r.bottom);
    EndPaint(hwnd_, &ps);
}

void FormWindow::on_activate(WPARAM wp) {
    if (LOWORD(wp) == WA_INACTIVE) {
        input_taken();
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) last_focus_ = focus;
        return;
    }
    form_.NativeActivated();
    if (!hwnd_ || HIWORD(wp) != 0) return;  // gone, or minimised
    // The form placed the first focus of a showing already; later, the child that had it.
    if (last_focus_ && IsWindow(last_focus_) && IsChild(hwnd_, last_focus_))
        SetFocus(last_focus_);
    else if (!GetFocus() || !IsChild(hwnd_, GetFocus()))
        SetFocus(hwnd_);
}

void FormWindow::focus(TControl& control, bool select_all) {
    if (!hwnd_) return;
    HWND child = child_of(control);
    // A drawn control's keys come to the form's own window (which, taking the focus, gives it
    // to the child last focused: none now).
    last_focus_ = child;
    SetFocus(child ? child : hwnd_);
    if (control.Native() != NativeKind::Edit) return;
    const WPARAM end = WPARAM(GetWindowTextLengthW(child));
    SendMessageW(child, EM_SETSEL, select_all ? 0 : end, select_all ? -1 : LPARAM(end));
}

void FormWindow::on_command(WPARAM wp, LPARAM lp) {
    const auto& controls = form_.Controls();
    const UINT code = HIWORD(wp);
    if (code != BN_CLICKED && code != BN_SETFOCUS && code != EN_SETFOCUS && code != EN_CHANGE)
        return;
    for (TControl* c : controls) {
        if (child_of(*c) != reinterpret_cast<HWND>(lp)) continue;
        // A child that took the focus from the system (a click into it) tells its form.
        if (code == BN_SETFOCUS || code == EN_SETFOCUS)
            form_.NativeFocused(*c);
        else if (code == EN_CHANGE && c->Native() == NativeKind::Edit)
            form_.NativeEditChanged(static_cast<EditKind&>(*c));
        else if (code == BN_CLICKED && c->Kind() == ControlKind::Button)
            static_cast<ButtonKind&>(*c).Click();
        return;
    }
}

bool FormWindow::child_key(const MSG& msg) {
    // F2, F3 and F5 mean nothing to an edit box or a button: they are the form's too.
    if (msg.wParam != VK_TAB && msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE &&
        msg.wParam != VK_F2 && msg.wParam != VK_F3 && msg.wParam != VK_F5)
        return false;
    form_.NativeInput(TEvent::key_press(key_of(msg.wParam), shift_now()));
    return true;
}

void FormWindow::key_down(WPARAM vk) {
    const TShiftState shift = shift_now();
    TKey key = key_of(vk);
    std::string text;
    // A letter with Ctrl, which types no character of its own.
    if (key == TKey::None && shift.ctrl && vk >= 'A' && vk <= 'Z') {
        key = TKey::Char;
        text = std::string(1, char('a' + (vk - 'A')));
    }
    if (key != TKey::None) form_.NativeInput(TEvent::key_press(key, shift, text));
}

void FormWindow::on_button(UINT msg, WPARAM wp, LPARAM lp) {
    const bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
    const bool twice =
        msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    const TMouseButton button =
        msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK || msg == WM_RBUTTONUP
            ? TMouseButton::Right
        : msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK || msg == WM_MBUTTONUP
            ? TMouseButton::Middle
            : TMouseButton::Left;
    if (up) {
        if (GetCapture() == hwnd_ && !(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
            ReleaseCapture();
    } else {
        if (!IsWindowEnabled(hwnd_)) return;
        SetCapture(hwnd_);
    }
    form_.NativeInput(TEvent::pointer(up ? TEvent::Type::PointerUp : TEvent::Type::PointerDown,
                                      GET_X_LPARAM(lp), GET_Y_LPARAM(lp), shift_of_mouse(wp),
                                      button, twice ? 2 : 1));
}

void FormWindow::on_mouse_move(int x, int y, TShiftState shift) {
    if (!tracking_leave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        tracking_leave_ = TrackMouseEvent(&track) != FALSE;
    }
    if (IsWindowEnabled(hwnd_) || GetCapture() == hwnd_)
        form_.NativeInput(TEvent::pointer(TEvent::Type::PointerMove, x, y, shift));
    else
        form_.NativeInput(TEvent::of(TEvent::Type::PointerLeave));
}

void FormWindow::input_taken() {
    if (tracking_leave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_CANCEL, hwnd_, 0};
        TrackMouseEvent(&track);
        tracking_leave_ = false;
    }
    form_.NativeInputTaken();
}

}  // namespace duduziv
