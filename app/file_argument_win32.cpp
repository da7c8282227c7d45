// The command line's file on Windows: the wide argument, made absolute, in UTF-8.
#include "app/file_argument.h"

#include <windows.h>

#include "runtime/utf16.h"

namespace duduziv {

std::optional<std::string> file_argument(int argc, const wchar_t* const* argv, int index) {
    if (index < 1 || argc <= index || !argv[index] || !*argv[index]) return std::nullopt;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFullPathNameW(argv[index], DWORD(full.size()), full.data(), nullptr);
        if (n == 0) return wide_to_utf8(argv[index]);
        if (n < full.size()) {
            full.resize(n);
            return wide_to_utf8(full);
        }
        full.resize(n);
    }
}

}  // namespace duduziv
