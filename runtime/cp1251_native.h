// The characters of a single-byte code page, from the platform's converter.
#pragma once

#include <array>
#include <stdexcept>

namespace duduziv {

// The converter for a code page could not be had at all: no text may then be converted,
// since guessing (Latin-1, say) would show and store the wrong letters.
class CodePageUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The character of each of the 256 bytes of `code_page` (1251: Windows-1251), 0 for a byte
// that the code page leaves unassigned. Throws CodePageUnavailable when the platform has no
// converter for it.
std::array<char32_t, 256> native_code_page_chars(unsigned code_page);

}  // namespace duduziv
