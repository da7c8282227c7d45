// Text made safe for a terminal: a name or a path can hold any byte.
#pragma once

#include <string>
#include <string_view>

namespace duduziv::cli {

// `text` with its control characters (C0, DEL and C1; ESC, CR and LF among them) written as
// \u00XX, as the JSON output writes them, and each byte that starts no UTF-8 character as
// \xNN, so that a line of text output stays one line and cannot move the terminal's cursor.
std::string printable(std::string_view text);

}  // namespace duduziv::cli
