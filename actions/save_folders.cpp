// Finding the saves folders: fixed patterns in each Windows tree, within a bound of folders read.
#include "actions/save_folders.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "actions/folder_saves.h"
#include "runtime/byte_file.h"
#include "runtime/file_system.h"
#include "runtime/folder.h"
#include "runtime/io_error.h"
#include "runtime/registry.h"
#include "runtime/system_places.h"

namespace duduziv {

namespace {

constexpr std::int64_t kMostVdfBytes = 1024 * 1024;

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

using FolderId = std::pair<std::uint64_t, std::uint64_t>;

std::optional<FolderId> id_of(const std::string& path) {
    const std::optional<FileFacts> facts = folder_facts(path);
    if (!facts) return std::nullopt;
    return FolderId{facts->volume, facts->index};
}

// The whole of a small text file, or nothing when it cannot be read or is too large.
std::optional<std::string> small_text_file(const std::string& path) {
    try {
        ByteFile file;
        file.bind(path);
        OpenedFile opened(file, Access::Read_Only);
        const std::int64_t size = opened->size();
        if (size > kMostVdfBytes) return std::nullopt;
        std::string text(static_cast<std::size_t>(size), '\0');
        opened->read_exact(text.data(), text.size());
        opened->close();
        return text;
    } catch (const IoError&) {
        return std::nullopt;
    }
}

class Search {
  public:
    Search(const SearchPlaces& places, FolderSearch& result) : places_(places), result_(result) {}

    // The entries of the folder at `path`: read once however many ways lead to it; none when
    // there is no folder, it cannot be read, or the bound is reached.
    const std::vector<std::string>* entries(const std::string& path) {
        const std::optional<FolderId> id = id_of(path);
        if (!id) return nullptr;
        if (const auto known = read_.find(*id); known != read_.end()) return known->second.get();
        if (result_.visited >= kMostFoldersVisited) {
            result_.cut_short = true;
            return nullptr;
        }
        ++result_.visited;
        std::unique_ptr<std::vector<std::string>> names;
        try {
            names = std::make_unique<std::vector<std::string>>(list_folder(path));
        } catch (const IoError&) {
            // Unreadable: passed over, and not tried again.
        }
        return read_.emplace(*id, std::move(names)).first->second.get();
    }

    // A folder's subfolders' paths (those of its entries that are folders are read later).
    std::vector<std::string> inside(const std::string& path) {
        std::vector<std::string> paths;
        if (const std::vector<std::string>* names = entries(path))
            for (const std::string& name : *names) paths.push_back(path_in_folder(path, name));
        return paths;
    }

    // The Saves folder of the folder at `path`, in any case, when it holds a save.
    void saves_of(const std::string& path, const std::string& stands_for_parent = {}) {
        const std::vector<std::string>* names = entries(path);
        if (!names) return;
        for (const std::string& name : *names) {
            if (lower(name) != "saves") continue;
            const std::string saves = path_in_folder(path, name);
            consider(saves, stands_for_parent.empty() ? std::string()
                                                      : path_in_folder(stands_for_parent, name));
        }
    }

    // A Windows tree: a prefix's drive_c, or a drive's root.
    void windows_tree(const std::string& root) {
        const std::optional<FolderId> id = id_of(root);
        if (!id || !trees_.insert(*id).second) return;
        for (const std::string& name : entries_or_none(root)) {
            const std::string kind = lower(name);
            const std::string path = path_in_folder(root, name);
            if (kind == "program files" || kind == "program files (x86)" || kind == "gog games" ||
                kind == "games") {
                for (const std::string& game : inside(path)) {
                    saves_of(game);
                    for (const std::string& deeper : inside(game)) saves_of(deeper);
                }
            } else if (kind != "windows" && kind != "users" && kind != "documents and settings") {
                saves_of(path);
            }
        }
    }

    // A Wine prefix (a bottle, a Proton prefix): its drive_c, when it has one.
    void prefix(const std::string& path) {
        if (path.empty()) return;
        const std::string drive_c = path_in_folder(path, "drive_c");
        if (id_of(drive_c)) windows_tree(drive_c);
    }

    // A Steam folder: its own library and those its libraryfolders.vdf names.
    void steam(const std::string& root, bool proton) {
        if (root.empty() || !id_of(root)) return;
        std::vector<std::string> libraries = {root};
        if (const std::optional<std::string> vdf = small_text_file(
                path_in_folder(path_in_folder(root, "steamapps"), "libraryfolders.vdf"))) {
            for (std::string& path : steam_library_paths(*vdf))
                libraries.push_back(std::move(path));
        }
        for (const std::string& library : libraries) {
            const std::optional<FolderId> id = id_of(library);
            if (!id || !libraries_.insert(*id).second) continue;
            const std::string apps = path_in_folder(library, "steamapps");
            for (const std::string& game : inside(path_in_folder(apps, "common"))) saves_of(game);
            if (proton)
                for (const std::string& app : inside(path_in_folder(apps, "compatdata")))
                    prefix(path_in_folder(app, "pfx"));
        }
    }

    void linux_places() {
        prefix(places_.wine_prefix);
        const std::string& home = places_.home;
        if (home.empty()) return;
        const auto at = [&home](std::initializer_list<const char*> parts) {
            std::string path = home;
            for (const char* part : parts) path = path_in_folder(path, part);
            return path;
        };
        prefix(at({".wine"}));
        steam(at({".steam", "steam"}), true);
        steam(at({".local", "share", "Steam"}), true);
        steam(at({".var", "app", "com.valvesoftware.Steam", ".local", "share", "Steam"}), true);
        for (const std::string& bottle : inside(at({".local", "share", "bottles", "bottles"})))
            prefix(bottle);
        for (const std::string& game : inside(at({"Games"}))) prefix(game);
        // Lutris puts the GOG games it installs one level deeper, in ~/Games/gog.
        for (const std::string& game : inside(at({"Games", "gog"}))) prefix(game);
        for (const std::string& game : inside(at({".local", "share", "lutris"}))) prefix(game);
        // winetricks makes its prefixes side by side here.
        for (const std::string& wine : inside(at({".local", "share", "wineprefixes"})))
            prefix(wine);
        for (const std::string& wine : inside(at({".PlayOnLinux", "wineprefix"}))) prefix(wine);
    }

    void windows_places() {
        for (const std::string& drive : places_.drives) windows_tree(drive);
        virtual_store();
        Registry& registry = current_registry();
        if (const auto steam_path = registry.text_value(RegistryRoot::Current_User,
                                                        "Software\\Valve\\Steam", "SteamPath"))
            steam(*steam_path, false);
        for (const char* gog :
             {"SOFTWARE\\WOW6432Node\\GOG.com\\Games", "SOFTWARE\\GOG.com\\Games"}) {
            for (const std::string& game : registry.subkeys(RegistryRoot::Local_Machine, gog)) {
                const std::string key = std::string(gog) + "\\" + game;
                if (const auto path = registry.text_value(RegistryRoot::Local_Machine, key, "path"))
                    saves_of(*path);
            }
        }
        // Where the installers of the game's time record their folder: SOFTWARE\Vendor\Product.
        for (const std::string& vendor :
             registry.subkeys(RegistryRoot::Local_Machine, "SOFTWARE")) {
            if (lower(vendor) == "classes") continue;
            const std::string vendor_key = "SOFTWARE\\" + vendor;
            for (const std::string& product :
                 registry.subkeys(RegistryRoot::Local_Machine, vendor_key)) {
                const std::string key = vendor_key + "\\" + product;
                if (const auto path =
                        registry.text_value(RegistryRoot::Local_Machine, key, "Installed Path"))
                    saves_of(*path);
            }
        }
    }

    // The copies Windows keeps of what a program wrote into Program Files without the right.
    void virtual_store() {
        if (places_.local_app_data.empty()) return;
        const std::string store = path_in_folder(places_.local_app_data, "VirtualStore");
        for (const std::string& name : entries_or_none(store)) {
            if (lower(name).rfind("program files", 0) != 0) continue;
            const std::string copy = path_in_folder(store, name);
            const std::string real = path_in_folder(places_.system_drive, name);
            for (const std::string& game : entries_or_none(copy)) {
                const std::string game_copy = path_in_folder(copy, game);
                const std::string game_real = path_in_folder(real, game);
                saves_of(game_copy, game_real);
                for (const std::string& deeper : entries_or_none(game_copy))
                    saves_of(path_in_folder(game_copy, deeper), path_in_folder(game_real, deeper));
            }
        }
    }

  private:
    std::vector<std::string> entries_or_none(const std::string& path) {
        const std::vector<std::string>* names = entries(path);
        return names ? *names : std::vector<std::string>();
    }

    void consider(const std::string& saves, std::string stands_for) {
        const std::optional<FolderId> id = id_of(saves);
        if (!id || found_.count(*id)) return;
        const std::vector<std::string>* names = entries(saves);
        if (!names) return;
        const bool holds = std::any_of(names->begin(), names->end(), [&](const std::string& name) {
            return has_save_extension(name) && has_save_header(path_in_folder(saves, name));
        });
        if (!holds) return;
        found_.insert(*id);
        result_.folders.push_back({saves, std::move(stands_for)});
    }

    const SearchPlaces& places_;
    FolderSearch& result_;
    std::map<FolderId, std::unique_ptr<std::vector<std::string>>> read_;
    std::set<FolderId> trees_, libraries_, found_;
};

// A VirtualStore copy is listed right after the folder it stands for, when that was found too.
void put_copies_beside(std::vector<FoundFolder>& folders) {
    std::vector<FoundFolder> copies, ordered;
    for (FoundFolder& folder : folders)
        (folder.stands_for.empty() ? ordered : copies).push_back(std::move(folder));
    for (FoundFolder& copy : copies) {
        const auto real = std::find_if(ordered.begin(), ordered.end(), [&](const FoundFolder& f) {
            return f.stands_for.empty() && lower(f.path) == lower(copy.stands_for);
        });
        ordered.insert(real == ordered.end() ? ordered.end() : real + 1, std::move(copy));
    }
    folders = std::move(ordered);
}

}  // namespace

std::string where_file_lies(const std::string& path, const SearchPlaces& places) {
    if (!places.windows || places.local_app_data.empty()) return path;
    const std::string& drive = places.system_drive;
    if (lower(path).rfind(lower(path_in_folder(drive, "program files")), 0) != 0) return path;
    const std::string store = path_in_folder(path_in_folder(places.local_app_data, "VirtualStore"),
                                             path.substr(drive.size()));
    try {
        if (probe_path(store) == PathKind::Regular) return store;
    } catch (const IoError&) {
    }
    return path;
}

SearchPlaces search_places() {
    SearchPlaces places;
#if defined(_WIN32)
    places.windows = true;
    places.drives = fixed_drive_roots();
    places.local_app_data = environment_value("LOCALAPPDATA").value_or("");
    if (const auto drive = environment_value("SystemDrive")) places.system_drive = *drive + "\\";
#else
    places.home = environment_value("HOME").value_or("");
    places.wine_prefix = environment_value("WINEPREFIX").value_or("");
#endif
    return places;
}

FolderSearch find_save_folders(const SearchPlaces& places) {
    FolderSearch result;
    Search search(places, result);
    if (places.windows)
        search.windows_places();
    else
        search.linux_places();
    put_copies_beside(result.folders);
    return result;
}

bool has_save_header(const std::string& path) {
    try {
        ByteFile file;
        file.bind(path);
        OpenedFile opened(file, Access::Read_Only);
        if (opened->size() < 32) return false;
        char head[32];
        opened->read_exact(head, sizeof head);
        opened->close();
        const std::string_view bytes(head, sizeof head);
        const auto type = static_cast<std::uint32_t>(static_cast<unsigned char>(head[28])) |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(head[29])) << 8 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(head[30])) << 16;
        return bytes.substr(0, 4) == "TES3" && bytes.substr(16, 4) == "HEDR" && type == 0x20;
    } catch (const IoError&) {
        return false;
    }
}

std::vector<std::string> steam_library_paths(const std::string& vdf_text) {
    // The file is a tree of quoted keys and values; a library's folder is the value of "path"
    // (backslashes doubled inside quotes).
    std::vector<std::string> tokens;
    for (std::size_t at = 0; at < vdf_text.size(); ++at) {
        if (vdf_text[at] != '"') continue;
        std::string token;
        for (++at; at < vdf_text.size() && vdf_text[at] != '"'; ++at) {
            if (vdf_text[at] == '\\' && at + 1 < vdf_text.size()) ++at;
            token += vdf_text[at];
        }
        tokens.push_back(std::move(token));
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (lower(tokens[i]) == "path" && !tokens[i + 1].empty()) paths.push_back(tokens[++i]);
    return paths;
}

}  // namespace duduziv
