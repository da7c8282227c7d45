// The Win32 backend: message loop, message boxes, the open-file dialog, and the fonts and
// window list its form windows share.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/types.h"

#include <windows.h>

namespace duduziv {

class ApplicationWindow;
class FormWindow;

class Win32Backend final : public Backend {
  public:
    Win32Backend();
    ~Win32Backend() override;

    std::string program_path() const override;
    std::unique_ptr<NativeWindow> create_window(TForm& form) override;
    TextMetrics measure_text(const TFont& font, const std::string& utf8) override;
    void run() override;
    void quit() override;
    int message_box(const std::string& text, const std::string& caption, unsigned flags) override;
    bool open_file(TOpenDialog& dialog) override;
    bool choose_folder(TFolderDialog& dialog) override;
    int popup_menu(TForm& form, const TPopupMenu& menu, TPoint at) override;
    bool show_in_folder(const std::string& path) override;
    std::vector<TRect> work_areas() override;
    int wheel_scroll_lines() const override;
    TSize largest_client(const TForm& form) override;
    int start_timer(int ms, std::function<void()> call) override;
    void cancel_timer(int id) override;

    // Handles one message as the loops do: Tab, Enter and Escape in a form's native child go
    // to the form, everything else is dispatched.
    void dispatch(MSG& msg);

    // A font by name and character height in pixels, made once and kept while the backend
    // lives.
    HFONT font(const TFont& font);
    HICON program_icon() const { return icon_; }
    // The application's window, which owns every form window; made with the first of them.
    HWND application_window();

    // Disables the application's window and the form windows other than keep; returns the
    // windows it disabled, for enable_windows.
    std::vector<HWND> disable_windows_except(HWND keep) const;
    static void enable_windows(const std::vector<HWND>& windows);

    // The windows of the program's forms, in the order they were made.
    const std::vector<FormWindow*>& windows() const { return windows_; }
    void add_window(FormWindow& window) { windows_.push_back(&window); }
    void remove_window(FormWindow& window);
    FormWindow* window_of(HWND hwnd) const;
    // The window that a message box or the file dialog is owned by: the active one of ours,
    // else the application's focused form's.
    HWND owner_window() const;

  private:
    std::unique_ptr<ApplicationWindow> application_window_;
    std::vector<FormWindow*> windows_;
    std::map<std::pair<std::wstring, int>, HFONT> fonts_;
    static void CALLBACK timer_fired(HWND, UINT, UINT_PTR id, DWORD);
    std::map<UINT_PTR, std::function<void()>> timers_;  // the thread's timers, by their id
    // Calls started with no delay while a timer's call runs (a form's work done a step at a
    // time): they run one after another in that turn of the message loop, for as long as no
    // input or painting waits and a share of time lasts, rather than a timer's tick apart
    // (10 ms and more each). Their ids are negative; what a turn leaves waits for the next.
    void run_turn();
    std::deque<std::pair<int, std::function<void()>>> ready_;
    int next_ready_id_ = -1;
    int turns_ = 0;           // turns running (a modal loop in a call runs timers too)
    UINT_PTR next_turn_ = 0;  // the timer that starts the next turn, while one is set
    HICON icon_ = nullptr;
    bool com_ = false;  // COM begun here, ended with the backend
};

}  // namespace duduziv
