// Picking the saved games out of a folder's entries, and out of several folders' at once.
#include "actions/folder_saves.h"

#include <algorithm>
#include <optional>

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

namespace duduziv {

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A path's names, in lower case, either slash a separator.
std::vector<std::string> lower_parts(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path + '/') {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(lower(std::move(part)));
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

// For a VirtualStore copy, the names of the folder it stands for from "Program Files" on:
// from the folder it is known to stand for (its drive left out), else from its own path, where
// "VirtualStore" is followed by a "Program Files" folder. Empty for any other folder.
std::vector<std::string> copy_tail(const SavesFolder& folder) {
    std::vector<std::string> parts = lower_parts(folder.stands_for);
    if (!parts.empty()) return {parts.begin() + 1, parts.end()};
    parts = lower_parts(folder.path);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (parts[i] == "virtualstore" && parts[i + 1].rfind("program files", 0) == 0)
            return {parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end()};
    return {};
}

bool ends_with(const std::vector<std::string>& parts, const std::vector<std::string>& tail) {
    return !tail.empty() && parts.size() > tail.size() &&
           std::equal(tail.begin(), tail.end(),
                      parts.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void SaveSet::add_folder(SavesFolder folder) {
    const std::vector<std::string> paths = saves_in_folder(folder.path);
    add_folder(std::move(folder), paths);
}

std::vector<bool> SaveSet::add_folder(SavesFolder folder, const std::vector<std::string>& paths) {
    const std::size_t index = folders_.size();
    folders_.push_back(std::move(folder));
    std::vector<bool> added;
    for (const std::string& path : paths) {
        // A file the system cannot say the identity of now is kept by its path: its load
        // will tell what is wrong with it.
        const std::optional<FileFacts> id = file_identity(path);
        const bool is_new =
            !by_path_.count(path) && (!id || !by_id_.count({id->volume, id->index}));
        added.push_back(is_new);
        if (!is_new) continue;
        if (id) by_id_[{id->volume, id->index}] = saves_.size();
        by_path_[path] = saves_.size();
        saves_.push_back({path, index, {}});
    }
    pair_copies();
    return added;
}

void SaveSet::pair_copies() {
    for (std::size_t copy = 0; copy < folders_.size(); ++copy) {
        const std::vector<std::string> tail = copy_tail(folders_[copy]);
        if (tail.empty()) continue;
        std::map<std::string, std::string> copies;  // by the name in lower case
        for (const SetSave& save : saves_)
            if (save.folder == copy) copies[lower(name_of(save.path))] = save.path;
        for (std::size_t real = 0; real < folders_.size(); ++real) {
            if (real == copy || !copy_tail(folders_[real]).empty() ||
                !ends_with(lower_parts(folders_[real].path), tail))
                continue;
            for (SetSave& save : saves_) {
                if (save.folder != real) continue;
                const auto found = copies.find(lower(name_of(save.path)));
                if (found != copies.end()) save.game_uses = found->second;
            }
        }
    }
}

std::vector<std::string> SaveSet::paths() const {
    std::vector<std::string> paths;
    paths.reserve(saves_.size());
    for (const SetSave& save : saves_) paths.push_back(save.path);
    return paths;
}

const SetSave* SaveSet::find(const std::string& path) const {
    const auto found = by_path_.find(path);
    return found == by_path_.end() ? nullptr : &saves_[found->second];
}

std::vector<std::pair<std::size_t, std::size_t>> SaveSet::counts(
    const std::vector<std::string>& paths) const {
    std::vector<std::size_t> per_folder(folders_.size(), 0);
    for (const std::string& path : paths)
        if (const SetSave* save = find(path)) ++per_folder[save->folder];
    std::vector<std::pair<std::size_t, std::size_t>> counts;
    for (std::size_t i = 0; i < per_folder.size(); ++i)
        if (per_folder[i] > 0) counts.emplace_back(i, per_folder[i]);
    return counts;
}

}  // namespace duduziv
