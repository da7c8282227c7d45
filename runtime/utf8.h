// The one UTF-8 reader and writer of the program: strict decoding of one character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace duduziv {

// The length of the well-formed UTF-8 sequence at `at` (1 to 4) with its character in `c`, or
// 0 when the byte there starts none: a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate or a value above U+10FFFF.
std::size_t utf8_sequence(std::string_view text, std::size_t at, char32_t& c);

// Appends the UTF-8 form of `c` (at most U+10FFFF).
void append_utf8(std::string& out, char32_t c);

}  // namespace duduziv
