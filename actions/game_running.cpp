// The game-running check: the game's folder from the saves folder, then each process of this
// user by its program's file and, for a program under Wine, by its command line mapped
// through its prefix and by the files it holds open.
#include "actions/game_running.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "runtime/file_system.h"
#include "runtime/folder.h"
#include "runtime/io_error.h"
#include "runtime/processes.h"

namespace duduziv {

namespace {

// The game's files known by volume and index go this deep below its folder (its saves and its
// data lie one folder down), and no further than this many.
constexpr int kDeepestKnown = 2;
constexpr std::size_t kMostKnown = 4096;

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool is_separator(char c, bool windows) {
    return c == '/' || (windows && c == '\\');
}

// The parts of a path between its separators, empty ones left out.
std::vector<std::string> parts_of(const std::string& path, bool windows) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (is_separator(c, windows)) {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// The last part of a path: a program's file name.
std::string file_name(const std::string& path) {
    std::size_t at = path.size();
    while (at > 0 && path[at - 1] != '/' && path[at - 1] != '\\') --at;
    return path.substr(at);
}

// The path without its last part and the separator before it.
std::string parent_of(const std::string& path, bool windows) {
    std::size_t end = path.size();
    while (end > 0 && is_separator(path[end - 1], windows)) --end;
    while (end > 0 && !is_separator(path[end - 1], windows)) --end;
    while (end > 1 && is_separator(path[end - 1], windows)) --end;
    return path.substr(0, end);
}

// `name` inside `folder`, with the separator of the system the paths are of.
std::string joined(const std::string& folder, const std::string& name, bool windows) {
    if (folder.empty()) return name;
    return is_separator(folder.back(), windows) ? folder + name
                                                : folder + (windows ? "\\" : "/") + name;
}

bool is_root(const std::string& folder, bool windows) {
    if (folder.empty() || folder == "/") return true;
    if (!windows) return false;
    return folder.size() <= 3 && folder.size() >= 2 && folder[1] == ':';
}

// Duduziv's own programs, here or under Wine, are never the game, wherever they lie.
bool is_own_program(const std::string& name) {
    static const std::array<const char*, 4> kOwn = {"duduziv", "duduziv-cli", "duduziv.exe",
                                                    "duduziv-cli.exe"};
    const std::string folded = lower(name);
    return std::find(kOwn.begin(), kOwn.end(), folded) != kOwn.end();
}

// Wine's loader (Wine's and Proton's, 32- and 64-bit): its process runs a Windows program,
// named in its command line. Its server holds every Wine program's files and is none.
bool is_wine_loader(const std::string& name) {
    const std::string folded = lower(name);
    if (folded.rfind("wineserver", 0) == 0) return false;  // wineserver, wineserver64
    return folded.rfind("wine", 0) == 0 || folded.find("preloader") != std::string::npos;
}

// A command line's arguments: the bytes between its zero bytes.
std::vector<std::string> arguments_of(const std::string& command_line) {
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (at < command_line.size()) {
        std::size_t end = command_line.find('\0', at);
        if (end == std::string::npos) end = command_line.size();
        if (end > at) arguments.push_back(command_line.substr(at, end - at));
        at = end + 1;
    }
    return arguments;
}

// A Windows path with a drive ("C:\Games\x.exe", "\\?\C:\..."): the drive's letter, in lower
// case, and what follows "C:"; nothing for any other text.
std::optional<std::pair<char, std::string>> windows_drive_path(std::string path) {
    for (const char* device : {"\\\\?\\", "\\??\\"})
        if (path.rfind(device, 0) == 0) path.erase(0, 4);
    if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return std::nullopt;
    const char letter = lower(path.substr(0, 1))[0];
    if (letter < 'a' || letter > 'z') return std::nullopt;
    return std::make_pair(letter, path.substr(2));
}

// The entry of `folder` named `name` in any case, as Wine finds it; nothing when there is none.
std::optional<std::string> entry_in_any_case(const std::string& folder, const std::string& name) {
    const std::string exact = path_in_folder(folder, name);
    if (probe_path(exact) != PathKind::Missing) return exact;
    const std::string folded = lower(name);
    for (const std::string& entry : list_folder(folder))
        if (lower(entry) == folded) return path_in_folder(folder, entry);
    return std::nullopt;
}

// Where a Windows path of a program under Wine lies on this system: through the drive's link
// in the prefix's dosdevices, each part found in any case. Parts not there are joined as they
// are written.
// Only as far as the path may still lead into `toward`: a path that has left it is returned as
// it stands.
std::string unix_path_of(const std::string& prefix, char drive, const std::string& rest,
                         const std::string& toward) {
    std::optional<std::string> at =
        full_path(path_in_folder(path_in_folder(prefix, "dosdevices"), std::string(1, drive) + ":"));
    if (!at) return {};
    std::string path = *at;
    bool found = true;
    for (const std::string& part : parts_of(rest, true)) {
        if (!path_is_within(path, toward) && !path_is_within(toward, path)) return path;
        if (part == ".") continue;
        if (found) {
            try {
                const std::optional<std::string> entry = entry_in_any_case(path, part);
                if (entry) {
                    path = full_path(*entry).value_or(*entry);
                    continue;
                }
            } catch (const IoError&) {
                // An unreadable folder on the way: the rest is taken as written.
            }
            found = false;
        }
        path = path_in_folder(path, part);
    }
    return path;
}

class Look {
  public:
    Look(std::vector<std::string> folders, const SearchPlaces& places, Processes& processes)
        : folders_(std::move(folders)), places_(places), processes_(processes) {}

    // The program to name when the process is the game's, else nothing.
    std::optional<std::string> game_program(const ListedProcess& process) {
        if (process.program.empty()) return std::nullopt;
        const std::string name = file_name(process.program);
        if (is_own_program(name)) return std::nullopt;
        if (within(process.program)) return process.program;
        if (places_.windows || !is_wine_loader(name)) return std::nullopt;
        return wine_game_program(process.pid);
    }

  private:
    bool within(const std::string& path) const {
        return std::any_of(folders_.begin(), folders_.end(), [&path](const std::string& folder) {
            return path_is_within(path, folder);
        });
    }

    // A program under Wine: by the paths in its command line, Windows paths through its
    // prefix, then by the files it holds open; named by its command line's first argument.
    std::optional<std::string> wine_game_program(std::uint32_t pid) {
        const std::vector<std::string> arguments = arguments_of(processes_.command_line(pid));
        for (const std::string& argument : arguments)
            if (is_own_program(file_name(argument))) return std::nullopt;
        // Named by the program Wine runs: past the loader's own name while it starts.
        std::string program = arguments.empty() ? std::string("wine") : arguments.front();
        for (const std::string& argument : arguments)
            if (!is_wine_loader(file_name(argument))) {
                program = argument;
                break;
            }
        std::optional<std::string> prefix;
        for (const std::string& argument : arguments) {
            std::string path;
            if (const auto drive_path = windows_drive_path(argument)) {
                if (!prefix) prefix = prefix_of(pid);
                for (const std::string& folder : folders_) {
                    path = unix_path_of(*prefix, drive_path->first, drive_path->second, folder);
                    if (within(path)) return program;
                }
                continue;
            } else if (argument.front() == '/') {
                path = full_path(argument).value_or(argument);
            }
            if (!path.empty() && within(path)) return program;
        }
        for (const HeldFile& file : processes_.held_files(pid))
            if (within(file.path) || known_file(file)) return program;
        return std::nullopt;
    }

    // The Wine prefix the process runs in: its WINEPREFIX, else .wine in its home.
    std::string prefix_of(std::uint32_t pid) {
        if (auto prefix = processes_.environment_value(pid, "WINEPREFIX")) return *prefix;
        const std::string home = processes_.environment_value(pid, "HOME").value_or(places_.home);
        return path_in_folder(home, ".wine");
    }

    // Whether the file is one of the game's: a path seen through a container's own mounts
    // names the same file as ours.
    bool known_file(const HeldFile& file) {
        if (!known_) {
            known_.emplace();
            for (const std::string& folder : folders_) know(folder, 0);
        }
        return known_->count({file.volume, file.index}) > 0;
    }

    void know(const std::string& folder, int depth) {
        if (const std::optional<FileFacts> facts = folder_facts(folder))
            known_->insert({facts->volume, facts->index});
        if (depth >= kDeepestKnown) return;
        std::vector<std::string> names;
        try {
            names = list_folder(folder);
        } catch (const IoError&) {
            return;
        }
        for (const std::string& name : names) {
            if (known_->size() >= kMostKnown) return;
            const std::string path = path_in_folder(folder, name);
            if (folder_facts(path)) {
                know(path, depth + 1);
            } else if (const std::optional<FileFacts> facts = path_facts(path)) {
                known_->insert({facts->volume, facts->index});
            }
        }
    }

    std::vector<std::string> folders_;
    const SearchPlaces& places_;
    Processes& processes_;
    std::optional<std::set<std::pair<std::uint64_t, std::uint64_t>>> known_;
};

}  // namespace

std::string game_folder_of(const std::string& saves_folder, const SearchPlaces& places) {
    const bool windows = places.windows;
    const std::vector<std::string> parts = parts_of(saves_folder, windows);
    if (parts.empty() || lower(parts.back()) != "saves") return {};
    std::string game = parent_of(saves_folder, windows);
    // A VirtualStore copy: its saves are the game's in the Program Files folder it mirrors.
    for (std::size_t i = 0; i + 2 < parts.size(); ++i) {
        if (lower(parts[i]) != "virtualstore" || lower(parts[i + 1]).rfind("program files", 0) != 0)
            continue;
        std::string real;
        if (windows) {
            real = places.system_drive;
        } else {
            // Inside a Wine prefix: its drive_c holds the Program Files folder.
            std::size_t drive_c = i;
            while (drive_c > 0 && lower(parts[drive_c - 1]) != "drive_c") --drive_c;
            if (drive_c == 0) break;
            real.assign(1, '/');  // GCC 12 takes `real = "/"` for an overlapping copy
            for (std::size_t k = 0; k < drive_c; ++k) real = joined(real, parts[k], windows);
        }
        for (std::size_t k = i + 1; k + 1 < parts.size(); ++k)
            real = joined(real, parts[k], windows);
        game = real;
        break;
    }
    return is_root(game, windows) ? std::string() : game;
}

GameCheck check_game_running(const std::string& saves_folder, const SearchPlaces& places) {
    GameCheck check;
    // A folder that is not there holds no save to write.
    const std::optional<std::string> saves = full_path(saves_folder);
    if (!saves) return check;
    const std::string game = game_folder_of(*saves, places);
    if (game.empty()) return check;
    check.game_folder = full_path(game).value_or(game);
    // A VirtualStore copy's files are the game's too.
    std::vector<std::string> folders = {check.game_folder};
    if (!path_is_within(*saves, check.game_folder)) folders.push_back(*saves);

    Processes& processes = current_processes();
    const std::optional<std::vector<ListedProcess>> listed = processes.list();
    if (!listed) {
        check.state = GameState::Could_Not_Look;
        return check;
    }
    Look look(std::move(folders), places, processes);
    for (const ListedProcess& process : *listed) {
        std::optional<std::string> program = look.game_program(process);
        if (!program) continue;
        check.state = GameState::Running;
        check.program = std::move(*program);
        check.pid = process.pid;
        break;
    }
    return check;
}

GameCheck check_game_running_for(const std::string& save_path, const SearchPlaces& places) {
    const std::optional<std::string> save = full_path(save_path);
    return check_game_running(parent_of(save.value_or(save_path), places.windows), places);
}

}  // namespace duduziv
