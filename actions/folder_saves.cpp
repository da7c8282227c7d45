// Picking the saved games out of a folder's entries.
#include "actions/folder_saves.h"

#include "runtime/file_system.h"
#include "runtime/folder.h"
#include "runtime/io_error.h"

namespace duduziv {

bool has_save_extension(const std::string& name) {
    constexpr std::string_view kExtension = ".ess";
    if (name.size() < kExtension.size()) return false;
    const std::string_view tail = std::string_view(name).substr(name.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i]) return false;
    }
    return true;
}

std::vector<std::string> saves_in_folder(const std::string& folder) {
    std::vector<std::string> paths;
    for (const FolderEntry& entry : list_folder_entries(folder)) {
        if (!has_save_extension(entry.name) || entry.kind == FolderEntry::Kind::Folder) continue;
        std::string path = path_in_folder(folder, entry.name);
        // The listing's word is taken; a link, or a file system that keeps no kinds, is
        // looked at.
        if (entry.kind == FolderEntry::Kind::Unknown) {
            try {
                if (probe_path(path) == PathKind::Folder) continue;
            } catch (const IoError&) {
                // Kept: the load will report what is wrong with it.
            }
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace duduziv
