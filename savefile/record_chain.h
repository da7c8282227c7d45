// The reader of a save's record chain: where the header's name field and the player's name are.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/byte_file.h"

namespace duduziv {

struct RecordChain {
    bool chains = false;                     // the records chain exactly to the file's end,
                                             // the header's and the player's subrecords too,
                                             // with exactly one player record
    std::int64_t break_offset = -1;          // !chains: where it breaks
    std::string break_reason;                // !chains: what was wrong there (English, UTF-8)
    std::int64_t name_field_offset = -1;     // the header's 32-byte name field (GMDT + 92)
    std::int64_t player_record_offset = -1;  // the player's NPC_ record (its type)
    std::int64_t fnam_offset = -1;           // the player's FNAM subrecord (its type)
    std::int64_t fnam_data_offset = -1;      // the FNAM's first data byte
    std::uint32_t fnam_size = 0;             // the FNAM's size (name + one zero byte)
    std::int64_t file_size = -1;             // the size the walk saw
};

// The sizes of the pieces of a chain.
inline constexpr std::int64_t kRecordHeaderSize = 16;    // type, size, unused, flags
inline constexpr std::int64_t kSubrecordHeaderSize = 8;  // type, size
inline constexpr std::uint32_t kGameDataSize = 124;      // GMDT
inline constexpr std::int64_t kNameFieldInGameData = 92;

// "chain", or "breaks at offset N: <reason>"
std::string describe_chain(const RecordChain& chain);

// Walks the chain of an open file (positions it freely). Throws IoError on a failing call.
// Reads record headers through one small buffer, skipping what it need not look at; never
// holds the file in memory and never reads past the size it saw at the start.
RecordChain read_record_chain(ByteFile& file);

}  // namespace duduziv
