// The restore's checks in order, then the question, then the restore itself.
#include "actions/restore_save.h"

#include "runtime/byte_file.h"
#include "savefile/record_chain.h"
#include "savefile/restore_backup.h"

namespace duduziv {

RestoreResult restore_save(const std::string& save, const std::optional<std::string>& backup,
                           const AskRestore& ask, SaveTime time) {
    RestoreResult result;
    result.save = list_save(save);
    // A save that is gone may get a backup named for it back.
    if (result.save.error && result.save.error->code() == kFileNotFound && backup) {
        result.save.error.reset();
        result.save.gone = true;
    }
    if (result.save.error) {
        result.end = RestoreEnd::Save_Unreadable;
        result.error = result.save.error;
        return result;
    }

    if (backup) {
        result.backup.path = *backup;
    } else if (!result.save.backups.empty()) {
        result.backup.path = result.save.backups.front().path;  // the newest
    } else {
        result.end = RestoreEnd::No_Backup;
        return result;
    }
    read_listed(result.backup);
    if (result.backup.error) {
        result.end = RestoreEnd::Backup_Unreadable;
        result.error = result.backup.error;
        return result;
    }
    if (!result.backup.facts.found()) {
        result.end = RestoreEnd::Backup_No_Save;
        return result;
    }
    // A backup cut short (copied in part) is no save the game could load: refused before the
    // question, and again by the restore itself should it change after it.
    try {
        ByteFile file;
        file.bind(result.backup.path);
        OpenedFile opened(file, Access::Read_Only);
        const RecordChain chain = read_record_chain(*opened);
        opened->close();
        if (!chain.chains) {
            result.end = RestoreEnd::Refused;
            result.refusal = Refusal{RefusalKind::Backup_Broken_Chain, chain.broken};
            return result;
        }
    } catch (const IoError& error) {
        result.end = RestoreEnd::Backup_Unreadable;
        result.error = error;
        return result;
    }

    RestoreSeen seen;
    try {
        seen = look_at(save, result.backup.path);
    } catch (const IoError& error) {
        result.end = RestoreEnd::Save_Unreadable;
        result.error = error;
        return result;
    }
    if (backup_is_save(seen)) {
        result.end = RestoreEnd::Backup_Is_Save;
        return result;
    }

    if (!ask(result.save, result.backup)) {
        result.end = RestoreEnd::Declined;
        return result;
    }
    try {
        RestoreOutcome outcome = restore_backup(save, result.backup.path, seen, time);
        if (outcome.refusal) {
            result.end = RestoreEnd::Refused;
            result.refusal = outcome.refusal;
        } else {
            result.end = RestoreEnd::Restored;
            result.kept = std::move(outcome.kept);
        }
    } catch (const IoError& error) {
        result.end = RestoreEnd::Failed;
        result.error = error;
    }
    return result;
}

}  // namespace duduziv
