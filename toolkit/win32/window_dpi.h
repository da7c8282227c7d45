// A window's resolution and the frame it takes at another, through the calls of the systems
// that have them, looked up as the program runs: it runs on Windows 7 too, which has neither.
#pragma once

#include <optional>

#include <windows.h>

namespace duduziv {

// The pixels per inch the window is shown at: its monitor's where the system tells each
// window's (Windows 10), else the screen's, which is the whole system's.
int window_dpi(HWND hwnd);

// The outer size of a window of these styles whose client area is `client` at `dpi`, its
// frame in that resolution's metrics; nothing where the system has no call that tells them.
std::optional<SIZE> outer_size_at_dpi(SIZE client, DWORD style, DWORD ex_style, UINT dpi);

}  // namespace duduziv
