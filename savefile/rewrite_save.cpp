// Rewriting a save through a new file in the same folder, replaced atomically.
#include "savefile/rewrite_save.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "runtime/block_copy.h"
#include "savefile/bytes_at.h"
#include "savefile/put_in_place.h"
#include "savefile/save_lock.h"

namespace duduziv {

namespace {

// A fingerprint of the bytes copied from the save, to tell afterwards whether the save still
// holds them (its times alone cannot tell: the clock is coarse, and FAT's is two seconds).
struct Fingerprint {
    // Four lanes, each its own chain of multiplications, so that they run side by side.
    std::uint64_t lanes[4] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x9E3779B97F4A7C15ull,
                              0xC2B2AE3D27D4EB4Full};
    std::uint64_t tail = 0;

    void add(const char* bytes, std::size_t n) {
        std::size_t i = 0;
        for (; i + 32 <= n; i += 32) {
            std::uint64_t words[4];
            std::memcpy(words, bytes + i, 32);
            for (int k = 0; k < 4; ++k) lanes[k] = mix(lanes[k], words[k]);
        }
        for (; i < n; ++i) tail = mix(tail, static_cast<unsigned char>(bytes[i]));
    }
    static std::uint64_t mix(std::uint64_t value, std::uint64_t word) {
        value ^= word;
        return (value << 29 | value >> 35) * 0x9E3779B97F4A7C15ull;
    }
    bool operator==(const Fingerprint& other) const {
        return std::equal(std::begin(lanes), std::end(lanes), std::begin(other.lanes)) &&
               tail == other.tail;
    }
};

// The bytes from `begin` to `end` of `from`, into `to` and into `print` where they are given.
// False where `from` ends before `end`: its size was checked before, so another program has
// cut it short since.
bool copy_range(BlockCopy& blocks, ByteFile& from, ByteFile* to, std::int64_t begin,
                std::int64_t end, Fingerprint* print) {
    BlockSinks sinks{.write_to = to};
    if (print) sinks.see = [print](const char* bytes, std::size_t n) { print->add(bytes, n); };
    return blocks.pass(from, begin, end, sinks) == Passed::Whole;
}

// The new file read back: its records chain, with the new name at both places. One that ends
// before what was written into it does not read back.
bool reads_back(ByteFile& file, const RecordChain& old, std::int64_t size, const std::string& field,
                const std::string& fnam) {
    try {
        const RecordChain chain = read_record_chain(file);
        return chain.chains && chain.file_size == size && chain.name_offset == old.name_offset &&
               chain.player_record_offset == old.player_record_offset &&
               chain.fnam_offset == old.fnam_offset && chain.fnam_size == fnam.size() &&
               read_at(file, chain.name_offset, field.size()) == field &&
               read_at(file, chain.copy_offset, fnam.size()) == fnam;
    } catch (const IoError& error) {
        if (error.code() == kShortRead) return false;
        throw;
    }
}

// The grow of the save at `path` (its links followed), its leftovers aside.
RewriteOutcome rewrite(RenamingState& state, const NamePlaces& before, std::string_view name,
                       const std::string& path, SaveTime time) {
    RewriteOutcome outcome;
    // What the rename in place refuses, the grow refuses too, before anything is written: a
    // save that opening it to write would fail on (read-only, another user's, an immutable
    // file, a read-only disk) fails here with that open's own error. (Another program's hold
    // on it is told by the replace, as Held_Open.)
    if (const SysError error = writable_error(path);
        error && error.code != kSharingViolation && error.code != kLockViolation)
        throw IoError(error);
    // Only read: its lease is then broken only by another program's open to write it (another
    // Duduziv loading it only reads).
    OpenedFile original(state.Save_File, Access::Read_Only);
    if (std::optional<Refusal> why = lock_save(*original, path)) {
        outcome.refusal = why;
        return outcome;
    }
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

    // What is copied unchanged, around the four places that change: the name field, the
    // player's record size, and its FNAM's size and data.
    const std::pair<std::int64_t, std::int64_t> kept[] = {
        {0, chain.name_offset},
        {chain.name_offset + kNameFieldSize, chain.player_record_offset + 4},
        {chain.player_record_offset + 8, chain.fnam_offset + 4},
        {chain.copy_offset + chain.fnam_size, chain.file_size},
    };
    BlockCopy blocks;
    Fingerprint copied;
    NewContent content;
    content.write = [&](ByteFile& out, bool by_bytes) {
        Fingerprint* print = by_bytes ? &copied : nullptr;
        const auto record_bytes = le32_bytes(static_cast<std::uint32_t>(record_size));
        const auto fnam_size_bytes = le32_bytes(static_cast<std::uint32_t>(fnam.size()));
        if (!copy_range(blocks, *original, &out, kept[0].first, kept[0].second, print))
            return false;
        out.write_exact(field.data(), field.size());
        if (!copy_range(blocks, *original, &out, kept[1].first, kept[1].second, print))
            return false;
        out.write_exact(record_bytes.data(), record_bytes.size());
        if (!copy_range(blocks, *original, &out, kept[2].first, kept[2].second, print))
            return false;
        out.write_exact(fnam_size_bytes.data(), fnam_size_bytes.size());
        out.write_exact(fnam.data(), fnam.size());
        return copy_range(blocks, *original, &out, kept[3].first, kept[3].second, print);
    };
    content.reads_back = [&](ByteFile& out) {
        return reads_back(out, chain, new_size, field, fnam);
    };
    content.time = time;
    content.time_from = read.modified_ns;
    content.save_unchanged = [&](bool by_bytes) {
        try {
            if (original->size() != chain.file_size ||
                read_at(*original, chain.player_record_offset, 8) != player ||
                !places_unchanged(*original, state, before, {}))
                return false;
        } catch (const IoError& error) {
            // Cut short between the size and the reads.
            if (error.code() == kShortRead) return false;
            throw;
        }
        if (!by_bytes) return true;
        Fingerprint now;
        for (const auto& [begin, end] : kept)
            if (!copy_range(blocks, *original, nullptr, begin, end, &now)) return false;
        return now == copied;
    };
    PutOutcome put = put_in_place(path, *original, read, content);
    // Only read: whatever its close says, nothing of it was written.
    original->close_quietly();
    if (put.refusal) {
        outcome.refusal = std::move(put.refusal);
        return outcome;
    }
    outcome.other_names = put.other_names;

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
    outcome.backup = std::move(put.backup);
    return outcome;
}

}  // namespace

std::int64_t rewritten_size(const RecordChain& chain, std::string_view name) {
    return chain.file_size + static_cast<std::int64_t>(name.size() + 1) - chain.fnam_size;
}

RewriteOutcome rewrite_save(RenamingState& state, const NamePlaces& before, std::string_view name,
                            SaveTime time) {
    // Through a symbolic link, the file it leads to is rewritten, and its new file and its
    // backup stand beside it: the link stays a link.
    const std::string path = resolved_path(state.Save_File.path());
    // An earlier run's new files are named whatever becomes of this one: refused, saved, or
    // failed on a call (a full disk, say).
    std::vector<std::string> leftovers = leftovers_beside(path);
    try {
        RewriteOutcome outcome = rewrite(state, before, name, path, time);
        outcome.leftovers = std::move(leftovers);
        return outcome;
    } catch (IoError& error) {
        error.set_leftovers(std::move(leftovers));
        throw;
    }
}

}  // namespace duduziv
