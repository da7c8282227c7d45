// The character of a Windows-1251 byte, from the system's code page 1251.
#include <windows.h>

namespace duduziv {

char32_t native_cp1251_char(unsigned char byte) {
    char in = static_cast<char>(byte);
    wchar_t out = 0;
    if (MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) != 1) return 0;
    return char32_t(out);
}

}  // namespace duduziv
