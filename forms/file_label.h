// The file label's text: the base name of the loaded save.
#pragma once

#include <string>

namespace duduziv {

// The part of a path after its last separator (a backslash on Windows, "/" elsewhere), cut
// to its first 32 characters.
std::string file_label(const std::string& path);

}  // namespace duduziv
