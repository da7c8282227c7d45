// A form's window: styles and placement, child controls, activation, closing, the modal loop,
// the flat speed buttons' mouse handling and the tooltips.
#include "toolkit/win32/form_window.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <stdexcept>
#include <vector>

#include "runtime/utf16.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/pictures.h"
#include "toolkit/win32/form_painter.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/win32/window_class.h"

#include <commctrl.h>
#include <windowsx.h>

namespace duduziv {

namespace {

constexpr wchar_t kFormClass[] = L"DuduzivForm";
constexpr int kFirstChildId = 100;  // clear of IDOK and IDCANCEL, which the dialog keys send

struct WindowStyle {
    DWORD style;
    DWORD ex_style;
};

// A single border with the system menu gives caption, icon and close box; with no border
// icons at all the window has a caption only, framed as a dialog.
WindowStyle style_of(const TForm& form) {
    WindowStyle s{WS_CAPTION | WS_CLIPCHILDREN, 0};
    if (form.BorderStyle == TBorderStyle::bsSizeable) s.style |= WS_THICKFRAME;
    if (form.BorderIcons.biSystemMenu) {
        s.style |= WS_SYSMENU;
        if (form.BorderIcons.biMinimize) s.style |= WS_MINIMIZEBOX;
        if (form.BorderIcons.biMaximize) s.style |= WS_MAXIMIZEBOX;
    } else {
        s.ex_style |= WS_EX_DLGMODALFRAME;
    }
    return s;
}

FormWindow* window_of_form(TForm* form) {
    return form ? dynamic_cast<FormWindow*>(form->Native()) : nullptr;
}

RECT bounds_of(const TControl& c) {
    return RECT{c.Left, c.Top, c.Left + c.Width, c.Top + c.Height};
}

bool text_sizes_itself(const TControl& c) {
    if (c.Kind() == ControlKind::Label) return static_cast<const TLabel&>(c).AutoSize;
    if (c.Kind() == ControlKind::StaticText) return static_cast<const TStaticText&>(c).AutoSize;
    return false;
}

bool is_child_kind(const TControl& c) {
    return c.Kind() == ControlKind::Edit || c.Kind() == ControlKind::Button;
}

}  // namespace

FormWindow::FormWindow(Win32Backend& backend, TForm& form) : backend_(backend), form_(form) {
    register_window_class(kFormClass, &FormWindow::window_proc);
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
    if (HICON icon = backend_.program_icon()) {
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    create_children();
    update_tooltips();
}

FormWindow::~FormWindow() {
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

const Bitmap& FormWindow::glyph_of(std::size_t index) const {
    static const Bitmap none;
    const auto& controls = form_.Controls();
    if (index >= controls.size()) return none;
    auto it = glyphs_.find(controls[index]);
    return it == glyphs_.end() ? none : it->second;
}

void FormWindow::create_children() {
    const auto& controls = form_.Controls();
    // Created in tab order, so that the dialog keys move through them in that order.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (is_child_kind(*controls[i])) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ta = controls[a]->TabOrder, tb = controls[b]->TabOrder;
        return (ta < 0 ? INT_MAX : ta) < (tb < 0 ? INT_MAX : tb);
    });
    HFONT font = backend_.font(form_.Font);
    for (std::size_t i : order) {
        TControl& c = *controls[i];
        const bool edit = c.Kind() == ControlKind::Edit;
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                            (edit ? DWORD(ES_AUTOHSCROLL) : DWORD(BS_PUSHBUTTON));
        HWND child = CreateWindowExW(
            edit ? WS_EX_CLIENTEDGE : 0, edit ? L"EDIT" : L"BUTTON",
            utf8_to_wide(c.Caption()).c_str(), style, c.Left, c.Top, c.Width, c.Height, hwnd_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstChildId + i)),
            GetModuleHandleW(nullptr), nullptr);
        if (!child) throw std::runtime_error("cannot create the control " + c.Name());
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        children_[&c] = child;
        update_child(c);
    }
    for (TControl* c : controls) {
        if (text_sizes_itself(*c)) fit_text(*c);
        if (c->Kind() == ControlKind::SpeedButton) {
            const Bitmap& glyph = static_cast<TSpeedButton*>(c)->Glyph;
            glyphs_[c] = glyph.empty() ? Bitmap{} : transparent_glyph(glyph);
        }
    }
}

void FormWindow::update_child(TControl& control) {
    HWND child = child_of(control);
    if (!child) return;
    const std::wstring text = utf8_to_wide(control.Caption());
    SetWindowTextW(child, text.c_str());
    MoveWindow(child, control.Left, control.Top, control.Width, control.Height, TRUE);
    if (control.Kind() == ControlKind::Edit) {
        const int limit = static_cast<TEdit&>(control).MaxLength;
        SendMessageW(child, EM_SETLIMITTEXT, limit > 0 ? WPARAM(limit) : 0, 0);
    }
}

void FormWindow::fit_text(TControl& control) {
    const TextSize size = text_size(backend_.font(control.Font), control.Caption());
    // A static text takes a border's room of two pixels on each side besides its text, as the
    // system's static texts do; a label takes its text's size alone.
    const int room = control.Kind() == ControlKind::StaticText ? 4 : 0;
    control.Width = size.width + room;
    control.Height = size.height + room;
}

void FormWindow::update_tooltips() {
    if (!Application.ShowHint) return;
    const auto& controls = form_.Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControl& c = *controls[i];
        if (!c.ShowHint || c.Hint.empty()) continue;
        if (!tooltip_) {
            tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                       WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
            if (!tooltip_) return;
            SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(500, 0));
            SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(2500, 0));
            SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(0, 0));
        }
        std::wstring text = utf8_to_wide(c.Hint);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = i;
        tool.rect = bounds_of(c);
        tool.lpszText = text.data();
        if (HWND child = child_of(c)) {
            tool.uFlags |= TTF_IDISHWND;
            tool.uId = reinterpret_cast<UINT_PTR>(child);
        }
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void FormWindow::place_first_time() {
    const std::wstring caption = utf8_to_wide(form_.Caption);
    SetWindowTextW(hwnd_, caption.c_str());
    if (placed_) return;
    placed_ = true;
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = 0, y = 0, left = 0, top = 0;
    FormWindow* main = window_of_form(Application.MainForm());
    if (form_.Position == TPosition::poMainFormCenter && main && main != this && main->hwnd()) {
        RECT m;
        GetWindowRect(main->hwnd(), &m);
        x = (m.right - m.left - w) / 2 + m.left;
        y = (m.bottom - m.top - h) / 2 + m.top;
    } else if (form_.Position != TPosition::poDesigned) {
        // The area that all monitors span together.
        x = (GetSystemMetrics(SM_CXVIRTUALSCREEN) - w) / 2;
        y = (GetSystemMetrics(SM_CYVIRTUALSCREEN) - h) / 2;
        left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    } else {
        return;
    }
    SetWindowPos(hwnd_, nullptr, left + std::max(x, 0), top + std::max(y, 0), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    {
        // The owner is enabled before this window goes, so that the system activates it.
        Win32Backend::MutedActivations muted(backend_);
        Win32Backend::enable_windows(disabled);
        if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    }
    last_focus_ = nullptr;
    hovered_ = -1;
}

void FormWindow::end_modal() {
    ending_ = true;
    if (hwnd_) PostMessageW(hwnd_, WM_NULL, 0, 0);
}

void FormWindow::hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    last_focus_ = nullptr;
    hovered_ = -1;
}

void FormWindow::activate() {
    if (!hwnd_ || !IsWindowVisible(hwnd_)) return;
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
}

void FormWindow::control_changed(TControl& control) {
    if (!hwnd_) return;
    switch (control.Kind()) {
        case ControlKind::Edit:
        case ControlKind::Button:
            update_child(control);
            return;
        case ControlKind::SpeedButton: {
            const Bitmap& glyph = static_cast<TSpeedButton&>(control).Glyph;
            glyphs_[&control] = glyph.empty() ? Bitmap{} : transparent_glyph(glyph);
            break;
        }
        case ControlKind::Label:
        case ControlKind::StaticText:
            if (text_sizes_itself(control)) fit_text(control);
            break;
        case ControlKind::Image:
        case ControlKind::Bevel:
            break;
    }
    if (tooltip_) {
        const auto& controls = form_.Controls();
        auto it = std::find(controls.begin(), controls.end(), &control);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = hwnd_;
        tool.uId = UINT_PTR(it - controls.begin());
        tool.rect = bounds_of(control);
        SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
}

std::string FormWindow::edit_text(const TEdit& edit) const {
    HWND child = child_of(edit);
    if (!child) return edit.Caption();
    std::wstring text(std::size_t(GetWindowTextLengthW(child)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(child, text.data(), int(text.size()))));
    return wide_to_utf8(text);
}

LRESULT CALLBACK FormWindow::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = window_object<FormWindow>(hwnd, msg, lp);
    if (self && msg == WM_NCCREATE) self->hwnd_ = hwnd;
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->tooltip_ = nullptr;
        self->children_.clear();
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return guarded_call([&] { return self->handle(msg, wp, lp); });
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
            paint_form(reinterpret_cast<HDC>(wp), *this, backend_, r.right, r.bottom);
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
        case WM_MOUSEMOVE:
            on_mouse_move(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            return 0;
        case WM_MOUSELEAVE:
            on_mouse_leave();
            return 0;
        case WM_ENABLE:
            // A modal window or a system box over this one took the input: it may keep the
            // pointer until long after the pointer has left, and no leave would come then.
            if (!wp) end_hover();
            return 0;
        case WM_CANCELMODE:
            end_hover();
            return DefWindowProcW(hwnd_, msg, wp, lp);
        case WM_LBUTTONDOWN:
            on_button_down(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            return 0;
        case WM_LBUTTONUP:
            on_button_up(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lp) != hwnd_ && held_ >= 0) {
                held_ = -1;
                held_inside_ = false;
                InvalidateRect(hwnd_, nullptr, FALSE);
            }
            return 0;
        default:
            return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

void FormWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT r;
    GetClientRect(hwnd_, &r);
    paint_form(dc, *this, backend_, r.right, r.bottom);
    EndPaint(hwnd_, &ps);
}

void FormWindow::on_activate(WPARAM wp) {
    if (LOWORD(wp) == WA_INACTIVE) {
        end_hover();
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) last_focus_ = focus;
        return;
    }
    if (!backend_.activations_muted()) form_.NativeActivated();
    if (!hwnd_ || HIWORD(wp) != 0) return;  // gone, or minimised
    if (last_focus_ && IsWindow(last_focus_) && IsChild(hwnd_, last_focus_))
        SetFocus(last_focus_);
    else
        focus_first_control();
}

void FormWindow::focus_first_control() {
    const TControl* first = nullptr;
    for (const TControl* c : form_.Controls()) {
        if (!is_child_kind(*c) || c->TabOrder < 0) continue;
        if (!first || c->TabOrder < first->TabOrder) first = c;
    }
    HWND child = first ? child_of(*first) : nullptr;
    if (!child) {
        SetFocus(hwnd_);
        return;
    }
    SetFocus(child);
    if (first->Kind() == ControlKind::Edit) SendMessageW(child, EM_SETSEL, 0, -1);
}

void FormWindow::on_command(WPARAM wp, LPARAM lp) {
    const auto& controls = form_.Controls();
    if (lp == 0) {
        // Enter and Escape, turned by the dialog keys into IDOK and IDCANCEL: they work only
        // through a button made the default or the cancel button.
        const int id = LOWORD(wp);
        for (TControl* c : controls) {
            if (c->Kind() != ControlKind::Button) continue;
            auto& button = static_cast<TButton&>(*c);
            if ((id == IDOK && button.Default) || (id == IDCANCEL && button.Cancel)) {
                button.Click();
                return;
            }
        }
        return;
    }
    if (HIWORD(wp) != BN_CLICKED) return;
    for (TControl* c : controls) {
        if (c->Kind() == ControlKind::Button && child_of(*c) == reinterpret_cast<HWND>(lp)) {
            static_cast<TButton&>(*c).Click();
            return;
        }
    }
}

int FormWindow::button_at(int x, int y) const {
    const auto& controls = form_.Controls();
    const POINT p{x, y};
    for (std::size_t i = controls.size(); i-- > 0;) {
        const RECT r = bounds_of(*controls[i]);
        if (controls[i]->Kind() == ControlKind::SpeedButton && PtInRect(&r, p)) return int(i);
    }
    return -1;
}

void FormWindow::set_hovered(int index) {
    if (index == hovered_) return;
    hovered_ = index;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FormWindow::on_mouse_move(int x, int y) {
    if (!tracking_leave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        tracking_leave_ = TrackMouseEvent(&track) != FALSE;
    }
    if (held_ >= 0) {
        const RECT r = bounds_of(*form_.Controls()[std::size_t(held_)]);
        const bool inside = PtInRect(&r, POINT{x, y}) != FALSE;
        if (inside != held_inside_) {
            held_inside_ = inside;
            InvalidateRect(hwnd_, nullptr, FALSE);
        }
        set_hovered(inside ? held_ : -1);
        return;
    }
    set_hovered(IsWindowEnabled(hwnd_) ? button_at(x, y) : -1);
}

void FormWindow::on_mouse_leave() {
    tracking_leave_ = false;
    if (held_ < 0) set_hovered(-1);
}

void FormWindow::end_hover() {
    if (tracking_leave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_CANCEL, hwnd_, 0};
        TrackMouseEvent(&track);
        tracking_leave_ = false;
    }
    if (held_ < 0) set_hovered(-1);
}

void FormWindow::on_button_down(int x, int y) {
    if (!IsWindowEnabled(hwnd_)) return;
    const int index = button_at(x, y);
    if (index < 0) return;
    held_ = index;
    held_inside_ = true;
    hovered_ = index;
    SetCapture(hwnd_);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void FormWindow::on_button_up(int x, int y) {
    if (held_ < 0) return;
    const int index = held_;
    const RECT r = bounds_of(*form_.Controls()[std::size_t(index)]);
    const bool inside = PtInRect(&r, POINT{x, y}) != FALSE;
    held_ = -1;
    held_inside_ = false;
    ReleaseCapture();
    hovered_ = inside ? index : button_at(x, y);
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
    if (inside) static_cast<TSpeedButton&>(*form_.Controls()[std::size_t(index)]).Click();
}

}  // namespace duduziv
