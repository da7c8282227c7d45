// The facts a save's header holds for its load menu: who, where, when, and the picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/byte_file.h"
#include "savefile/other_game.h"

namespace duduziv {

// The header record is read whole, but never more than this: real ones hold about 66 KB.
inline constexpr std::int64_t kMostHeaderBytes = 1024 * 1024;
inline constexpr std::uint32_t kHedrSize = 296;  // at least: version, type, author, save name
inline constexpr std::size_t kPictureSide = 128;
inline constexpr std::uint32_t kPictureBytes = 128 * 128 * 4;  // blue, green, red, unused
inline constexpr std::uint32_t kSaveFileType = 0x20;

// Why a file has no facts. The numbers that a kind does not name stay 0.
enum class FactsGap : std::uint8_t {
    None,
    Not_Header,              // the file does not begin with "TES3"
    Other_Game,              // the file is another game's save, whose tag is `type`
    Header_Cut_Short,        // the header record states `size` bytes; the file holds `left`
    Header_Too_Large,        // the header record states `size` bytes, more than 1 MiB
    Short_Subrecord_Header,  // `left` bytes at `offset`, fewer than a subrecord's 8
    Subrecord_Past_End,      // the subrecord `type` at `offset` states `size`; `left` remain
    No_Hedr,                 // the header holds no HEDR
    Hedr_Size,               // its HEDR holds `size` bytes, fewer than 296
    Not_Save_Type,           // its file type is `size` (0 a plugin, 1 a master), not 0x20
    No_Game_Data,            // the header holds no GMDT
    Game_Data_Size,          // its GMDT holds `size` bytes, not 124
};

struct HeaderFacts {
    FactsGap gap = FactsGap::None;  // None: the facts below were read
    std::string type;               // Subrecord_Past_End: the subrecord's type as it stands
    std::int64_t offset = 0, size = 0, left = 0;

    float version = 0;            // the format's version (1.3 in the game's own saves)
    std::uint32_t file_type = 0;  // the file-type word; its low three bytes 0x20 for a save
    // Windows-1251 bytes, each up to its first zero byte.
    std::string author;
    std::string save_name;    // the save's own name, as the load menu lists it
    std::string place;        // the cell the character stands in
    std::string player_name;  // the header's name field, its first 31 bytes as the load reads them
    float health = 0, health_max = 0;
    float hour = 0;  // of the day: 14.75 is a quarter to three in the afternoon
    float day = 0, month = 0, year = 0;
    float days_passed = 0;
    // The picture's pixels, the top row first, four bytes each; empty when the save has none.
    std::string picture;

    bool found() const { return gap == FactsGap::None; }
};

// Whether a file-type word is a save's: only its low three bytes count (one real save holds
// 20 00 00 02).
inline bool is_save_file_type(std::uint32_t word) {
    return (word & 0xFFFFFF) == kSaveFileType;
}

// The facts of a file whose first bytes are `head` (at least the header record, or all the
// file holds when it is shorter), of `file_size` bytes in all.
HeaderFacts header_facts_of(std::string_view head, std::int64_t file_size);

// Reads the header record of the open file (from offset 0; positions the file) and gives its
// facts. Reads its 16 bytes and then at most the record's size, never more than 1 MiB. Throws
// IoError on a failing call.
HeaderFacts read_header_facts(ByteFile& file);

// The same for a file just opened, still at its start, whose size is `file_size` as its facts
// gave it a moment ago: no seek and no second look at its size (a list of hundreds of saves
// reads little else).
HeaderFacts read_header_facts_from_start(ByteFile& file, std::int64_t file_size);

// The same for the file at `path`, opened for reading only and closed again.
HeaderFacts read_header_facts(const std::string& path);

}  // namespace duduziv
