// Windows-1251 (Cyrillic) text to and from UTF-8, for display and typing only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace duduziv {

// Each of these throws CodePageUnavailable (runtime/cp1251_native.h) when the system cannot
// convert Windows-1251 at all.

// Every byte has a character: 0x98, unassigned in the code page, becomes U+0098 and back.
std::string cp1251_to_utf8(std::string_view bytes);

// The Windows-1251 bytes of a UTF-8 text, or nothing when a character has no Windows-1251
// form (or the text is not valid UTF-8).
std::optional<std::string> utf8_to_cp1251(std::string_view utf8);

// The same, with each character that has no Windows-1251 form turned into "?".
std::string utf8_to_cp1251_lossy(std::string_view utf8);

}  // namespace duduziv
