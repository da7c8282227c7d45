// A grow's backup put back in its save's place, with the grow's care: the save kept in turn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/file_system.h"
#include "savefile/refusal.h"
#include "savefile/save_time.h"

namespace duduziv {

// The two files as they stood when the question was put; a change to either afterwards
// refuses the restore.
struct RestoreSeen {
    std::optional<FileFacts> save;  // none: the save is gone (only its backups are left)
    std::int64_t save_size = -1;
    FileFacts backup;
    std::int64_t backup_size = 0;
};

// Looks at both files (the save through its links, as the grow rewrites it). Throws IoError
// when the backup cannot be read, or the save is there and cannot be.
RestoreSeen look_at(const std::string& save, const std::string& backup);

// Whether the backup is another name of the save itself: nothing to restore.
inline bool backup_is_save(const RestoreSeen& seen) {
    return seen.save && same_file(*seen.save, seen.backup);
}

struct RestoreOutcome {
    std::optional<Refusal> refusal;  // why nothing changed; none when restored
    std::string kept;  // the file it replaced, kept as this backup (none: it was gone)
};

// Puts a copy of the backup in the place of the save, as the grow puts its new file there:
// written beside it, flushed, read back and compared with the backup, then exchanged with the
// save, which stays as the next free backup (NAME.N.bak), so that a second restore undoes the
// first. The backup itself stays. A save that is gone gets the copy under its name, made new
// (nothing that appeared there meanwhile is overwritten). A backup whose records do not chain
// to its end (cut short, or no save at all) is refused as Backup_Broken_Chain, as the grow
// refuses such a save, before anything is written. Either file changed since `seen` refuses it
// as changed; throws IoError at the first failing call, leaving both as they were. The save
// put back gets the time `time` asks for, from the backup's; the one it replaced keeps its own.
RestoreOutcome restore_backup(const std::string& save, const std::string& backup,
                              const RestoreSeen& seen, SaveTime time = SaveTime::Keep_Order);

}  // namespace duduziv
