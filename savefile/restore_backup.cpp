// Restoring a backup: its bytes copied into the replace step that the grow uses.
#include "savefile/restore_backup.h"

#include "runtime/block_copy.h"
#include "runtime/byte_file.h"
#include "savefile/put_in_place.h"
#include "savefile/record_chain.h"
#include "savefile/save_lock.h"

namespace duduziv {

namespace {

bool unchanged(const FileFacts& now, std::int64_t size, const FileFacts& seen,
               std::int64_t seen_size) {
    return same_file(now, seen) && now.modified_ns == seen.modified_ns && size == seen_size;
}

void copy_all(ByteFile& from, ByteFile& to, std::int64_t size) {
    if (BlockCopy().pass(from, 0, size, {.write_to = &to}) != Passed::Whole)
        throw IoError(kShortRead);
}

// Whether the two open files hold the same `size` bytes.
bool same_bytes(ByteFile& a, ByteFile& b, std::int64_t size) {
    if (a.size() != size || b.size() != size) return false;
    const Passed passed = BlockCopy().pass(a, 0, size, {.compare_with = &b});
    if (passed == Passed::Ended_Early) throw IoError(kShortRead);
    return passed == Passed::Whole;
}

// The save is gone: the copy is made new under its name, and removed again unless it is whole.
RestoreOutcome restore_gone(const std::string& save, ByteFile& backup, std::int64_t size,
                            const FileFacts& facts, SaveTime time) {
    RestoreOutcome outcome;
    ByteFile out;
    out.bind(save);
    if (!out.create_new(facts.mode)) {
        outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
        return outcome;
    }
    bool whole = false;
    try {
        // The restored save stays the backup's owner's, as a grow keeps the save's.
        if (!out.set_owner(facts.owner, facts.group)) {
            out.close_quietly();
            remove_path_quietly(save);
            outcome.refusal = Refusal{RefusalKind::Owner_Not_Kept};
            return outcome;
        }
        copy_all(backup, out, size);
        give_time(out, time, facts.modified_ns);
        out.flush();
        whole = same_bytes(out, backup, size);
        out.close();
    } catch (const IoError&) {
        out.close_quietly();
        remove_path_quietly(save);
        throw;
    }
    if (!whole) {
        remove_path_quietly(save);
        outcome.refusal = Refusal{RefusalKind::Rewrite_Not_Checked};
    }
    return outcome;
}

// The facts and the size of the file at `path`, opened for reading only.
void seen_of(const std::string& path, FileFacts& facts, std::int64_t& size) {
    ByteFile file;
    file.bind(path);
    OpenedFile opened(file, Access::Read_Only);
    facts = opened->facts();
    size = opened->size();
    opened->close();
}

}  // namespace

RestoreSeen look_at(const std::string& save, const std::string& backup) {
    RestoreSeen seen;
    seen_of(backup, seen.backup, seen.backup_size);
    if (probe_path(save) == PathKind::Missing) return seen;
    seen.save.emplace();
    seen_of(save, *seen.save, seen.save_size);
    return seen;
}

RestoreOutcome restore_backup(const std::string& save, const std::string& backup,
                              const RestoreSeen& seen, SaveTime time) {
    RestoreOutcome outcome;
    ByteFile backup_file;
    backup_file.bind(backup);
    OpenedFile from(backup_file, Access::Read_Only);
    const std::int64_t size = from->size();
    if (!unchanged(from->facts(), size, seen.backup, seen.backup_size)) {
        outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
        return outcome;
    }
    // What is put back is a save the game reads: its records chain to its end, as a grow asks
    // of the save it rewrites. A backup cut short (copied in part) is refused.
    const RecordChain chain = read_record_chain(*from);
    if (!chain.chains) {
        outcome.refusal = Refusal{RefusalKind::Backup_Broken_Chain, chain.broken};
        return outcome;
    }
    if (!seen.save) {
        if (probe_path(save) != PathKind::Missing) {
            outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
            return outcome;
        }
        return restore_gone(save, *from, size, seen.backup, time);
    }

    // Through a symbolic link, the file it leads to is replaced, as the grow does.
    const std::string path = resolved_path(save);
    ByteFile save_file;
    save_file.bind(path);
    OpenedFile current(save_file);
    if (const std::optional<Refusal> refusal = lock_save(*current, path)) {
        outcome.refusal = refusal;
        return outcome;
    }
    const FileFacts read = current->facts();
    const std::int64_t read_size = current->size();
    if (!unchanged(read, read_size, *seen.save, seen.save_size)) {
        outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
        return outcome;
    }
    NewContent content;
    content.write = [&](ByteFile& out, bool) {
        copy_all(*from, out, size);
        return true;
    };
    content.reads_back = [&](ByteFile& out) { return same_bytes(out, *from, size); };
    content.save_unchanged = [&](bool) {
        return unchanged(current->facts(), current->size(), read, read_size);
    };
    content.time = time;
    content.time_from = seen.backup.modified_ns;
    const PutOutcome put = put_in_place(path, *current, read, content);
    outcome.refusal = put.refusal;
    outcome.kept = put.backup;
    return outcome;
}

}  // namespace duduziv
