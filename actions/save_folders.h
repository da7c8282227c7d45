// The saves folders found by themselves: where the game's install folder keeps them, in Wine
// prefixes, Steam libraries and Proton prefixes on Linux, on the fixed drives on Windows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace duduziv {

// No search enters more folders than this.
inline constexpr std::size_t kMostFoldersVisited = 3000;

// Where a search starts. On Linux the home and the prefix in WINEPREFIX; on Windows the fixed
// drives, the user's LOCALAPPDATA and the registry (read through the runtime's seam).
struct SearchPlaces {
    bool windows = false;
    std::string home;
    std::string wine_prefix;
    std::vector<std::string> drives;  // "C:\", ...
    std::string local_app_data;
    std::string system_drive = "C:\\";  // the drive whose Program Files VirtualStore mirrors
};

// The places of this system and this user, from the environment.
SearchPlaces search_places();

struct FoundFolder {
    std::string path;
    // A copy that Windows keeps for a program that may not write into Program Files: the
    // folder under Program Files that it stands for, whose saves the game then reads from here.
    std::string stands_for;
};

struct FolderSearch {
    std::vector<FoundFolder> folders;  // each folder once, however many ways lead to it
    std::size_t visited = 0;           // folders read
    bool cut_short = false;            // the search stopped at kMostFoldersVisited
};

// Every folder named Saves, in any case, at the places where installs keep them, that holds at
// least one file with a save's header. Unreadable folders are passed over silently; a
// symbolic link is followed, but no folder is read twice.
FolderSearch find_save_folders(const SearchPlaces& places);

// Whether the file begins with a save's header: "TES3" at 0, "HEDR" at 16, and 0x20 in the low
// three bytes of the file-type word at 28. A file that cannot be read has none.
bool has_save_header(const std::string& path);

// Where the file at `path` really lies, for a program that does not share this one's view of
// Program Files (the file manager): on Windows a file under the system drive's Program Files
// folders that Windows keeps in this user's VirtualStore for this program lies there; any
// other path as it is.
std::string where_file_lies(const std::string& path, const SearchPlaces& places);

// The names a libraryfolders.vdf of Steam gives as a library's "path".
std::vector<std::string> steam_library_paths(const std::string& vdf_text);

}  // namespace duduziv
