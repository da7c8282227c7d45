// Restoring a backup: its bytes copied into the replace step that the grow uses.
#include "savefile/restore_backup.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "runtime/byte_file.h"
#include "savefile/put_in_place.h"
#include "savefile/save_lock.h"

namespace duduziv {

namespace {

constexpr std::size_t kBlock = 1024 * 1024;

bool unchanged(const FileFacts& now, std::int64_t size, const FileFacts& seen,
               std::int64_t seen_size) {
    return same_file(now, seen) && now.modified_ns == seen.modified_ns && size == seen_size;
}

// Calls `step` with the count of each block of at most 1 MiB that `size` bytes make, in order,
// until it returns false; whether every block was taken.
template <class Step>
bool in_blocks(std::int64_t size, Step step) {
    for (std::int64_t at = 0; at < size;) {
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(kBlock), size - at));
        if (!step(n)) return false;
        at += static_cast<std::int64_t>(n);
    }
    return true;
}

void copy_all(ByteFile& from, ByteFile& to, std::int64_t size) {
    auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    from.seek(0);
    in_blocks(size, [&](std::size_t n) {
        from.read_exact(buffer.get(), n);
        to.write_exact(buffer.get(), n);
        return true;
    });
}

// Whether the two open files hold the same `size` bytes.
bool same_bytes(ByteFile& a, ByteFile& b, std::int64_t size) {
    if (a.size() != size || b.size() != size) return false;
    auto x = std::make_unique_for_overwrite<char[]>(kBlock);
    auto y = std::make_unique_for_overwrite<char[]>(kBlock);
    a.seek(0);
    b.seek(0);
    return in_blocks(size, [&](std::size_t n) {
        a.read_exact(x.get(), n);
        b.read_exact(y.get(), n);
        return std::memcmp(x.get(), y.get(), n) == 0;
    });
}

// The save is gone: the copy is made new under its name, and removed again unless it is whole.
RestoreOutcome restore_gone(const std::string& save, ByteFile& backup, std::int64_t size,
                            const FileFacts& facts) {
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
                              const RestoreSeen& seen) {
    RestoreOutcome outcome;
    ByteFile backup_file;
    backup_file.bind(backup);
    OpenedFile from(backup_file, Access::Read_Only);
    const std::int64_t size = from->size();
    if (!unchanged(from->facts(), size, seen.backup, seen.backup_size)) {
        outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
        return outcome;
    }
    if (!seen.save) {
        if (probe_path(save) != PathKind::Missing) {
            outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
            return outcome;
        }
        return restore_gone(save, *from, size, seen.backup);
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
    const PutOutcome put = put_in_place(path, *current, read, content);
    outcome.refusal = put.refusal;
    outcome.kept = put.backup;
    return outcome;
}

}  // namespace duduziv
