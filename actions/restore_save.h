// A backup put back in its save's place, with every check made before the question: the one
// restore that the command line and the saves window run.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "actions/save_list.h"
#include "runtime/io_error.h"
#include "savefile/refusal.h"
#include "savefile/save_time.h"

namespace duduziv {

// Where a restore ended.
enum class RestoreEnd {
    Restored,
    Declined,           // the question was answered no
    No_Backup,          // none named, and none beside the save
    Save_Unreadable,    // the save is there and cannot be read: `error`
    Backup_Unreadable,  // the backup cannot be read: `error`
    Backup_No_Save,     // the backup holds no save's facts: `backup.facts` says why
    Backup_Is_Save,     // the backup is another name of the save itself
    Refused,            // the restore found a reason to write nothing: `refusal`
    Failed,             // a file call failed during the restore, both files as they were
};

struct RestoreResult {
    RestoreEnd end = RestoreEnd::No_Backup;
    ListedSave save;    // the save as read before the question (gone: only backups left)
    ListedSave backup;  // the backup chosen, as read before the question
    std::optional<Refusal> refusal;
    std::optional<IoError> error;
    std::string kept;  // Restored: the file it replaced, kept as this backup (empty: gone)
};

// The question: the save and the backup as they are now; true puts the backup back.
using AskRestore = std::function<bool(const ListedSave& save, const ListedSave& backup)>;

// Restores `backup` (none: the newest beside the save) into `save`'s place after `ask`. A
// save that is gone gets a named backup back. Nothing is asked, and nothing written, when the
// backup is no save, is the save itself under another name, or either cannot be read; either
// file changed after the question refuses it. The save put back gets the time `time` asks for,
// from the backup's.
RestoreResult restore_save(const std::string& save, const std::optional<std::string>& backup,
                           const AskRestore& ask, SaveTime time = SaveTime::Keep_Order);

}  // namespace duduziv
