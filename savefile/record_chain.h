// The reader of a save's record chain: where the header's name field and the player's name are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/byte_file.h"

namespace duduziv {

// What was wrong where a chain breaks. The facts that a kind does not name stay as they are.
enum class BreakKind : std::uint8_t {
    None,
    Empty_File,
    Short_Record_Header,     // `left` bytes before the file's end, fewer than a header's 16
    Record_Past_End,         // the record `type` of `size` bytes; `left` bytes after its header
    First_Not_Header,        // the first record is `type`
    Short_Subrecord_Header,  // in the record at `record`: `left` bytes, fewer than 8
    Subrecord_Past_End,  // the subrecord `type` of `size` bytes, `left` in the record at `record`
    Game_Data_Size,      // the header's GMDT holds `size` bytes, not 124
    No_Game_Data,        // the header has no GMDT
    No_Player,           // no NPC_ record is named "player"
    Second_Player,       // a second player's record; the first at `record`
    Player_Without_Fnam,
    Second_Fnam,
};

struct ChainBreak {
    BreakKind kind = BreakKind::None;
    std::int64_t offset = -1;  // where the chain breaks
    std::string type;          // a record's or subrecord's type, its 4 bytes as they stand
    std::int64_t size = 0;     // the size it states
    std::int64_t left = 0;     // the bytes left where a piece needed more
    std::int64_t record = -1;  // the record walked (0: the header), or the first player's

    bool operator==(const ChainBreak&) const = default;
};

// Offsets are named after what stands there: the name field (name_offset) and the name's
// second copy, the player's FNAM data (copy_offset), as the renaming state names them.
struct RecordChain {
    bool chains = false;                     // the records chain exactly to the file's end,
                                             // the header's and the player's subrecords too,
                                             // with exactly one player record
    ChainBreak broken;                       // !chains: where and why it breaks
    std::int64_t name_offset = -1;           // the header's 32-byte name field (GMDT + 92)
    std::int64_t player_record_offset = -1;  // the player's NPC_ record (its type)
    std::int64_t fnam_offset = -1;           // the player's FNAM subrecord (its type)
    std::int64_t copy_offset = -1;           // the FNAM's first data byte
    std::uint32_t fnam_size = 0;             // the FNAM's size (name + one zero byte)
    std::int64_t file_size = -1;             // the size the walk saw
};

// The sizes of the pieces of a chain.
inline constexpr std::int64_t kRecordHeaderSize = 16;    // type, size, unused, flags
inline constexpr std::int64_t kSubrecordHeaderSize = 8;  // type, size
inline constexpr std::uint32_t kGameDataSize = 124;      // GMDT
inline constexpr std::int64_t kNameFieldInGameData = 92;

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
    void broken(ChainBreak why);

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
