// The entries of a folder, for the command line's work on every save in one; full paths and
// what lies within a folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/file_system.h"

namespace duduziv {

// The names (UTF-8) of everything directly in the folder at `path`, "." and ".." left out, in
// byte order. Throws IoError when the folder cannot be read (2 or 3 when there is none).
std::vector<std::string> list_folder(const std::string& path);

// The same with what each entry is, as the folder's listing tells it without a look at the
// entry itself: Unknown where it does not (a symbolic link, or a file system that keeps no
// kinds), which probe_path then tells.
struct FolderEntry {
    enum class Kind { Regular, Folder, Unknown };
    std::string name;
    Kind kind = Kind::Unknown;
};
std::vector<FolderEntry> list_folder_entries(const std::string& path);

// The facts (volume and index) of the folder at `path`, symbolic links followed: what tells
// two ways to one folder apart from two folders. Nothing when no folder is there or the
// system cannot say.
std::optional<FileFacts> folder_facts(const std::string& path);

// The same for whatever stands at `path` (a file too), links followed: what tells two ways to
// one save apart from two saves. Nothing when nothing is there or the system cannot say.
std::optional<FileFacts> file_identity(const std::string& path);

// The full path of what stands at `path`: on POSIX systems its one name with every link and
// "." and ".." resolved, nothing when nothing stands there; on Windows the full path, in its
// long form where it exists.
std::optional<std::string> full_path(const std::string& path);

// Whether the full path `path` is the full path `folder` or lies below it, the names compared
// as the system compares them (on Windows in any case, either slash).
bool path_is_within(const std::string& path, const std::string& folder);

// `name` inside `folder`, with the platform's separator between them unless `folder`
// already ends in one.
std::string path_in_folder(const std::string& folder, const std::string& name);

}  // namespace duduziv
