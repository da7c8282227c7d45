// Rewriting a save through a new file in the same folder, replaced atomically.
#include "savefile/rewrite_save.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "savefile/bytes_at.h"

namespace duduziv {

namespace {

constexpr std::size_t kCopyBlock = 1024 * 1024;
constexpr int kMaxNumbered = 1000;

// "X.ess.bak", then "X.ess.1.bak", "X.ess.2.bak", ...
std::string numbered(const std::string& path, int n, const char* suffix) {
    return n == 0 ? path + suffix : path + "." + std::to_string(n) + suffix;
}

void copy_range(ByteFile& from, ByteFile& to, std::int64_t begin, std::int64_t end, char* buffer) {
    from.seek(begin);
    while (begin < end) {
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(kCopyBlock), end - begin));
        from.read_exact(buffer, n);
        to.write_exact(buffer, n);
        begin += static_cast<std::int64_t>(n);
    }
}

// The new file, removed on every way out until it has taken the original's place; never
// open to more than the original's mode allows.
struct NewFile {
    ByteFile file;
    std::string path;  // set once this program made the file
    bool placed = false;

    NewFile(const std::string& original, const FileFacts& like) {
        for (int n = 0; n < kMaxNumbered; ++n) {
            std::string candidate = numbered(original, n, ".tmp");
            file.bind(candidate);
            if (file.create_new(like.mode)) {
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

// A copy of the file at `from` as a new file at `to`, flushed, with its owner and permissions:
// false when something stands at `to` already. A failure leaves nothing at `to`.
bool copy_as_new(const std::string& from, const std::string& to) {
    ByteFile in;
    in.bind(from);
    OpenedFile source(in);
    const FileFacts facts = source->facts();
    ByteFile out;
    out.bind(to);
    if (!out.create_new(facts.mode)) return false;
    try {
        if (!out.set_owner(facts.owner, facts.group)) throw IoError(kAccessDenied);
        auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBlock);
        copy_range(*source, out, 0, source->size(), buffer.get());
        source->close();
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

// The original's second name (a copy where the file system has no second names), removed
// again when the new file does not take its place.
struct Backup {
    std::string path;
    bool kept = false;

    explicit Backup(const std::string& original) {
        bool links = true;
        for (int n = 0; n < kMaxNumbered; ++n) {
            std::string candidate = numbered(original, n, ".bak");
            if (links) {
                const LinkOutcome linked = link_path(original, candidate);
                if (linked == LinkOutcome::Linked) {
                    path = std::move(candidate);
                    return;
                }
                if (linked == LinkOutcome::Taken) continue;
                links = false;
            }
            if (copy_as_new(original, candidate)) {
                path = std::move(candidate);
                return;
            }
        }
        throw IoError(kFileExists);
    }
    ~Backup() {
        if (!path.empty() && !kept) remove_path_quietly(path);
    }
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;
};

// The new file read back: its records chain, with the new name at both places.
bool reads_back(const std::string& path, const RecordChain& old, std::int64_t size,
                const std::string& field, const std::string& fnam) {
    ByteFile check;
    check.bind(path);
    OpenedFile file(check);
    const RecordChain chain = read_record_chain(*file);
    const bool ok = chain.chains && chain.file_size == size &&
                    chain.name_offset == old.name_offset &&
                    chain.player_record_offset == old.player_record_offset &&
                    chain.fnam_offset == old.fnam_offset && chain.fnam_size == fnam.size() &&
                    read_at(*file, chain.name_offset, field.size()) == field &&
                    read_at(*file, chain.copy_offset, fnam.size()) == fnam;
    file->close();
    return ok;
}

// Whether the path still names the file that was read: the game saving again, a sync client
// or the player may have put another file there meanwhile.
bool still_names(const std::string& path, const FileFacts& read) {
    const std::optional<FileFacts> now = path_facts(path);
    return now && same_file(*now, read);
}

}  // namespace

std::int64_t rewritten_size(const RecordChain& chain, std::string_view name) {
    return chain.file_size + static_cast<std::int64_t>(name.size() + 1) - chain.fnam_size;
}

RewriteOutcome rewrite_save(RenamingState& state, const NamePlaces& before, std::string_view name) {
    RewriteOutcome outcome;
    // Through a symbolic link, the file it leads to is rewritten, and its new file and its
    // backup stand beside it: the link stays a link.
    const std::string path = resolved_path(state.Save_File.path());
    OpenedFile original(state.Save_File);
    const FileFacts read = original->facts();
    // The file still has its size and the places their bytes, and the player's record still
    // stands where it stood; whether everything else still chains, the new file's chain, read
    // back before it replaces the original, tells.
    const RecordChain& chain = before.chain;
    const std::string player =
        chain.chains ? read_at(*original, chain.player_record_offset, 8) : std::string();
    if (std::string_view(player).substr(0, 4) != "NPC_" ||
        !places_unchanged(*original, state, before, {})) {
        original->close();
        outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
        return outcome;
    }

    // The player's record grows (or shrinks) by what its FNAM does.
    const std::string fnam = std::string(name) + '\0';
    std::string field(name);
    field.resize(kNameFieldSize, '\0');
    const std::int64_t growth = static_cast<std::int64_t>(fnam.size()) - chain.fnam_size;
    const std::int64_t record_size = le32(player.data() + 4) + growth;
    const std::int64_t new_size = rewritten_size(chain, name);
    if (record_size < 0 || record_size > std::numeric_limits<std::uint32_t>::max())
        throw IoError(kFileTooLarge);

    NewFile out(path, read);
    // The player's save stays theirs when root (through sudo, say) or a member of its group
    // grows it.
    if (!out.file.set_owner(read.owner, read.group)) {
        original->close();
        outcome.refusal = Refusal{RefusalKind::Owner_Not_Kept};
        return outcome;
    }
    auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBlock);
    const auto record_bytes = le32_bytes(static_cast<std::uint32_t>(record_size));
    const auto fnam_size_bytes = le32_bytes(static_cast<std::uint32_t>(fnam.size()));
    copy_range(*original, out.file, 0, chain.name_offset, buffer.get());
    out.file.write_exact(field.data(), field.size());
    copy_range(*original, out.file, chain.name_offset + kNameFieldSize,
               chain.player_record_offset + 4, buffer.get());
    out.file.write_exact(record_bytes.data(), record_bytes.size());
    copy_range(*original, out.file, chain.player_record_offset + 8, chain.fnam_offset + 4,
               buffer.get());
    out.file.write_exact(fnam_size_bytes.data(), fnam_size_bytes.size());
    out.file.write_exact(fnam.data(), fnam.size());
    copy_range(*original, out.file, chain.copy_offset + chain.fnam_size, chain.file_size,
               buffer.get());
    out.file.flush();
    out.file.close();
    // Closed before the names change: Windows replaces no file that is open.
    original->close();

    if (!reads_back(out.path, chain, new_size, field, fnam)) {
        outcome.refusal = Refusal{RefusalKind::Rewrite_Not_Checked};
        return outcome;
    }
    // The new file keeps what the system allowed on the original (its mode, say 0600).
    copy_permissions(path, out.path);
    // Another file at the path would be taken for the backup, or overwritten with the older
    // copy; it is left as it came.
    if (!still_names(path, read)) {
        outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
        return outcome;
    }
    Backup backup(path);
    if (!still_names(path, read)) {
        outcome.refusal = Refusal{RefusalKind::Changed_Since_Load};
        return outcome;
    }
    try {
        replace_path(out.path, path);
    } catch (const IoError&) {
        // A replace reported as failed after the new file took its place: the backup is
        // then the only copy of the original and stays.
        if (probe_path(out.path) != PathKind::Missing) throw;
    }
    out.placed = true;
    backup.kept = true;

    // The state now describes the new file, as a load of it would.
    state.Old_Name.assign(std::string_view(field).substr(0, kNameBytesRead));
    state.Name_Length = static_cast<std::uint8_t>(name.size());
    state.Copy_Offset = static_cast<std::int32_t>(chain.copy_offset);
    state.Record.Copy_Found = true;
    state.Record.File_Size = new_size;
    state.Record.Name_Field = {true, chain.name_offset, NameString(name)};
    state.Record.Copy = {true, chain.copy_offset, NameString(name)};
    state.Record.Fnam_Name = NameString(name);
    // The load's walk saw the old file; the next save walks the new one.
    state.Record.Chain.reset();
    outcome.backup = backup.path;
    return outcome;
}

}  // namespace duduziv
