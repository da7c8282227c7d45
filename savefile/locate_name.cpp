// The load operation.
#include "savefile/locate_name.h"

#include <cstring>

#include "savefile/block_search.h"
#include "savefile/bytes_at.h"

namespace duduziv {

namespace {

constexpr std::string_view kFileTag = "TES3";
constexpr std::string_view kNameTag = "SCRD";

// Offsets are signed 32-bit in the renaming state; a larger file cannot be addressed.
std::int64_t addressable_size(ByteFile& file) {
    std::int64_t size = file.size();
    if (size > kLargestSave) throw IoError(kFileTooLarge);
    return size;
}

// The name field's first 31 bytes at Name_Offset; sets Name_Length to the bytes before the
// first zero among them.
NameString read_name_field(ByteFile& file, RenamingState& state) {
    const std::string field = read_at(file, state.Name_Offset, kNameBytesRead);
    const std::size_t zero = field.find('\0');
    state.Name_Length = static_cast<std::uint8_t>(zero == std::string::npos ? field.size() : zero);
    return NameString(field);
}

// The player's name in the FNAM of a chain, when that FNAM is a sound name subrecord: at most
// 32 bytes, the name and then only zero bytes, one at least.
std::optional<NameString> sound_fnam_name(ByteFile& file, const RecordChain& chain) {
    if (chain.fnam_size < 1 || chain.fnam_size > static_cast<std::uint32_t>(kNameFieldSize))
        return std::nullopt;
    const std::string data = read_at(file, chain.copy_offset, chain.fnam_size);
    const std::size_t zero = data.find('\0');
    if (zero == std::string::npos || data.find_first_not_of('\0', zero) != std::string::npos)
        return std::nullopt;
    return NameString(std::string_view(data).substr(0, zero));
}

// What the load saw of the open file when it opened it, to tell at its end whether another
// program wrote the file meanwhile (the game saving over it, say): its size or its time of
// change moved.
class ChangeWatch {
  public:
    explicit ChangeWatch(ByteFile& file) : file_(file), opened_(file.facts()) {}

    bool changed() {
        const FileFacts now = file_.facts();
        return now.modified_ns != opened_.modified_ns || now.size != opened_.size;
    }

    // For a load that failed: whether the change explains it; a failing call here tells
    // nothing more.
    bool changed_quietly() noexcept {
        try {
            return changed();
        } catch (const IoError&) {
            return false;
        }
    }

  private:
    ByteFile& file_;
    FileFacts opened_;
};

LoadResult locate_in(ByteFile& file, RenamingState& state, ChangeWatch& watch);

}  // namespace

LoadResult Locate_Name(const std::string& path, RenamingState& state, Access access) {
    LoadResult result;
    PathKind kind = probe_path(path);
    if (kind == PathKind::Missing || kind == PathKind::Folder) {
        result.outcome = LoadOutcome::No_File;
        return result;
    }

    state.Save_File.bind(path);
    state.Record = {};
    // Anything but a regular file (a pipe, a device) could block or never end: refused.
    if (kind != PathKind::Regular) throw IoError(SysError::not_regular_file());
    OpenedFile file(state.Save_File, access);
    ChangeWatch watch(*file);
    try {
        return locate_in(*file, state, watch);
    } catch (const IoError&) {
        // A read that ran short where another program cut the file meanwhile, say.
        if (file->is_open()) state.Record.Changed_While_Read = watch.changed_quietly();
        throw;
    }
}

namespace {

LoadResult locate_in(ByteFile& file, RenamingState& state, ChangeWatch& watch) {
    LoadResult result;
    // Every way out closes the file, once the watch has looked at it.
    const auto close = [&] {
        state.Record.Changed_While_Read = watch.changed();
        file.close();
    };

    char tag[4];
    file.seek(0);
    file.read_exact(tag, sizeof tag);
    if (std::string_view(tag, 4) != kFileTag) {
        close();
        result.outcome = LoadOutcome::Not_Save_Game;
        return result;
    }

    std::int64_t size = addressable_size(file);
    // The record chain is walked over the blocks that both searches read, and then to its end.
    const std::int64_t searched_size = size;
    ChainWalk walk(size);
    const BlockSeen seen = [&walk](std::int64_t at, std::string_view bytes) {
        walk.feed(at, bytes);
    };
    std::optional<std::int64_t> found =
        find_in_file(file, kNameTag, 0, size - 4, kSearchBlock, seen);
    RecordChain chain;
    std::optional<std::int64_t> copy;
    if (found) {
        state.Name_Offset = static_cast<std::int32_t>(*found) - kNameFieldSize;
    } else {
        // A save written without a screenshot has no tag; where its records chain, the
        // header's game data holds the name field and the player's FNAM the copy. The tag
        // search read the whole file, so the walk has (nearly) all it needs.
        chain = walk.finish(file);
        if (!chain.chains) {
            close();
            result.outcome = LoadOutcome::Name_Not_Found;
            return result;
        }
        state.Name_Offset = static_cast<std::int32_t>(chain.name_offset);
    }
    const NameString working = read_name_field(file, state);
    if (found) {
        size = addressable_size(file);
        const std::string_view name = working.view().substr(0, state.Name_Length);
        copy = find_in_file(file, name, *found, size - kNameFieldSize, kSearchBlock, seen);
        // The rest of the chain, for the player's FNAM; none when the file's size changed
        // between the searches.
        if (size == searched_size) chain = walk.finish(file);
    } else {
        copy = chain.copy_offset;
    }
    if (copy) state.Copy_Offset = static_cast<std::int32_t>(*copy);
    std::optional<NameString> fnam_name;
    if (chain.chains) fnam_name = sound_fnam_name(file, chain);
    close();

    result.outcome = LoadOutcome::Name_Found;
    state.Old_Name = working;
    state.Record.Loaded = true;
    state.Record.Copy_Found = copy.has_value();
    state.Record.Tag_Offset = found ? static_cast<std::int32_t>(*found) : -1;
    state.Record.File_Size = size;
    state.Record.Fnam_Name = fnam_name;
    if (size == searched_size) state.Record.Chain = std::move(walk);
    return result;
}

}  // namespace

}  // namespace duduziv
