// The saved games directly in a folder: every entry named *.ess, in any case, but folders.
#pragma once

#include <string>
#include <vector>

namespace duduziv {

// Whether a file name ends in ".ess", in any case of its letters.
bool has_save_extension(const std::string& name);

// The paths of the entries of `folder` named *.ess that are not folders themselves, in byte
// order of their names. Throws IoError when the folder cannot be read.
std::vector<std::string> saves_in_folder(const std::string& folder);

}  // namespace duduziv
