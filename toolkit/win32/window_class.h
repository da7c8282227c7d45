// What the program's two kinds of window share: their class, the object behind each window,
// and the guard that keeps errors out of the system's code.
#pragma once

#include <windows.h>

#include <exception>
#include <stdexcept>

#include "toolkit/application.h"

namespace duduziv {

// Registers the window class once; later calls find it there.
inline void register_window_class(const wchar_t* name, WNDPROC proc, UINT style = 0) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register a window class");
}

// The object behind a window: handed to CreateWindowExW as its last argument, kept from the
// window's first message on.
template <typename Window>
Window* window_object(HWND hwnd, UINT msg, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        return self;
    }
    return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Nothing may leave a window procedure into the system's code: the application's one guard
// shows it, and the message counts as handled.
template <typename Handler>
LRESULT guarded_call(Handler&& handler) noexcept {
    LRESULT result = 0;
    Application.Guard([&] { result = handler(); });
    return result;
}

// The window procedure of a class whose every window has an object: the object takes its
// window with the first message (attached), lets it go with the last (detached, after which
// the window reaches it no more), and handles every message between under the guard.
template <typename Window>
LRESULT CALLBACK object_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = window_object<Window>(hwnd, msg, lp);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCCREATE) self->attached(hwnd);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->detached();
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return guarded_call([&] { return self->handle(msg, wp, lp); });
}

}  // namespace duduziv
