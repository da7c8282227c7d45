// Listing a save's backups with their facts, and moving the chosen ones into the trash.
#include "actions/backups.h"

#include "runtime/byte_file.h"
#include "runtime/file_system.h"

namespace duduziv {

namespace {

ListedBackup read_backup(const BackupFile& file) {
    ListedBackup backup;
    backup.path = file.path;
    backup.modified_ns = file.modified_ns;
    try {
        ByteFile bytes;
        bytes.bind(file.path);
        OpenedFile opened(bytes, Access::Read_Only);
        backup.size = opened->size();
        backup.modified_ns = opened->facts().modified_ns;
        backup.facts = read_header_facts(*opened);
        opened->close();
        std::string().swap(backup.facts.picture);
    } catch (const IoError& error) {
        backup.error = error;
    }
    return backup;
}

SaveBackups backups_of(const ListedSave& save) {
    SaveBackups listed;
    listed.save = save.path;
    listed.gone = save.gone;
    for (const BackupFile& file : save.backups) listed.backups.push_back(read_backup(file));
    return listed;
}

// The same file: the same path, or another name of it.
bool same_path(const std::string& a, const std::string& b) {
    if (a == b) return true;
    try {
        const std::optional<FileFacts> x = path_facts(a), y = path_facts(b);
        return x && y && same_file(*x, *y);
    } catch (const IoError&) {
        return false;
    }
}

}  // namespace

SaveBackups backups_of_save(const std::string& path) {
    return backups_of(list_save(path));
}

std::vector<SaveBackups> backups_in_folder(const std::string& folder) {
    std::vector<SaveBackups> all;
    for (const ListedSave& save : list_folder_saves(folder))
        if (!save.backups.empty()) all.push_back(backups_of(save));
    return all;
}

TrashResult trash_backups(const std::string& save, const std::vector<std::string>& backups,
                          const AskTrash& ask) {
    TrashResult result;
    const SaveBackups all = backups_of_save(save);
    result.chosen.save = all.save;
    result.chosen.gone = all.gone;
    if (all.backups.empty()) {
        result.end = TrashEnd::No_Backups;
        return result;
    }
    if (backups.empty()) {
        result.chosen.backups = all.backups;
    } else {
        for (const std::string& named : backups) {
            const ListedBackup* found = nullptr;
            for (const ListedBackup& backup : all.backups)
                if (same_path(named, backup.path)) found = &backup;
            if (!found) {
                result.end = TrashEnd::Not_A_Backup;
                result.not_backup = named;
                return result;
            }
            bool chosen_already = false;
            for (const ListedBackup& backup : result.chosen.backups)
                chosen_already = chosen_already || backup.path == found->path;
            if (!chosen_already) result.chosen.backups.push_back(*found);
        }
    }
    if (!ask(result.chosen)) {
        result.end = TrashEnd::Declined;
        return result;
    }
    result.end = TrashEnd::Trashed;
    for (const ListedBackup& backup : result.chosen.backups) {
        if (const SysError error = trash_path(backup.path))
            result.left.emplace_back(backup.path, IoError(error));
        else
            result.trashed.push_back(backup.path);
    }
    return result;
}

}  // namespace duduziv
