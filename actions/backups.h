// The backups that grows and restores keep beside a save: listed with what each holds, and
// moved into the user's trash after a question, never deleted outright.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actions/save_list.h"
#include "runtime/io_error.h"
#include "savefile/header_facts.h"

namespace duduziv {

struct ListedBackup {
    std::string path;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    HeaderFacts facts;             // without the picture
    std::optional<IoError> error;  // it could not be read
};

// A save and its backups, newest first. A save that is gone is named by the path it had.
struct SaveBackups {
    std::string save;
    bool gone = false;
    std::vector<ListedBackup> backups;
};

// The backups of the save at `path` (none is no error).
SaveBackups backups_of_save(const std::string& path);
// The backups of every save in `folder` that has some, saves that are gone among them. Throws
// IoError when the folder cannot be read.
std::vector<SaveBackups> backups_in_folder(const std::string& folder);

// Where moving backups into the trash ended.
enum class TrashEnd {
    Trashed,       // every backup chosen went; some may have stayed: `left`
    Declined,      // the question was answered no
    No_Backups,    // the save has none
    Not_A_Backup,  // `not_backup` is no backup of the save
};

struct TrashResult {
    TrashEnd end = TrashEnd::No_Backups;
    SaveBackups chosen;  // the save and the backups chosen, as listed before the question
    std::string not_backup;
    std::vector<std::string> trashed;
    std::vector<std::pair<std::string, IoError>> left;  // not taken by a trash, with why
};

// The question: the backups about to go.
using AskTrash = std::function<bool(const SaveBackups& chosen)>;

// Moves the backups of `save` named in `backups` (none named: all of them) into the trash
// after `ask`. A name that is not one of the save's backups refuses the whole, before the
// question.
TrashResult trash_backups(const std::string& save, const std::vector<std::string>& backups,
                          const AskTrash& ask);

}  // namespace duduziv
