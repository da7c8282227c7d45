// A new file put in the place of a save: made unnamed where it can be, checked, exchanged.
#include "savefile/put_in_place.h"

#include <memory>

#include "savefile/save_lock.h"

namespace duduziv {

namespace {

constexpr std::size_t kCopyBlock = 1024 * 1024;
constexpr int kMaxNumbered = 1000;

// The new file: without a name until it is whole where the file system makes such files
// (a program killed meanwhile leaves nothing), else "X.tmp" from the start; its name is
// removed on every way out until it has taken the save's place.
struct NewFile {
    ByteFile file;
    std::string path;  // its name, once it has one
    bool unnamed = false;
    bool placed = false;

    NewFile(const std::string& save, const FileFacts& like) {
        if (file.create_unnamed(save, like.mode)) {
            unnamed = true;
            return;
        }
        for (int n = 0; n < kMaxNumbered; ++n) {
            std::string candidate = numbered(save, n, ".tmp");
            file.bind(candidate);
            if (file.create_new(like.mode)) {
                path = std::move(candidate);
                return;
            }
        }
        throw IoError(kFileExists);
    }
    // The name it needs for the exchange, the first free one.
    void name(const std::string& save) {
        for (int n = 0; n < kMaxNumbered; ++n) {
            std::string candidate = numbered(save, n, ".tmp");
            if (file.give_name(candidate)) {
                path = std::move(candidate);
                return;
            }
        }
        throw IoError(kFileExists);
    }
    ~NewFile() {
        file.close_quietly();
        if (!path.empty() && !placed) remove_path_quietly(path);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
};

// A copy of the open save as a new file at `to`, flushed, with its owner and permissions:
// false when something stands at `to` already. A failure leaves nothing at `to`.
bool copy_as_new(ByteFile& save, const std::string& from, const std::string& to,
                 const FileFacts& facts) {
    ByteFile out;
    out.bind(to);
    if (!out.create_new(facts.mode)) return false;
    try {
        if (!out.set_owner(facts.owner, facts.group)) throw IoError(kAccessDenied);
        auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBlock);
        const std::int64_t size = save.size();
        save.seek(0);
        for (std::int64_t at = 0; at < size;) {
            const auto n = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(kCopyBlock), size - at));
            save.read_exact(buffer.get(), n);
            out.write_exact(buffer.get(), n);
            at += static_cast<std::int64_t>(n);
        }
        out.flush();
        out.close();
        copy_permissions(from, to);
    } catch (const IoError&) {
        out.close_quietly();
        remove_path_quietly(to);
        throw;
    }
    return true;
}

// The save's second name (a copy where the file system has no second names), removed again
// when the new file does not take its place. A backup left by an earlier run that is still
// the save itself (the same file) is taken as it stands.
struct Backup {
    std::string path;
    bool linked = false;  // a second name of the save, not a copy
    bool made = false;    // by this run
    bool kept = false;

    Backup(const std::string& save_path, ByteFile& save, const FileFacts& read) {
        bool links = true;
        for (int n = 0; n < kMaxNumbered; ++n) {
            std::string candidate = numbered(save_path, n, ".bak");
            if (links) {
                const LinkOutcome outcome = link_path(save_path, candidate);
                if (outcome == LinkOutcome::Linked) {
                    path = std::move(candidate);
                    linked = made = true;
                    return;
                }
                if (outcome == LinkOutcome::Taken) {
                    if (is_save(candidate, read)) {
                        path = std::move(candidate);
                        linked = true;
                        return;
                    }
                    continue;
                }
                links = false;
            }
            if (copy_as_new(save, save_path, candidate, read)) {
                path = std::move(candidate);
                made = true;
                return;
            }
        }
        throw IoError(kFileExists);
    }
    ~Backup() {
        if (made && !kept) remove_path_quietly(path);
    }
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    static bool is_save(const std::string& candidate, const FileFacts& read) {
        const std::optional<FileFacts> there = path_facts(candidate);
        return there && same_file(*there, read);
    }
};

// The first backup name that is free. (A backup that is still the save itself is not used
// again here: Windows keeps the name of a file removed while it is open, the save's own,
// until that file is closed.)
std::string free_backup_name(const std::string& save_path) {
    for (int n = 0; n < kMaxNumbered; ++n) {
        std::string candidate = numbered(save_path, n, ".bak");
        if (!path_facts(candidate)) return candidate;
    }
    throw IoError(kFileExists);
}

// The files "X.tmp", "X.1.tmp", ... that stand beside the save: an earlier run's new files,
// left where it was ended before it could remove them.
std::vector<std::string> leftovers_beside(const std::string& save_path) {
    std::vector<std::string> found;
    for (int n = 0; n < kMaxNumbered; ++n) {
        std::string candidate = numbered(save_path, n, ".tmp");
        if (probe_path(candidate) != PathKind::Regular) break;
        found.push_back(std::move(candidate));
    }
    return found;
}

Refusal changed() {
    return Refusal{RefusalKind::Changed_Since_Load};
}

std::optional<Refusal> held_open(const IoError& error) {
    if (error.code() == kSharingViolation || error.code() == kLockViolation)
        return Refusal{RefusalKind::Held_Open, {}, error.code()};
    return std::nullopt;
}

// Windows: the one call that keeps what the save carries replaces it and makes the backup.
PutOutcome replace_keeping(const std::string& path, ByteFile& save, const FileFacts& read,
                           NewFile& out, const NewContent& content, bool by_bytes,
                           PutOutcome outcome) {
    out.file.close();
    // What the system allowed on the save stays: its attributes.
    copy_permissions(path, out.path);
    if (!content.save_unchanged(by_bytes) || !path_names(path, read)) {
        outcome.refusal = changed();
        return outcome;
    }
    const std::string backup = free_backup_name(path);
    if (SysError error = current_file_system().replace_keeping(out.path, path, backup)) {
        // A replace that moved the save to the backup's name and then could not move the new
        // file in: the save goes back to its own name.
        if (probe_path(path) == PathKind::Missing && path_facts(backup)) replace_path(backup, path);
        if (std::optional<Refusal> held = held_open(IoError(error))) {
            outcome.refusal = held;
            return outcome;
        }
        throw IoError(error);
    }
    outcome.other_names = read.links - 1;
    out.placed = true;
    // Written meanwhile (or not to be read to tell): the save goes back, the path holding what
    // that program wrote, and the new file is gone with it.
    auto undo = [&] {
        // Windows replaces nothing with a file that is open (the save, held until now).
        save.close_quietly();
        if (SysError error = current_file_system().replace_keeping(backup, path, ""))
            throw IoError(error);
    };
    bool unchanged = false;
    try {
        unchanged = content.save_unchanged(by_bytes);
    } catch (const IoError&) {
        try {
            undo();
        } catch (const IoError&) {
        }
        throw;
    }
    if (!unchanged) {
        undo();
        outcome.refusal = changed();
        return outcome;
    }
    outcome.backup = backup;
    return outcome;
}

}  // namespace

std::string numbered(const std::string& path, int n, const char* suffix) {
    return n == 0 ? path + suffix : path + "." + std::to_string(n) + suffix;
}

PutOutcome put_in_place(const std::string& path, ByteFile& save, const FileFacts& read,
                        const NewContent& content) {
    PutOutcome outcome;
    FileSystem& system = current_file_system();
    outcome.leftovers = leftovers_beside(path);
    // Another program that holds the save open so that it cannot be replaced is told before
    // anything is written.
    if (SysError error = system.check_replaceable(path)) {
        if (std::optional<Refusal> held = held_open(IoError(error))) {
            outcome.refusal = held;
            return outcome;
        }
        throw IoError(error);
    }
    SaveLease lease(save);
    // Without a lease only the save's bytes, read again, tell whether another program wrote it.
    const bool by_bytes = !lease.held();
    NewFile out(path, read);
    // The player's save stays theirs when root (through sudo, say) or a member of its group
    // grows it, and keeps what it carries; both are settled before anything is written.
    if (!out.file.set_owner(read.owner, read.group)) {
        outcome.refusal = Refusal{RefusalKind::Owner_Not_Kept};
        return outcome;
    }
    if (!save.copy_extras_to(out.file)) {
        outcome.refusal = Refusal{RefusalKind::Extras_Not_Kept};
        return outcome;
    }
    if (!content.write(out.file, by_bytes)) {
        outcome.refusal = changed();
        return outcome;
    }
    out.file.flush();
    if (!content.reads_back(out.file)) {
        outcome.refusal = Refusal{RefusalKind::Rewrite_Not_Checked};
        return outcome;
    }
    if (system.replace_keeps_backup())
        return replace_keeping(path, save, read, out, content, by_bytes, outcome);

    // (An unnamed file has them from the extras already.)
    if (!out.unnamed) copy_permissions(path, out.path);
    // Written or replaced by another program since it was read: it is left as it came.
    if (lease.broken() || !content.save_unchanged(by_bytes) || !path_names(path, read)) {
        outcome.refusal = changed();
        return outcome;
    }
    // From here to the exchange's end only names change, one call after another, so that a
    // program killed meanwhile leaves a name behind only for those moments.
    if (out.unnamed) out.name(path);
    // Its last word on the writes (a network file system's, say) comes with the close.
    out.file.close();
    Backup backup(path, save, read);
    // The backup's second name may have been given to a file put there meanwhile.
    if (!path_names(path, read)) {
        outcome.refusal = changed();
        return outcome;
    }
    outcome.other_names = read.links - 1 - (backup.linked && !backup.made ? 1 : 0);

    SysError exchanged = system.exchange(out.path, path);
    if (exchanged.code == kNotSupported && !exchanged.raw) {
        // No exchange here (vfat, exFAT, some FUSE file systems): the new file is renamed
        // over the save, as a rename does.
        try {
            replace_path(out.path, path);
        } catch (const IoError&) {
            // A replace reported as failed after the new file took its place: the backup is
            // then the only copy of the original and stays.
            if (probe_path(out.path) != PathKind::Missing) throw;
        }
        out.placed = true;
        backup.kept = true;
        outcome.backup = backup.path;
        return outcome;
    }
    if (exchanged) throw IoError(exchanged);

    // The save now stands at the new file's name, and the new file at the path. It goes back
    // (through whichever name it has then) where what was moved out is another program's file
    // put there at the last moment, where another program opened the save meanwhile (it may
    // write it still) or wrote it since the last check, and where a call fails on the way.
    std::string save_name = out.path;
    auto undo = [&] {
        if (SysError error = system.exchange(save_name, path)) throw IoError(error);
        // The new file now stands at that name.
        if (save_name == backup.path) {
            remove_path_quietly(save_name);
            backup.made = false;
        }
    };
    // The names as they stand at the end, on the disk before anything is reported.
    struct Synced {
        FileSystem& system;
        const std::string& path;
        ~Synced() { system.sync_folder(path); }
    } synced{system, path};
    try {
        const std::optional<FileFacts> moved_out = path_facts(out.path);
        if (!moved_out || !same_file(*moved_out, read)) {
            undo();
            outcome.refusal = changed();
            return outcome;
        }
        if (backup.linked) {
            // The save keeps its backup's name only: the moment of a leftover name ends.
            remove_path(out.path);
            save_name = backup.path;
            out.path.clear();
        }
        // The lease ends next, the names settled: a program that opened the save by its path
        // before the exchange (its notice sent by the moment the lease ends) would write the
        // save, now the backup.
        if (lease.end() || !content.save_unchanged(by_bytes)) {
            undo();
            outcome.refusal = changed();
            return outcome;
        }
        if (!out.path.empty()) remove_path(out.path);
    } catch (const IoError&) {
        try {
            undo();
        } catch (const IoError&) {
        }
        throw;
    }
    out.placed = true;
    backup.kept = true;
    outcome.backup = backup.path;
    return outcome;
}

}  // namespace duduziv
