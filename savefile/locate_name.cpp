// The load operation.
#include "savefile/locate_name.h"

#include <cstring>

#include "savefile/block_search.h"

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

}  // namespace

LoadResult Locate_Name(const std::string& path, RenamingState& state) {
    LoadResult result;
    PathKind kind = probe_path(path);
    if (kind == PathKind::Missing || kind == PathKind::Folder) {
        result.outcome = LoadOutcome::No_File;
        return result;
    }

    state.Save_File.bind(path);
    state.Record = {};
    // Anything but a regular file (a pipe, a device) could block or never end: refused.
    if (kind != PathKind::Regular) throw IoError(kAccessDenied);
    OpenedFile file(state.Save_File);

    char tag[4];
    file->seek(0);
    file->read_exact(tag, sizeof tag);
    if (std::string_view(tag, 4) != kFileTag) {
        file->close();
        result.outcome = LoadOutcome::Not_Save_Game;
        return result;
    }

    std::int64_t size = addressable_size(*file);
    // The record chain is walked over the blocks that both searches read, so that a save
    // need only read what they left.
    const std::int64_t searched_size = size;
    ChainWalk walk(size);
    const BlockSeen seen = [&walk](std::int64_t at, std::string_view bytes) {
        walk.feed(at, bytes);
    };
    std::optional<std::int64_t> found =
        find_in_file(*file, kNameTag, 0, size - 4, kSearchBlock, seen);
    if (!found) {
        file->close();
        result.outcome = LoadOutcome::Name_Not_Found;
        return result;
    }
    const auto tag_offset = static_cast<std::int32_t>(*found);

    state.Name_Offset = tag_offset - kNameFieldSize;
    char field[kNameBytesRead];
    file->seek(state.Name_Offset);
    file->read_exact(field, sizeof field);
    NameString working(std::string_view(field, sizeof field));

    const void* zero = std::memchr(field, 0, sizeof field);
    state.Name_Length =
        static_cast<std::uint8_t>(zero ? static_cast<const char*>(zero) - field : kNameBytesRead);
    std::string_view name(field, state.Name_Length);

    size = addressable_size(*file);
    std::optional<std::int64_t> copy =
        find_in_file(*file, name, tag_offset, size - kNameFieldSize, kSearchBlock, seen);
    if (copy) state.Copy_Offset = static_cast<std::int32_t>(*copy);
    file->close();

    result.outcome = LoadOutcome::Name_Found;
    state.Old_Name = working;
    state.Record.Loaded = true;
    state.Record.Copy_Found = copy.has_value();
    state.Record.Tag_Offset = tag_offset;
    state.Record.File_Size = size;
    if (size == searched_size) state.Record.Chain = std::move(walk);
    return result;
}

}  // namespace duduziv
