// The window program's standard streams on Windows: a GUI program has them only when they are
// redirected; started from a console, it writes to that console.
#include <windows.h>

#include "app/window_options.h"
#include "runtime/utf16.h"

namespace duduziv {

namespace {

// A handle that this program opened, closed at the end of its scope.
struct OwnedHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    OwnedHandle() = default;
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

}  // namespace

void write_standard(bool error, std::string_view text) {
    HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    OwnedHandle console;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        // Once attached (by an earlier call too), the console of the one that started it.
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
        console.handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        if (console.handle == INVALID_HANDLE_VALUE) return;
        handle = console.handle;
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = utf8_to_wide(text);
        WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr);
    }
}

}  // namespace duduziv
