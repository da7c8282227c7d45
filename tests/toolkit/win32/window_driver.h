// Driving real windows from a second thread while the test's own thread runs the toolkit:
// finding windows, clicking, typing, answering the system's boxes, and screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/display.h"
#include "toolkit/forms.h"

#include <windows.h>

namespace duduziv::test {

// Runs ui() on this thread (it shows forms and runs their loops) while script() runs on a
// second thread; returns when both have finished. The script works through window messages.
void run_with_script(const std::function<void()>& ui, const std::function<void()>& script);

// Waits for a window matching the test, polling; null when none came in a generous while.
HWND wait_for_window(const std::function<bool(HWND)>& matches);
// A visible top-level window of the process with this class and caption.
HWND wait_for_top_level(DWORD process_id, const wchar_t* class_name, const std::wstring& caption);
// A visible dialog box (class #32770) of the process, whatever its caption.
HWND wait_for_dialog(DWORD process_id);
// Waits until the condition holds (checked by polling); false when it never did.
bool wait_until(const std::function<bool()>& condition);

std::wstring window_text(HWND hwnd);
std::wstring class_of(HWND hwnd);

// A click of the left mouse button at a point of the window's client area, as posted input.
void click_at(HWND hwnd, int x, int y);
// Characters typed into a window, as the keyboard's WM_CHAR messages.
void type_text(HWND hwnd, const std::wstring& text);
// Characters typed on the keyboard, as the system's input (SendInput): they go where the
// keyboard focus is, in whichever program's window is in the foreground.
void send_keys(const std::wstring& text);
// A key pressed and released (WM_KEYDOWN/WM_KEYUP) on the window with the focus.
void press_key(HWND hwnd, WPARAM key);
// Files dropped on the window as the shell drops them: a WM_DROPFILES posted with an HDROP
// (a DROPFILES block of wide paths made with GlobalAlloc), which the window releases.
void drop_files(HWND hwnd, const std::vector<std::wstring>& paths);
// The window holding the keyboard focus in the thread that owns hwnd.
HWND focus_of(HWND hwnd);

// Saves a picture of the window as it stands on the screen, as a 24-bit BMP file.
void save_screenshot(HWND hwnd, const std::string& path);
// A picture of the window's client area as the window paints it (WM_PRINTCLIENT), as pixels
// 0x00RRGGBB, rows top-down.
struct ClientPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};
ClientPicture paint_client(HWND hwnd);
// The window's client area as it stands on the screen now (for another process's window, which
// WM_PRINTCLIENT cannot reach).
ClientPicture screen_client(HWND hwnd);
std::uint32_t rgb_of(COLORREF c);

// The folder under the build folder where the screenshots are kept.
std::string screenshot_path(const std::string& name);

// A Windows path for a path that CMake gave in the build machine's form.
std::wstring windows_path(const std::string& build_path);

}  // namespace duduziv::test
