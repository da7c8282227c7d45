// The application's own window: never seen itself, it carries the program's taskbar entry
// (the title and the icon), owns every form window and hands the activation to the forms.
#pragma once

#include <string>
#include <vector>

#include "toolkit/types.h"

#include <windows.h>

namespace duduziv {

class Win32Backend;

class ApplicationWindow {
  public:
    ApplicationWindow(Win32Backend& backend, const std::string& title, HICON icon);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    void set_title(const std::string& title);

  private:
    template <typename Window>
    friend LRESULT CALLBACK object_window_proc(HWND, UINT, WPARAM, LPARAM);
    void attached(HWND hwnd) { hwnd_ = hwnd; }
    void detached();
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

    void close_main_form();
    // Activates the form that holds or last held the focus (or the system box over it).
    void activate_form();
    void minimize();
    void restore();

    Win32Backend& backend_;
    HWND hwnd_ = nullptr;
    std::vector<HWND> hidden_;  // the form windows that minimising hid
};

}  // namespace duduziv
