// Text made safe for a terminal: a name or a path can hold any byte.
#pragma once

#include <string>
#include <string_view>

namespace duduziv::cli {

// Whether a character is written escaped, in the text output and the JSON alike: the control
// characters (C0, DEL and C1; ESC, CR and LF among them) and Unicode's bidirectional controls,
// which would turn the rest of a line around on the screen.
bool is_escaped_character(char32_t c);

// `text` with each such character written as \uXXXX, as the JSON output writes it, and each
// byte that starts no UTF-8 character as \xNN, so that a line of text output stays one line,
// reads in its own order and cannot move the terminal's cursor.
std::string printable(std::string_view text);

// The escapes those use: \uXXXX for a character (of the Basic Multilingual Plane), and a
// byte's two lower-case hex digits.
void append_unicode_escape(std::string& out, char32_t c);
void append_hex_byte(std::string& out, unsigned char byte);

// `utf8` in double quotes, printable, with a quote or a backslash inside it escaped, so that
// the name ends where the closing quote stands: "Bo\"b".
std::string quoted(std::string_view utf8);

// A name read from a save (Windows-1251) or to be written into one, quoted.
std::string quoted_name(std::string_view cp1251);

}  // namespace duduziv::cli
