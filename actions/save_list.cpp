// Listing saves: each one's header facts and file time, its backups beside it, and the groups.
#include "actions/save_list.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "actions/folder_saves.h"
#include "actions/load_one_save.h"
#include "runtime/byte_file.h"
#include "runtime/file_system.h"
#include "runtime/folder.h"

namespace duduziv {

namespace {

bool newer(const BackupFile& a, const BackupFile& b) {
    return std::tie(b.modified_ns, a.path) < std::tie(a.modified_ns, b.path);
}

std::int64_t modified_of(const std::string& path) {
    try {
        const std::optional<FileFacts> facts = path_facts(path);
        return facts ? facts->modified_ns : 0;
    } catch (const IoError&) {
        return 0;
    }
}

// The backups among a folder's names, by the name of their save.
std::map<std::string, std::vector<BackupFile>> backups_in(const std::string& folder,
                                                          const std::vector<std::string>& names) {
    std::map<std::string, std::vector<BackupFile>> backups;
    for (const std::string& name : names) {
        const std::optional<std::string> save = backup_of(name);
        if (!save || !has_save_extension(*save)) continue;
        const std::string path = path_in_folder(folder, name);
        backups[*save].push_back({path, modified_of(path)});
    }
    for (auto& [save, files] : backups) std::sort(files.begin(), files.end(), newer);
    return backups;
}

bool is_separator(char c) {
#if defined(_WIN32)
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

}  // namespace

std::optional<std::string> backup_of(const std::string& name) {
    constexpr std::string_view kBak = ".bak";
    if (name.size() <= kBak.size() ||
        name.compare(name.size() - kBak.size(), kBak.size(), kBak) != 0)
        return std::nullopt;
    std::string stem = name.substr(0, name.size() - kBak.size());
    // NAME.N.bak: digits between two dots.
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot + 1 < stem.size() &&
        std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(dot) + 1, stem.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        std::string numbered = stem.substr(0, dot);
        if (has_save_extension(numbered)) return numbered;
    }
    if (stem.empty()) return std::nullopt;
    return stem;
}

void read_listed(ListedSave& save) {
    try {
        ByteFile file;
        file.bind(save.path);
        const FileFacts facts = file.open_existing_with_facts(Access::Read_Only);
        save.modified_ns = facts.modified_ns;
        save.facts = read_header_facts_from_start(file, facts.size);
        file.close();
        save.screenshot = !save.facts.picture.empty();
        std::string().swap(save.facts.picture);
    } catch (const IoError& error) {
        save.error = error;
    }
}

std::vector<ListedSave> list_folder_saves(const std::string& folder) {
    const std::vector<std::string> names = list_folder(folder);
    std::map<std::string, std::vector<BackupFile>> backups = backups_in(folder, names);
    std::vector<ListedSave> saves;
    for (const std::string& path : saves_in_folder(folder)) {
        ListedSave save;
        save.path = path;
        read_listed(save);
        const auto found = backups.find(name_in_folder(path));
        if (found != backups.end()) {
            save.backups = std::move(found->second);
            backups.erase(found);
        }
        saves.push_back(std::move(save));
    }
    // What is left are backups whose save is gone.
    for (auto& [name, files] : backups) {
        ListedSave save;
        save.path = path_in_folder(folder, name);
        save.gone = true;
        save.backups = std::move(files);
        saves.push_back(std::move(save));
    }
    return saves;
}

ListedSave list_save(const std::string& path) {
    ListedSave save;
    save.path = path;
    read_listed(save);
    const std::string folder = folder_of(path);
    try {
        std::map<std::string, std::vector<BackupFile>> backups =
            backups_in(folder, list_folder(folder.empty() ? "." : folder));
        const auto found = backups.find(name_in_folder(path));
        if (found != backups.end()) save.backups = std::move(found->second);
    } catch (const IoError&) {
        // No folder to read: no backups to show.
    }
    if (save.error && !save.backups.empty() && probe_path(path) == PathKind::Missing) {
        save.error.reset();
        save.gone = true;
    }
    return save;
}

std::string read_save_picture(const std::string& path) {
    try {
        return read_header_facts(path).picture;
    } catch (const IoError&) {
        return {};  // a file gone or unreadable now shows no picture
    }
}

const std::string& character_of(const ListedSave& save) {
    static const std::string none;
    if (!save.error && !save.gone && save.facts.found()) return save.facts.player_name;
    return save.damaged_name ? *save.damaged_name : none;
}

std::vector<std::vector<std::size_t>> group_by_character(const std::vector<ListedSave>& saves,
                                                         bool damaged_too) {
    const auto has_facts = [&saves](std::size_t i) {
        return !saves[i].error && !saves[i].gone && saves[i].facts.found();
    };
    std::map<std::string, std::vector<std::size_t>> by_name;
    for (std::size_t i = 0; i < saves.size(); ++i)
        if (has_facts(i) || (damaged_too && saves[i].damaged_name))
            by_name[character_of(saves[i])].push_back(i);
    std::vector<std::vector<std::size_t>> groups;
    for (auto& [name, group] : by_name) {
        std::sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
            return std::make_tuple(!has_facts(a), saves[b].modified_ns, saves[a].path) <
                   std::make_tuple(!has_facts(b), saves[a].modified_ns, saves[b].path);
        });
        groups.push_back(std::move(group));
    }
    std::stable_sort(groups.begin(), groups.end(), [&saves](const auto& a, const auto& b) {
        return saves[a.front()].modified_ns > saves[b.front()].modified_ns;
    });
    return groups;
}

FoldersListing list_folders_saves(const std::vector<SavesFolder>& folders) {
    FoldersListing listing;
    SaveSet set;
    std::set<std::pair<std::uint64_t, std::uint64_t>> folders_read;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        std::vector<ListedSave> saves;
        try {
            saves = list_folder_saves(folders[index].path);
        } catch (const IoError& error) {
            listing.errors.emplace_back(index, error);
            set.add_folder(folders[index], {});
            continue;
        }
        // A folder reached a second way shows its saves gone a second time too.
        const std::optional<FileFacts> id = folder_facts(folders[index].path);
        const bool again = id && !folders_read.insert({id->volume, id->index}).second;
        std::vector<std::string> paths;
        for (const ListedSave& save : saves)
            if (!save.gone) paths.push_back(save.path);
        const std::vector<bool> added = set.add_folder(folders[index], paths);
        std::size_t at = 0;
        for (ListedSave& save : saves) {
            if (save.gone ? again : !added[at++]) continue;
            save.folder = index;
            listing.saves.push_back(std::move(save));
        }
    }
    for (ListedSave& save : listing.saves)
        if (const SetSave* in_set = set.find(save.path)) save.game_uses = in_set->game_uses;
    return listing;
}

void read_damaged_names(std::vector<ListedSave>& saves) {
    for (ListedSave& save : saves) {
        if (save.gone || (!save.error && save.facts.found())) continue;
        // A file that is no save, or another game's, holds no name of this game.
        if (!save.error &&
            (save.facts.gap == FactsGap::Not_Header || save.facts.gap == FactsGap::Other_Game ||
             save.facts.gap == FactsGap::Not_Save_Type))
            continue;
        RenamingState state;
        const LoadAttempt attempt = load_one_save(save.path, state, Access::Read_Only);
        if (attempt.outcome != LoadOutcome::Name_Found || attempt.changed_while_read ||
            state.Name_Length == 0)
            continue;
        save.damaged_name = std::string(state.Old_Name.view().substr(0, state.Name_Length));
    }
}

std::string folder_of(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !is_separator(path[end - 1])) --end;
    if (end == 0) return {};
    // "/", "C:" and "C:\" stay whole; otherwise the separator goes.
    if (end == 1 || path[end - 1] == ':' || (end == 3 && path[1] == ':'))
        return path.substr(0, end);
    return path.substr(0, end - 1);
}

std::string name_in_folder(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !is_separator(path[end - 1])) --end;
    return path.substr(end);
}

}  // namespace duduziv
