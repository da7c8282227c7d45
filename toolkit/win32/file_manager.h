// A file shown in its folder by Explorer.
#pragma once

#include <string>

namespace duduziv {

// Opens the file's folder in Explorer with the file chosen (SHOpenFolderAndSelectItems);
// false when the shell could not be asked.
bool open_folder_and_select(const std::string& path);

}  // namespace duduziv
