// The characters of a code page's bytes, from the system's code page tables.
#include <windows.h>

#include <string>

#include "runtime/cp1251_native.h"

namespace duduziv {

std::array<char32_t, 256> native_code_page_chars(unsigned code_page) {
    if (!IsValidCodePage(code_page))
        throw CodePageUnavailable("the system has no code page " + std::to_string(code_page));
    std::array<char32_t, 256> chars{};
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        wchar_t out = 0;
        if (MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) == 1)
            chars[b] = char32_t(out);
    }
    return chars;
}

}  // namespace duduziv
