// A new file put in the place of a save: made, checked, then swapped in the one way the system has.
#include "savefile/put_in_place.h"

#include "runtime/block_copy.h"
#include "savefile/save_lock.h"

namespace duduziv {

namespace {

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
        if (BlockCopy().pass(save, 0, save.size(), {.write_to = &out}) != Passed::Whole)
            throw IoError(kShortRead);
        // The backup is the save as it was, its time too.
        (void)out.set_modified(facts.modified_ns);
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

Refusal changed() {
    return Refusal{RefusalKind::Changed_Since_Load};
}

std::optional<Refusal> held_open(const IoError& error) {
    if (error.code() == kSharingViolation || error.code() == kLockViolation)
        return Refusal{RefusalKind::Held_Open, {}, error.code()};
    return std::nullopt;
}

// What every way of replacing works with: the save as it was read, the new file written and
// read back, and the checks of the save.
struct Replacing {
    const std::string& path;
    ByteFile& save;
    const FileFacts& read;
    const NewContent& content;
    NewFile& out;
    SaveLease& lease;
    bool by_bytes;  // without a lease only the save's bytes tell whether another program wrote it

    bool save_unchanged() const { return content.save_unchanged(by_bytes); }
};

PutOutcome refused(Refusal why) {
    PutOutcome outcome;
    outcome.refusal = why;
    return outcome;
}

PutOutcome replaced(std::string backup, std::uint32_t other_names) {
    PutOutcome outcome;
    outcome.backup = std::move(backup);
    outcome.other_names = other_names;
    return outcome;
}

// The result of `step`; where it throws, `undo` is tried before the error goes on (a failure of
// the undo itself is not told: the first failure is).
template <class Step, class Undo>
auto undone_on_failure(Step step, Undo undo) -> decltype(step()) {
    try {
        return step();
    } catch (const IoError&) {
        try {
            undo();
        } catch (const IoError&) {
        }
        throw;
    }
}

// Windows: the one call that keeps what the save carries replaces it and makes the backup.
PutOutcome replace_keeping(Replacing& r) {
    FileSystem& system = current_file_system();
    r.out.file.close();
    // What the system allowed on the save stays: its attributes.
    copy_permissions(r.path, r.out.path);
    if (!r.save_unchanged() || !path_names(r.path, r.read)) return refused(changed());
    const std::string backup = free_backup_name(r.path);
    if (SysError error = system.replace_keeping(r.out.path, r.path, backup)) {
        // A replace that moved the save to the backup's name and then could not move the new
        // file in: the save goes back to its own name.
        if (probe_path(r.path) == PathKind::Missing && path_facts(backup))
            replace_path(backup, r.path);
        if (std::optional<Refusal> held = held_open(IoError(error))) return refused(*held);
        throw IoError(error);
    }
    r.out.placed = true;
    // Written meanwhile (or not to be read to tell): the save goes back, the path holding what
    // that program wrote, and the new file is gone with it.
    const auto undo = [&] {
        // Windows replaces nothing with a file that is open (the save, held until now).
        r.save.close_quietly();
        if (SysError error = system.replace_keeping(backup, r.path, "")) throw IoError(error);
    };
    if (!undone_on_failure([&] { return r.save_unchanged(); }, undo)) {
        undo();
        return refused(changed());
    }
    return replaced(backup, r.read.links - 1);
}

// No exchange here (vfat, exFAT, some FUSE file systems): the new file is renamed over the
// save, as a rename does.
void rename_over(Replacing& r, Backup& backup) {
    try {
        replace_path(r.out.path, r.path);
    } catch (const IoError&) {
        // A replace reported as failed after the new file took its place: the backup is then
        // the only copy of the original and stays.
        if (probe_path(r.out.path) != PathKind::Missing) throw;
    }
    r.out.placed = true;
    backup.kept = true;
}

// The exchange done, the save stands at the new file's name, and the new file at the path. It
// goes back (through whichever name it has then) where what was moved out is another
// program's file put there at the last moment, where another program opened the save
// meanwhile (it may write it still) or wrote it since the last check, and where a call fails
// on the way.
std::optional<Refusal> settle_exchange(Replacing& r, Backup& backup) {
    FileSystem& system = current_file_system();
    std::string save_name = r.out.path;
    const auto undo = [&] {
        if (SysError error = system.exchange(save_name, r.path)) throw IoError(error);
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
    } synced{system, r.path};
    const bool settled = undone_on_failure(
        [&] {
            const std::optional<FileFacts> moved_out = path_facts(r.out.path);
            if (!moved_out || !same_file(*moved_out, r.read)) {
                undo();
                return false;
            }
            if (backup.linked) {
                // The save keeps its backup's name only: the moment of a leftover name ends.
                remove_path(r.out.path);
                save_name = backup.path;
                r.out.path.clear();
            }
            // The lease ends next, the names settled: a program that opened the save by its
            // path before the exchange (its notice sent by the moment the lease ends) would
            // write the save, now the backup.
            if (r.lease.end() || !r.save_unchanged()) {
                undo();
                return false;
            }
            if (!r.out.path.empty()) remove_path(r.out.path);
            return true;
        },
        undo);
    if (!settled) return changed();
    r.out.placed = true;
    backup.kept = true;
    return std::nullopt;
}

// POSIX: the new file takes the save's name, the save keeping a second name as its backup;
// by an exchange of the two names where the file system has one, else by a rename.
PutOutcome replace_by_names(Replacing& r) {
    // (An unnamed file has them from the extras already.)
    if (!r.out.unnamed) copy_permissions(r.path, r.out.path);
    // Written or replaced by another program since it was read: it is left as it came.
    if (r.lease.broken() || !r.save_unchanged() || !path_names(r.path, r.read))
        return refused(changed());
    // From here to the exchange's end only names change, one call after another, so that a
    // program killed meanwhile leaves a name behind only for those moments.
    if (r.out.unnamed) r.out.name(r.path);
    // Its last word on the writes (a network file system's, say) comes with the close.
    r.out.file.close();
    Backup backup(r.path, r.save, r.read);
    // The backup's second name may have been given to a file put there meanwhile.
    if (!path_names(r.path, r.read)) return refused(changed());
    const std::uint32_t other_names = r.read.links - 1 - (backup.linked && !backup.made ? 1 : 0);

    const SysError exchanged = current_file_system().exchange(r.out.path, r.path);
    if (exchanged.code == kNotSupported && !exchanged.raw) {
        rename_over(r, backup);
    } else {
        if (exchanged) throw IoError(exchanged);
        if (std::optional<Refusal> why = settle_exchange(r, backup)) return refused(*why);
    }
    return replaced(backup.path, other_names);
}

// The new file made, given the save's owner and what it carries, written, and read back: what
// every way of replacing starts from. A refusal here leaves nothing of ours.
std::optional<Refusal> written(NewFile& out, ByteFile& save, const FileFacts& read,
                               const NewContent& content, bool by_bytes) {
    // The player's save stays theirs when root (through sudo, say) or a member of its group
    // grows it, and keeps what it carries; both are settled before anything is written.
    if (!out.file.set_owner(read.owner, read.group)) return Refusal{RefusalKind::Owner_Not_Kept};
    if (!save.copy_extras_to(out.file)) return Refusal{RefusalKind::Extras_Not_Kept};
    if (!content.write(out.file, by_bytes)) return changed();
    give_time(out.file, content.time, content.time_from);
    out.file.flush();
    if (!content.reads_back(out.file)) return Refusal{RefusalKind::Rewrite_Not_Checked};
    return std::nullopt;
}

}  // namespace

std::vector<std::string> leftovers_beside(const std::string& save_path) {
    std::vector<std::string> found;
    for (int n = 0; n < kMaxNumbered; ++n) {
        std::string candidate = numbered(save_path, n, ".tmp");
        if (probe_path(candidate) != PathKind::Regular) break;
        found.push_back(std::move(candidate));
    }
    return found;
}

std::string numbered(const std::string& path, int n, const char* suffix) {
    return n == 0 ? path + suffix : path + "." + std::to_string(n) + suffix;
}

PutOutcome put_in_place(const std::string& path, ByteFile& save, const FileFacts& read,
                        const NewContent& content) {
    FileSystem& system = current_file_system();
    // Another program that holds the save open so that it cannot be replaced is told before
    // anything is written.
    if (SysError error = system.check_replaceable(path)) {
        if (std::optional<Refusal> held = held_open(IoError(error))) return refused(*held);
        throw IoError(error);
    }
    SaveLease lease(save);
    const bool by_bytes = !lease.held();
    NewFile out(path, read);
    if (std::optional<Refusal> why = written(out, save, read, content, by_bytes))
        return refused(*why);
    Replacing replacing{path, save, read, content, out, lease, by_bytes};
    return system.replace_keeps_backup() ? replace_keeping(replacing) : replace_by_names(replacing);
}

}  // namespace duduziv
