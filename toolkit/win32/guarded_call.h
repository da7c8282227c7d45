// Running a window's message handler so that no error escapes into the system's code.
#pragma once

#include <windows.h>

#include <exception>

#include "toolkit/application.h"

namespace duduziv {

// The handlers of controls show their own errors already (Application.Dispatch); what arrives
// here is the window's own trouble, shown the same way, and the message counts as handled.
template <typename Handler>
LRESULT guarded_call(Handler&& handler) noexcept {
    try {
        return handler();
    } catch (const std::exception& error) {
        try {
            Application.ShowException(error);
        } catch (...) {
        }
    } catch (...) {
    }
    return 0;
}

}  // namespace duduziv
