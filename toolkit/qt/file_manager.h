// A file shown in its folder by the desktop's file manager.
#pragma once

#include <string>

namespace duduziv::qt {

// The file manager of the session's D-Bus (org.freedesktop.FileManager1's ShowItems) opens
// the file's folder with the file chosen; with none there, xdg-open opens the folder. False
// when neither could be asked.
bool show_file_in_folder(const std::string& path);

}  // namespace duduziv::qt
