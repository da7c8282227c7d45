// The reader of a save's record chain: where the header's name field and the player's name are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// A walk of the chain that takes the file's bytes as they come: blocks that another reader
// read anyway (the load's search), then, in finish, what they did not cover. It looks only at
// the records' headers, the subrecords of the header and of each NPC_, and the NPC_s' NAME.
class ChainWalk {
  public:
    explicit ChainWalk(std::int64_t size);  // the file's size as the walk sees it

    // The bytes at `at`. Blocks come in order of offset and may overlap; once one begins
    // after the next byte the walk needs, it takes no more blocks and finish reads from there.
    void feed(std::int64_t at, std::string_view bytes);

    // Reads what the blocks left, through one buffer of at most 256 KiB, never past the size
    // (positions the file freely; throws IoError on a failing call), and gives the chain.
    RecordChain finish(ByteFile& file);

    std::int64_t file_size() const { return chain_.file_size; }

  private:
    enum class Piece : std::uint8_t { Record, Subrecord, Name, Done };

    void want(Piece piece, std::int64_t at, std::size_t count);
    void want_record(std::int64_t at);
    void want_subrecord(std::int64_t at);
    // The piece's bytes, all `count` of them, from a block or gathered in `bytes`.
    void take(const char* piece);
    void take_record(const char* piece);
    void take_subrecord(const char* piece);
    void take_name(const char* piece);
    void end_record();
    std::string record_label() const;
    void broken(std::int64_t at, std::string why);

    RecordChain chain_;
    std::int64_t size_;
    // The piece the walk waits for: `count` bytes at `at`, of which `got` are in `bytes`.
    Piece piece_ = Piece::Record;
    std::int64_t at_ = 0;
    std::size_t count_ = 0, got_ = 0;
    char bytes_[kRecordHeaderSize] = {};
    bool gap_ = false;
    // The record whose subrecords are walked (the header, or an NPC_), and its subrecord.
    bool in_header_ = false;
    std::int64_t record_ = 0, record_end_ = 0, subrecord_end_ = 0;
    std::int64_t fnam_ = -1, second_fnam_ = -1;
    std::uint32_t fnam_size_ = 0;
    bool named_ = false, player_ = false;
};

// Walks the chain of an open file (positions it freely). Throws IoError on a failing call.
// Reads record headers through one small buffer, skipping what it need not look at; never
// holds the file in memory and never reads past the size it saw at the start.
RecordChain read_record_chain(ByteFile& file);

}  // namespace duduziv
