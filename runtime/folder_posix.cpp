// Reading a folder with opendir and readdir; full paths by realpath.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "runtime/errno_codes.h"
#include "runtime/folder.h"

namespace duduziv {

namespace {

class OpenFolder {
  public:
    explicit OpenFolder(const std::string& path) : dir_(::opendir(path.c_str())) {
        if (!dir_) throw IoError(sys_error_from_errno(errno));
    }
    ~OpenFolder() { ::closedir(dir_); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    DIR* get() const { return dir_; }

  private:
    DIR* dir_;
};

}  // namespace

std::vector<FolderEntry> list_folder_entries(const std::string& path) {
    OpenFolder folder(path);
    std::vector<FolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder.get());
        if (!entry) {
            if (errno != 0) throw IoError(sys_error_from_errno(errno));
            break;
        }
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const FolderEntry::Kind kind = entry->d_type == DT_REG   ? FolderEntry::Kind::Regular
                                       : entry->d_type == DT_DIR ? FolderEntry::Kind::Folder
                                                                 : FolderEntry::Kind::Unknown;
        entries.push_back({std::move(name), kind});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::vector<std::string> list_folder(const std::string& path) {
    std::vector<std::string> names;
    for (FolderEntry& entry : list_folder_entries(path)) names.push_back(std::move(entry.name));
    return names;
}

std::optional<FileFacts> folder_facts(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    FileFacts facts;
    facts.volume = static_cast<std::uint64_t>(st.st_dev);
    facts.index = static_cast<std::uint64_t>(st.st_ino);
    return facts;
}

std::optional<FileFacts> file_identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileFacts facts;
    facts.volume = static_cast<std::uint64_t>(st.st_dev);
    facts.index = static_cast<std::uint64_t>(st.st_ino);
    return facts;
}

std::optional<std::string> full_path(const std::string& path) {
    char full[PATH_MAX];
    if (!::realpath(path.c_str(), full)) return std::nullopt;
    return std::string(full);
}

bool path_is_within(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace duduziv
