// The per-monitor resolution calls of user32, found by name where the system has them.
#include "toolkit/win32/window_dpi.h"

namespace duduziv {

namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// The function of user32 by its name; null on a system without it.
template <typename Call>
Call user32_call(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    // The cast through a plain function pointer keeps the compiler's cast warning quiet.
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

}  // namespace

int window_dpi(HWND hwnd) {
    static const auto for_window = user32_call<GetDpiForWindowCall>("GetDpiForWindow");
    if (for_window && hwnd)
        if (const UINT dpi = for_window(hwnd)) return int(dpi);
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

std::optional<SIZE> outer_size_at_dpi(SIZE client, DWORD style, DWORD ex_style, UINT dpi) {
    static const auto adjust =
        user32_call<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
    if (!adjust) return std::nullopt;
    RECT r{0, 0, client.cx, client.cy};
    if (!adjust(&r, style, FALSE, ex_style, dpi)) return std::nullopt;
    return SIZE{r.right - r.left, r.bottom - r.top};
}

}  // namespace duduziv
