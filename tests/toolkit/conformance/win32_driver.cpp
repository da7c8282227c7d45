// The conformance driver of the Win32 backend: the window's own messages for the pointer,
// posted keys through the program's loop, pictures as the window paints them, and the system's
// boxes closed from a second thread.
#include <algorithm>

#include "driver.h"
#include "runtime/utf16.h"
#include "toolkit/application.h"
#include "toolkit/win32/form_painter.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/win32_backend.h"
#include "window_driver.h"

#include <commctrl.h>
#include <oleacc.h>

namespace duduziv::test {

namespace {

HWND hwnd_of(TForm& form) {
    return dynamic_cast<FormWindow&>(*form.Native()).hwnd();
}

HWND child_of(TControl& control) {
    return dynamic_cast<FormWindow&>(*control.Owner().Native()).child_of(control);
}

BOOL CALLBACK take_static_text(HWND child, LPARAM found) {
    auto& text = *reinterpret_cast<std::wstring*>(found);
    if (class_of(child) != L"Static") return TRUE;
    text = window_text(child);
    return text.empty();
}

// The text of a message box: that of its first static control with any (its icon has none).
std::string box_text(HWND box) {
    std::wstring text;
    EnumChildWindows(box, take_static_text, reinterpret_cast<LPARAM>(&text));
    return wide_to_utf8(text);
}

// The user of work_menu(): a timer that the menu's loop runs reads the menu that is up and
// posts the keys to it, once.
struct MenuWorker {
    std::vector<Key> keys;
    std::vector<std::string> shown;
    bool worked;
};
MenuWorker* g_menu_worker = nullptr;

void CALLBACK work_popup_menu(HWND, UINT, UINT_PTR, DWORD) {
    MenuWorker& worker = *g_menu_worker;
    HWND window = FindWindowW(L"#32768", nullptr);
    if (worker.worked || !window || !IsWindowVisible(window)) return;
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    if (!menu) return;
    worker.worked = true;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            worker.shown.push_back("-");
            continue;
        }
        wchar_t text[256] = {};
        GetMenuStringW(menu, UINT(i), text, 256, MF_BYPOSITION);
        worker.shown.push_back(wide_to_utf8(text));
    }
    for (Key key : worker.keys)
        press_key(window, key == Key::Up      ? VK_UP
                          : key == Key::Down  ? VK_DOWN
                          : key == Key::Enter ? VK_RETURN
                                              : VK_ESCAPE);
}

// The user of close_windows(): a timer on the program's own thread, which runs in every loop
// that a box or a modal form runs, closes the active window once it is up.
struct WindowCloser {
    Win32Backend* backend = nullptr;
    HWND main = nullptr;
    int count = 0;
    std::vector<Shown> shown;
    HWND closed = nullptr;  // the last one closed, until it has gone
};
WindowCloser* g_closer = nullptr;

void CALLBACK close_active_window(HWND, UINT, UINT_PTR, DWORD) {
    WindowCloser& closer = *g_closer;
    HWND active = GetActiveWindow();
    if (int(closer.shown.size()) >= closer.count || !active || active == closer.main) return;
    if (active == closer.closed && IsWindowVisible(active)) return;
    const std::wstring kind = class_of(active);
    if (!IsWindowVisible(active) || (kind != L"#32770" && kind != L"DuduzivForm")) return;
    // Of the program's own windows only a modal one waits for the user: another form that is
    // up and active (a second main window) is not closed.
    if (FormWindow* form = closer.backend->window_of(active); form && !form->form().Modal()) return;
    closer.closed = active;
    closer.shown.push_back(
        {wide_to_utf8(window_text(active)), kind == L"#32770" ? box_text(active) : std::string()});
    PostMessageW(active, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The user of message_box(): a timer on the program's thread reads the box once it is up and
// presses Escape, then Enter on the next tick if the box stayed.
struct BoxProbe {
    BoxSeen seen;
    int step = 0;  // 1: Escape pressed, 2: Enter pressed
    HWND box = nullptr;
};
BoxProbe* g_probe = nullptr;

void CALLBACK probe_box(HWND, UINT, UINT_PTR, DWORD) {
    BoxProbe& probe = *g_probe;
    HWND active = GetActiveWindow();
    if (!active || class_of(active) != L"#32770" || !IsWindowVisible(active) || probe.step == 2)
        return;
    if (probe.step == 0) {
        probe.box = active;
        for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
            if (HWND button = GetDlgItem(active, id); button && IsWindowVisible(button))
                probe.seen.buttons.push_back(id);
        const LRESULT def = SendMessageW(active, DM_GETDEFID, 0, 0);
        probe.seen.default_answer = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0;
        HWND icon = GetDlgItem(active, 0x0440);
        probe.seen.stop_icon = icon && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        HMENU menu = GetSystemMenu(active, FALSE);
        probe.seen.close_box =
            menu && !(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
        probe.step = 1;
        press_key(GetFocus(), VK_ESCAPE);
    } else if (active == probe.box) {
        probe.step = 2;
        press_key(GetFocus(), VK_RETURN);
    }
}

BOOL CALLBACK take_edit(HWND child, LPARAM found) {
    if (class_of(child) != L"Edit" || !IsWindowVisible(child)) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The folder dialog's box for a typed name: its first visible edit box.
HWND folder_name_box(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(dialog, take_edit, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The user of work_windows(): a timer on the program's thread works the active window, once it
// is up, by the next step.
struct WindowWorker {
    Win32Backend* backend = nullptr;
    const std::vector<UserStep>* steps = nullptr;
    std::size_t next = 0;
    std::vector<Shown> shown;
    HWND worked = nullptr;  // the last one worked, until it has gone
};
WindowWorker* g_worker = nullptr;

void CALLBACK work_active_window(HWND, UINT, UINT_PTR, DWORD) {
    WindowWorker& worker = *g_worker;
    HWND active = GetActiveWindow();
    if (worker.next >= worker.steps->size() || !active || !IsWindowVisible(active) ||
        !IsWindowEnabled(active))
        return;
    if (active == worker.worked) return;
    const std::wstring kind = class_of(active);
    FormWindow* form = worker.backend->window_of(active);
    if (kind != L"#32770" && !(form && form->form().Modal())) return;
    worker.worked = active;
    const UserStep& step = (*worker.steps)[worker.next++];
    if (step.kind == UserStep::DropAndClose) {
        worker.shown.push_back(
            {wide_to_utf8(window_text(active)), kind == L"#32770" ? box_text(active) : ""});
        // Posted before the close: the drop reaches the main window while this one is up.
        drop_files(hwnd_of(*Application.MainForm()), {utf8_to_wide(step.text)});
        PostMessageW(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    if (kind == L"#32770" && GetDlgItem(active, 0x47C)) {  // the file dialog's name box
        SetDlgItemTextW(active, 0x47C, utf8_to_wide(step.text).c_str());
        PostMessageW(GetDlgItem(active, IDOK), BM_CLICK, 0, 0);
    } else if (HWND name = folder_name_box(active); kind == L"#32770" && name) {
        if (step.kind != UserStep::ChooseFolder) {
            PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        SetWindowTextW(name, utf8_to_wide(step.text).c_str());
        PostMessageW(GetDlgItem(active, IDOK), BM_CLICK, 0, 0);
    } else if (kind == L"#32770") {
        worker.shown.push_back({wide_to_utf8(window_text(active)), box_text(active)});
        // The program told to quit while the box is up: its loop ends on the quit message.
        if (step.kind == UserStep::Unanswered) return PostQuitMessage(0);
        PostMessageW(GetDlgItem(active, step.answer), BM_CLICK, 0, 0);
    } else {
        worker.shown.push_back({wide_to_utf8(window_text(active)), ""});
        type_text(GetFocus(), utf8_to_wide(step.text));
        // A native button clicked as the system clicks it; a drawn one by the pointer.
        if (TControl* button = form->form().FindControl(step.button)) {
            if (HWND child = form->child_of(*button)) {
                PostMessageW(child, BM_CLICK, 0, 0);
            } else {
                const LPARAM at =
                    MAKELPARAM(button->Left + button->Width / 2, button->Top + button->Height / 2);
                PostMessageW(form->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
                PostMessageW(form->hwnd(), WM_LBUTTONUP, 0, at);
            }
        }
    }
}

std::string reader_role(LONG role) {
    switch (role) {
        case ROLE_SYSTEM_CLIENT:
            return "window";
        case ROLE_SYSTEM_DIALOG:
            return "dialog";
        case ROLE_SYSTEM_PUSHBUTTON:
            return "button";
        case ROLE_SYSTEM_STATICTEXT:
            return "label";
        case ROLE_SYSTEM_TEXT:
            return "edit";
        case ROLE_SYSTEM_LIST:
            return "list";
        case ROLE_SYSTEM_LISTITEM:
            return "list row";
        case ROLE_SYSTEM_SCROLLBAR:
            return "scroll bar";
        case ROLE_SYSTEM_PROGRESSBAR:
            return "progress bar";
        case ROLE_SYSTEM_GRAPHIC:
            return "picture";
        default:
            return "other";
    }
}

std::string text_of(BSTR text) {
    std::string utf8 = text ? wide_to_utf8(text) : std::string();
    SysFreeString(text);
    return utf8;
}

ReaderItem read_element(IAccessible* object, LONG id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    BSTR name = nullptr, action = nullptr;
    VARIANT role;
    VariantInit(&role);
    object->get_accName(child, &name);
    object->get_accDefaultAction(child, &action);
    object->get_accRole(child, &role);
    return {reader_role(role.vt == VT_I4 ? role.lVal : 0), text_of(name), text_of(action)};
}

// The object's children, each list's rows after it (depth 1: the client's children, 2: rows).
void read_children(IAccessible* object, int depth, std::vector<ReaderItem>& items) {
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return;
    for (long i = 0; i < got; ++i) {
        VARIANT& c = children[std::size_t(i)];
        if (c.vt == VT_I4) {
            items.push_back(read_element(object, c.lVal));
        } else if (c.vt == VT_DISPATCH && c.pdispVal) {
            IAccessible* sub = nullptr;
            if (SUCCEEDED(
                    c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&sub)))) {
                items.push_back(read_element(sub, CHILDID_SELF));
                if (depth < 2) read_children(sub, depth + 1, items);
                sub->Release();
            }
            c.pdispVal->Release();
        }
    }
}

class Win32Driver final : public Driver {
  public:
    std::string unavailable() const override {
        return have_display() ? "" : "no display (DISPLAY is not set)";
    }
    Backend& backend() override {
        if (!backend_) backend_ = std::make_unique<Win32Backend>();
        return *backend_;
    }
    std::vector<ReaderItem> read_by_reader(TForm& form) override {
        std::vector<ReaderItem> items;
        IAccessible* client = nullptr;
        if (FAILED(AccessibleObjectFromWindow(hwnd_of(form), DWORD(OBJID_CLIENT), IID_IAccessible,
                                              reinterpret_cast<void**>(&client))))
            return items;
        read_children(client, 1, items);
        client->Release();
        return items;
    }
    std::string missing_glyphs(const TFont& font, const std::string& utf8) override {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, static_cast<Win32Backend&>(backend()).font(font));
        const std::wstring text = utf8_to_wide(utf8);
        std::vector<WORD> glyphs(text.size());
        GetGlyphIndicesW(dc, text.c_str(), int(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS);
        SelectObject(dc, old);
        DeleteDC(dc);
        std::string missing;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (glyphs[i] == 0xFFFF) missing += wide_to_utf8(text.substr(i, 1));
        return missing;
    }
    void settle() override { pump(); }
    void show(TForm& form) override {
        form.Show();
        pump();
    }
    void move_to(TForm& form, int x, int y) override {
        SendMessageW(hwnd_of(form), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }
    void leave(TForm& form) override { SendMessageW(hwnd_of(form), WM_MOUSELEAVE, 0, 0); }
    void press(TForm& form, int x, int y, TShiftState shift) override {
        SendMessageW(hwnd_of(form), WM_LBUTTONDOWN, MK_LBUTTON | keys(shift), MAKELPARAM(x, y));
    }
    void release(TForm& form, int x, int y, TShiftState shift) override {
        SendMessageW(hwnd_of(form), WM_LBUTTONUP, keys(shift), MAKELPARAM(x, y));
    }
    void double_click(TForm& form, int x, int y) override {
        // The system's order: down, up, the double click's down, up.
        HWND hwnd = hwnd_of(form);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void wheel(TForm& form, int x, int y, int notches) override {
        // To the window with the focus, at the pointer's place on the screen.
        POINT at{x, y};
        ClientToScreen(hwnd_of(form), &at);
        SendMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA),
                     MAKELPARAM(at.x, at.y));
        pump();
    }
    void key(TForm&, Key key) override {
        WPARAM vk = VK_TAB;
        switch (key) {
            case Key::Tab:
                break;
            case Key::BackTab:
                // Shift held in the keyboard's state, as the user holds it.
                return with_shift([] { press_key(GetFocus(), VK_TAB); });
            case Key::Enter:
                vk = VK_RETURN;
                break;
            case Key::Escape:
                vk = VK_ESCAPE;
                break;
            case Key::Down:
                vk = VK_DOWN;
                break;
            case Key::PageDown:
                vk = VK_NEXT;
                break;
            case Key::Home:
                vk = VK_HOME;
                break;
            case Key::End:
                vk = VK_END;
                break;
            case Key::F2:
                vk = VK_F2;
                break;
            case Key::F5:
                vk = VK_F5;
                break;
            case Key::Up:
                vk = VK_UP;
                break;
            case Key::F3:
                vk = VK_F3;
                break;
            case Key::Menu:
                vk = VK_APPS;
                break;
            case Key::ShiftF10:
                // A system key: F10 opens a window's menu bar.
                return with_shift([] {
                    PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_F10, 1);
                    PostMessageW(GetFocus(), WM_SYSKEYUP, VK_F10, LPARAM(0xC0000001));
                });
        }
        press_key(GetFocus(), vk);
        pump();
    }
    std::string focus(TForm& form) override {
        HWND focus = GetFocus();
        // The form's own window holds the focus for a drawn control.
        if (focus && focus == hwnd_of(form))
            return form.FocusedControl() ? form.FocusedControl()->Name() : "";
        for (TControl* c : form.Controls())
            if (focus && child_of(*c) == focus) return c->Name();
        return "";
    }
    void type(EditKind& edit, const std::string& text) override {
        type_text(child_of(edit), utf8_to_wide(text));
        pump();
    }
    Grab grab(TForm& form) override {
        ClientPicture p = paint_client(hwnd_of(form));
        return {p.width, p.height, std::move(p.pixels)};
    }
    std::uint32_t rgb(TColor color) override { return rgb_of(color_ref(color)); }
    void while_modal(const std::function<void()>& action) override {
        SetCursorPos(0, 0);  // the user's pointer is on the window that comes up, not here
        HWND main = hwnd_of(*Application.MainForm());
        run_with_script(action, [main] {
            HWND shown = wait_for_window([main](HWND h) {
                DWORD pid = 0;
                GetWindowThreadProcessId(h, &pid);
                const std::wstring kind = class_of(h);
                return pid == GetCurrentProcessId() && h != main && IsWindowVisible(h) &&
                       IsWindowEnabled(h) && (kind == L"#32770" || kind == L"DuduzivForm");
            });
            if (shown) PostMessageW(shown, WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        pump();
    }
    std::vector<Shown> close_windows(int count, const std::function<void()>& action) override {
        WindowCloser closer{backend_.get(), hwnd_of(*Application.MainForm()), count, {}, nullptr};
        g_closer = &closer;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, close_active_window);
        action();
        KillTimer(nullptr, timer);
        g_closer = nullptr;
        pump();
        return closer.shown;
    }
    std::vector<std::string> work_menu(const std::vector<Key>& keys,
                                       const std::function<void()>& action) override {
        MenuWorker worker{keys, {}, false};
        g_menu_worker = &worker;
        // A thread timer: the menu's own loop dispatches it.
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, work_popup_menu);
        action();
        KillTimer(nullptr, timer);
        g_menu_worker = nullptr;
        return worker.shown;
    }
    std::vector<Shown> work_windows(const std::vector<UserStep>& steps,
                                    const std::function<void()>& action) override {
        WindowWorker worker{backend_.get(), &steps, 0, {}, nullptr};
        g_worker = &worker;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, work_active_window);
        action();
        KillTimer(nullptr, timer);
        g_worker = nullptr;
        pump();
        return worker.shown;
    }
    TRect outer(TForm& form) override {
        RECT r;
        GetWindowRect(hwnd_of(form), &r);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    TSize desktop() override {
        return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    void resize(TForm& form, int width, int height) override {
        // The outer size that holds such a client area, as the frame's drag gives it.
        HWND hwnd = hwnd_of(form);
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, DWORD(GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
                           DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)));
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pump();
    }
    TFrameButtons frame_buttons(TForm& form) override {
        const LONG style = GetWindowLongW(hwnd_of(form), GWL_STYLE);
        return {(style & WS_SYSMENU) != 0, (style & WS_MINIMIZEBOX) != 0,
                (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0};
    }
    int edit_limit(EditKind& edit) override {
        return int(SendMessageW(child_of(edit), EM_GETLIMITTEXT, 0, 0));
    }
    BoxSeen message_box(unsigned flags) override {
        BoxProbe probe;
        g_probe = &probe;
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, probe_box);
        probe.seen.answer = Application.ShowMessageBox("Проба", "Правила", flags);
        KillTimer(nullptr, timer);
        g_probe = nullptr;
        pump();
        probe.seen.escape_answer = probe.step == 1 ? probe.seen.answer : 0;
        return probe.seen;
    }
    int child_font_height(TControl& control) override {
        auto font = reinterpret_cast<HFONT>(SendMessageW(child_of(control), WM_GETFONT, 0, 0));
        LOGFONTW info{};
        GetObjectW(font, sizeof info, &info);
        return std::abs(info.lfHeight);
    }
    // The text of the form's tooltip window while it is shown.
    std::string tooltip(TForm& form) override {
        HWND owner = hwnd_of(form);
        HWND tip = wait_for_window([owner](HWND h) {
            return class_of(h) == TOOLTIPS_CLASSW && GetWindow(h, GW_OWNER) == owner;
        });
        if (!tip || !IsWindowVisible(tip)) return "";
        wchar_t text[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = owner;
        tool.lpszText = text;
        SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return wide_to_utf8(text);
    }
    void wait(int ms) override {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < DWORD(ms)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            pump();
        }
    }

    void switch_away_and_back(TForm& form) override {
        HWND other =
            CreateWindowExW(0, L"STATIC", L"Другая программа", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                            0, 120, 60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(other);
        SetActiveWindow(other);
        pump();
        SetForegroundWindow(hwnd_of(form));
        SetActiveWindow(hwnd_of(form));
        pump();
        DestroyWindow(other);
        pump();
    }

    bool drop(TForm& form, const std::vector<std::string>& paths) override {
        std::vector<std::wstring> wide;
        for (const std::string& path : paths) wide.push_back(utf8_to_wide(path));
        HWND hwnd = hwnd_of(form);
        const bool accepts = GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES;
        drop_files(hwnd, wide);
        pump();
        return accepts;
    }

  private:
    static WPARAM keys(TShiftState shift) {
        return (shift.shift ? MK_SHIFT : 0) | (shift.ctrl ? MK_CONTROL : 0);
    }
    void with_shift(const std::function<void()>& press) {
        BYTE state[256];
        GetKeyboardState(state);
        const BYTE before = state[VK_SHIFT];
        state[VK_SHIFT] = 0x80;
        SetKeyboardState(state);
        press();
        pump();
        state[VK_SHIFT] = before;
        SetKeyboardState(state);
    }
    void pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            if (backend_) backend_->dispatch(msg);
        }
    }
    std::unique_ptr<Win32Backend> backend_;
};

}  // namespace

std::unique_ptr<Driver> make_driver() {
    return std::make_unique<Win32Driver>();
}

}  // namespace duduziv::test
