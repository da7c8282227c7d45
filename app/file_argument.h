// The save named on the window program's command line.
#pragma once

#include <optional>
#include <string>

namespace duduziv {

// The argument at `index` (the first after the program's own name by default), made absolute
// against the current folder (a later change of folder, as the open-file dialog makes, cannot
// move it), in UTF-8; nothing when there is none or it is empty.
#if defined(_WIN32)
std::optional<std::string> file_argument(int argc, const wchar_t* const* argv, int index = 1);
#else
std::optional<std::string> file_argument(int argc, const char* const* argv, int index = 1);
#endif

}  // namespace duduziv
