// The Win32 backend: the message loop, message boxes, the open-file dialog, the program's
// path, fonts and icon.
#include "toolkit/win32/win32_backend.h"
#include "toolkit/scaling.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "runtime/utf16.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/dialog_texts.h"
#include "toolkit/message_box_rules.h"
#include "toolkit/win32/application_window.h"
#include "toolkit/win32/com_scope.h"
#include "toolkit/win32/file_manager.h"
#include "toolkit/win32/form_painter.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/popup_menu.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shobjidl.h>

namespace duduziv {

namespace {

Win32Backend* g_timer_owner = nullptr;  // the backend whose thread timers are running

// Disables the program's windows other than the owner of a system box (which the system
// disables itself) while the box is up.
class OtherWindowsDisabled {
  public:
    OtherWindowsDisabled(const Win32Backend& backend, HWND owner)
        : disabled_(backend.disable_windows_except(owner)) {}
    ~OtherWindowsDisabled() { Win32Backend::enable_windows(disabled_); }
    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

  private:
    std::vector<HWND> disabled_;
};

// Keeps the toolkit's rules on the system's box while it is up (Wine's box, for one, answers
// Escape with IDCANCEL whatever its buttons): its default button, and Escape and the close box
// giving the rules' answer or doing nothing. The box is caught as it is activated.
class RuledBox {
  public:
    explicit RuledBox(const MessageBoxRules& rules) : rules_(rules), outer_(current_) {
        current_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, &RuledBox::hook, nullptr, GetCurrentThreadId());
    }
    ~RuledBox() {
        if (hook_) UnhookWindowsHookEx(hook_);
        current_ = outer_;
    }
    RuledBox(const RuledBox&) = delete;
    RuledBox& operator=(const RuledBox&) = delete;

  private:
    static LRESULT CALLBACK hook(int code, WPARAM wp, LPARAM lp) {
        RuledBox* self = current_;
        if (code == HCBT_ACTIVATE && self && !self->box_) {
            HWND box = reinterpret_cast<HWND>(wp);
            wchar_t name[16] = {};
            GetClassNameW(box, name, 16);
            if (std::wstring(name) == L"#32770") self->take(box);
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    void take(HWND box) {
        box_ = box;
        proc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RuledBox::box_proc)));
        SendMessageW(box, DM_SETDEFID, WPARAM(rules_.default_answer), 0);
        if (!rules_.escape_answer)
            EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    static LRESULT CALLBACK box_proc(HWND box, UINT msg, WPARAM wp, LPARAM lp) {
        RuledBox* self = current_;
        while (self && self->box_ != box) self = self->outer_;
        if (!self) return DefDlgProcW(box, msg, wp, lp);
        // Escape and the close box come as IDCANCEL, which no button of these boxes sends.
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
            if (self->rules_.escape_answer) {
                self->answered_ = self->rules_.escape_answer;
                EndDialog(box, self->rules_.escape_answer);
            }
            return 0;
        }
        if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) self->answered_ = LOWORD(wp);
        return CallWindowProcW(self->proc_, box, msg, wp, lp);
    }

  public:
    // The button the box ended with; 0 when it ended without one (Wine's box gives its
    // default button's answer when the program's quit message ends its loop).
    int answer(int returned) const { return answered_ == returned ? returned : 0; }

  private:
    const MessageBoxRules& rules_;
    RuledBox* outer_;
    HHOOK hook_ = nullptr;
    HWND box_ = nullptr;
    WNDPROC proc_ = nullptr;
    int answered_ = 0;
    static inline RuledBox* current_ = nullptr;
};

}  // namespace

Win32Backend::Win32Backend() {
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    // COM for the thread: the screen readers' objects are handed out through it.
    com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    icon_ = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
}

Win32Backend::~Win32Backend() {
    for (const auto& [id, call] : timers_) KillTimer(nullptr, id);
    if (next_turn_) KillTimer(nullptr, next_turn_);
    if (g_timer_owner == this) g_timer_owner = nullptr;
    application_window_.reset();
    for (auto& [key, font] : fonts_) DeleteObject(font);
    if (com_) CoUninitialize();
}

HWND Win32Backend::application_window() {
    if (!application_window_)
        application_window_ = std::make_unique<ApplicationWindow>(*this, Application.Title, icon_);
    else
        application_window_->set_title(Application.Title);
    return application_window_->hwnd();
}

std::vector<HWND> Win32Backend::disable_windows_except(HWND keep) const {
    std::vector<HWND> disabled;
    auto disable = [&](HWND h) {
        if (h && h != keep && IsWindowEnabled(h)) {
            EnableWindow(h, FALSE);
            disabled.push_back(h);
        }
    };
    if (application_window_) disable(application_window_->hwnd());
    for (FormWindow* w : windows_) disable(w->hwnd());
    return disabled;
}

void Win32Backend::enable_windows(const std::vector<HWND>& windows) {
    for (HWND h : windows)
        if (IsWindow(h)) EnableWindow(h, TRUE);
}

std::string Win32Backend::program_path() const {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return wide_to_utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

std::unique_ptr<NativeWindow> Win32Backend::create_window(TForm& form) {
    return std::make_unique<FormWindow>(*this, form);
}

TextMetrics Win32Backend::measure_text(const TFont& font, const std::string& utf8) {
    return text_size(this->font(font), utf8);
}

void Win32Backend::dispatch(MSG& msg) {
    // Tab, Enter, Escape, F2, F3 and F5 in a native child are its form's; the child has the
    // others.
    if (msg.message == WM_KEYDOWN) {
        HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        FormWindow* window = root && root != msg.hwnd ? window_of(root) : nullptr;
        if (window && window->child_key(msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

TSize Win32Backend::largest_client(const TForm& form) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const TSize frame = frame_size(form);
    // In the form's layout pixels, as every size the core works with.
    return scale_of(form).layout(
        TSize{area.right - area.left - frame.width, area.bottom - area.top - frame.height});
}

int Win32Backend::wheel_scroll_lines() const {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // A notch set to scroll a page (WHEEL_PAGESCROLL) counts as many lines.
    return int(std::min<UINT>(lines, 100));
}

void Win32Backend::run() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) dispatch(msg);
}

void Win32Backend::quit() {
    PostQuitMessage(0);
}

HWND Win32Backend::owner_window() const {
    HWND active = GetActiveWindow();
    if (active && window_of(active)) return active;
    if (TForm* focused = Application.FocusedForm())
        if (auto* w = dynamic_cast<FormWindow*>(focused->Native()))
            if (w->hwnd() && IsWindowVisible(w->hwnd())) return w->hwnd();
    return nullptr;
}

int Win32Backend::message_box(const std::string& text, const std::string& caption, unsigned flags) {
    // The system's box is given the buttons and the icon; RuledBox keeps the rest.
    const MessageBoxRules rules = message_box_rules(flags);
    const unsigned style = (rules.buttons.size() == 2 ? MB_YESNO : MB_OK) | MB_DEFBUTTON1 |
                           (rules.stop_icon ? MB_ICONSTOP : 0u);
    HWND owner = owner_window();
    OtherWindowsDisabled others(*this, owner);
    RuledBox ruled(rules);
    return ruled.answer(MessageBoxW(owner, utf8_to_wide(text).c_str(),
                                    utf8_to_wide(caption).c_str(),
                                    style | (owner ? 0u : unsigned(MB_TASKMODAL))));
}

bool Win32Backend::open_file(TOpenDialog& dialog) {
    // The entries become the system's list of zero-terminated strings.
    std::wstring filter;
    for (const FilterEntry& entry : parse_filter(dialog.Filter)) {
        std::string patterns;
        for (const std::string& pattern : entry.patterns)
            patterns += (patterns.empty() ? "" : ";") + pattern;
        filter += utf8_to_wide(entry.description) + L'\0' + utf8_to_wide(patterns) + L'\0';
    }
    filter += L'\0';
    std::vector<wchar_t> file(32768, L'\0');
    const std::wstring previous = utf8_to_wide(dialog.FileName);
    std::copy_n(previous.begin(), std::min(previous.size(), file.size() - 1), file.begin());
    const std::wstring title = utf8_to_wide(dialog.Title);
    const std::wstring initial_dir = utf8_to_wide(dialog.InitialDir);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_window();
    ofn.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrInitialDir = initial_dir.empty() ? nullptr : initial_dir.c_str();
    // The folder chosen is not made the program's current one: a process's current folder
    // cannot be removed or renamed while it runs, and the saves' folder is the player's.
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | (dialog.HideReadOnly ? OFN_HIDEREADONLY : 0) |
                (dialog.EnableSizing ? OFN_ENABLESIZING : 0);
    OtherWindowsDisabled others(*this, ofn.hwndOwner);
    if (!GetOpenFileNameW(&ofn)) return false;
    dialog.FileName = wide_to_utf8(file.data());
    return true;
}

int Win32Backend::popup_menu(TForm& form, const TPopupMenu& menu, TPoint at) {
    FormWindow* window = dynamic_cast<FormWindow*>(form.Native());
    if (!window || !window->hwnd()) return -1;
    return track_popup_menu(window->hwnd(), menu, at);
}

bool Win32Backend::show_in_folder(const std::string& path) {
    return open_folder_and_select(path);
}

namespace {

BOOL CALLBACK add_work_area(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcWork;
        reinterpret_cast<std::vector<TRect>*>(areas)->push_back(
            {r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    return TRUE;
}

}  // namespace

std::vector<TRect> Win32Backend::work_areas() {
    std::vector<TRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, add_work_area, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

bool Win32Backend::choose_folder(TFolderDialog& dialog) {
    // The system's item dialog, made to pick folders; COM for this thread while it is up.
    const ComScope com;
    IFileOpenDialog* picker = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IFileOpenDialog, reinterpret_cast<void**>(&picker))))
        throw std::runtime_error("cannot open the folder dialog");
    struct Release {
        IUnknown* object;
        ~Release() { object->Release(); }
    } release_picker{picker};
    FILEOPENDIALOGOPTIONS options = 0;
    picker->GetOptions(&options);
    picker->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                       FOS_NOCHANGEDIR);
    if (!dialog.Title.empty()) picker->SetTitle(utf8_to_wide(dialog.Title).c_str());
    if (!dialog.Directory.empty()) {
        IShellItem* start = nullptr;
        if (SUCCEEDED(SHCreateItemFromParsingName(utf8_to_wide(dialog.Directory).c_str(), nullptr,
                                                  IID_IShellItem,
                                                  reinterpret_cast<void**>(&start)))) {
            picker->SetFolder(start);
            start->Release();
        }
    }
    HWND owner = owner_window();
    OtherWindowsDisabled others(*this, owner);
    if (FAILED(picker->Show(owner))) return false;
    IShellItem* chosen = nullptr;
    if (FAILED(picker->GetResult(&chosen))) return false;
    Release release_chosen{chosen};
    wchar_t* path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return false;
    dialog.Directory = wide_to_utf8(path);
    CoTaskMemFree(path);
    return true;
}

int Win32Backend::start_timer(int ms, std::function<void()> call) {
    g_timer_owner = this;
    if (ms <= 0 && turns_ > 0) {
        const int id = next_ready_id_;
        next_ready_id_ = next_ready_id_ == INT_MIN ? -1 : next_ready_id_ - 1;
        ready_.emplace_back(id, std::move(call));
        // Where the turn is held up (a modal loop in a call), the next turn starts anyway.
        if (!next_turn_) next_turn_ = SetTimer(nullptr, 0, 0, &Win32Backend::timer_fired);
        return id;
    }
    const UINT_PTR id = SetTimer(nullptr, 0, UINT(std::max(ms, 0)), &Win32Backend::timer_fired);
    if (!id) throw std::runtime_error("cannot start a timer");
    timers_[id] = std::move(call);
    return int(id);
}

void Win32Backend::cancel_timer(int id) {
    if (id < 0) {
        std::erase_if(ready_, [id](const auto& ready) { return ready.first == id; });
        return;
    }
    KillTimer(nullptr, UINT_PTR(id));
    timers_.erase(UINT_PTR(id));
}

void CALLBACK Win32Backend::timer_fired(HWND, UINT, UINT_PTR id, DWORD) {
    // Once only; the call may start another.
    KillTimer(nullptr, id);
    Win32Backend* self = g_timer_owner;
    if (!self) return;
    if (id == self->next_turn_) {
        self->next_turn_ = 0;
        self->run_turn();
        return;
    }
    auto found = self->timers_.find(id);
    if (found == self->timers_.end()) return;
    std::function<void()> call = std::move(found->second);
    self->timers_.erase(found);
    self->ready_.emplace_front(0, std::move(call));
    self->run_turn();
}

void Win32Backend::run_turn() {
    constexpr DWORD kTurn = 50;  // ms; then the loop looks at its messages again
    const DWORD begun = GetTickCount();
    ++turns_;
    bool first = true;
    while (!ready_.empty()) {
        // A click on Stop, a key, the painting of what the last call changed come first.
        if (!first &&
            (HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0 || GetTickCount() - begun >= kTurn))
            break;
        first = false;
        std::function<void()> call = std::move(ready_.front().second);
        ready_.pop_front();
        Application.Guard(call);
    }
    --turns_;
    // What is left runs in a next turn, once the messages that wait have been handled (a
    // timer's message comes after them), in a modal loop that a call runs too.
    if (!ready_.empty() && !next_turn_)
        next_turn_ = SetTimer(nullptr, 0, 0, &Win32Backend::timer_fired);
}

HFONT Win32Backend::font(const TFont& font) {
    const auto key = std::make_pair(utf8_to_wide(font.Name), font.Height);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A negative height asks for that character height, without the internal leading.
    HFONT made = CreateFontW(-font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, key.first.c_str());
    if (!made) made = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts_.emplace(key, made);
    return made;
}

void Win32Backend::remove_window(FormWindow& window) {
    std::erase(windows_, &window);
}

FormWindow* Win32Backend::window_of(HWND hwnd) const {
    for (FormWindow* w : windows_)
        if (w->hwnd() == hwnd) return w;
    return nullptr;
}

}  // namespace duduziv
