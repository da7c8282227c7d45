// Walking the record chain over blocks read by others, and through a window that grows where
// records are dense.
#include "savefile/record_chain.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "savefile/bytes_at.h"

namespace duduziv {

namespace {

constexpr std::size_t kMinWindow = 4 * 1024;
constexpr std::size_t kMaxWindow = 256 * 1024;

constexpr std::string_view kPlayer{"player\0", 7};

// The facts in the order ChainBreak holds them; those a kind does not name keep their defaults.
ChainBreak breaks(BreakKind kind, std::int64_t offset, std::string_view type = {},
                  std::int64_t size = 0, std::int64_t left = 0, std::int64_t record = -1) {
    ChainBreak why;
    why.kind = kind;
    why.offset = offset;
    why.type = std::string(type);
    why.size = size;
    why.left = left;
    why.record = record;
    return why;
}

}  // namespace

ChainWalk::ChainWalk(std::int64_t size) : size_(size) {
    chain_.file_size = size;
    if (size == 0)
        broken(breaks(BreakKind::Empty_File, 0));
    else
        want_record(0);
}

void ChainWalk::feed(std::int64_t at, std::string_view bytes) {
    const std::int64_t end = at + static_cast<std::int64_t>(bytes.size());
    while (piece_ != Piece::Done && !gap_) {
        const std::int64_t next = at_ + static_cast<std::int64_t>(got_);
        if (next < at) {
            gap_ = true;
            return;
        }
        if (next >= end) return;
        const char* here = bytes.data() + (next - at);
        // A piece that lies whole in the block is taken from there; others are gathered.
        if (got_ == 0 && next + static_cast<std::int64_t>(count_) <= end) {
            got_ = count_;
            take(here);
            continue;
        }
        const auto count = std::min(count_ - got_, static_cast<std::size_t>(end - next));
        std::memcpy(bytes_ + got_, here, count);
        got_ += count;
        if (got_ == count_) take(bytes_);
    }
}

RecordChain ChainWalk::finish(ByteFile& file) {
    std::unique_ptr<char[]> buffer;
    // Where the next piece follows closely on the last read, the next read is larger (small
    // records are read as a stream); where the walk jumps far (over a large record's data),
    // it is smaller.
    std::size_t window = 16 * 1024;
    std::int64_t begin = 0, length = 0;
    while (piece_ != Piece::Done) {
        const std::int64_t at = at_ + static_cast<std::int64_t>(got_);
        const bool close_by =
            length > 0 && at >= begin && at < begin + length + static_cast<std::int64_t>(window);
        window = close_by ? std::min(window * 2, kMaxWindow) : std::max(window / 2, kMinWindow);
        // The piece lies within the file and is shorter than any window.
        const std::int64_t n = std::min(static_cast<std::int64_t>(window), size_ - at);
        if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kMaxWindow);
        file.seek(at);
        file.read_exact(buffer.get(), static_cast<std::size_t>(n));
        begin = at;
        length = n;
        gap_ = false;
        feed(at, std::string_view(buffer.get(), static_cast<std::size_t>(n)));
    }
    return chain_;
}

void ChainWalk::want(Piece piece, std::int64_t at, std::size_t count) {
    piece_ = piece;
    at_ = at;
    count_ = count;
    got_ = 0;
}

void ChainWalk::broken(ChainBreak why) {
    chain_.chains = false;
    chain_.broken = std::move(why);
    piece_ = Piece::Done;
}

void ChainWalk::want_record(std::int64_t at) {
    if (at >= size_) {
        if (chain_.player_record_offset < 0) return broken(breaks(BreakKind::No_Player, size_));
        chain_.chains = true;
        piece_ = Piece::Done;
        return;
    }
    if (size_ - at < kRecordHeaderSize)
        return broken(breaks(BreakKind::Short_Record_Header, at, {}, 0, size_ - at));
    want(Piece::Record, at, kRecordHeaderSize);
}

// The next subrecord of the record being walked, or that record's end.
void ChainWalk::want_subrecord(std::int64_t at) {
    if (at >= record_end_) return end_record();
    if (record_end_ - at < kSubrecordHeaderSize)
        return broken(
            breaks(BreakKind::Short_Subrecord_Header, at, {}, 0, record_end_ - at, record_));
    want(Piece::Subrecord, at, kSubrecordHeaderSize);
}

void ChainWalk::take(const char* piece) {
    switch (piece_) {
        case Piece::Record:
            return take_record(piece);
        case Piece::Subrecord:
            return take_subrecord(piece);
        case Piece::Name:
            return take_name(piece);
        case Piece::Done:
            return;
    }
}

void ChainWalk::take_record(const char* piece) {
    const std::string_view type(piece, 4);
    const std::uint32_t size = le32(piece + 4);
    const std::int64_t data = at_ + kRecordHeaderSize, end = data + size;
    if (end > size_)
        return broken(breaks(BreakKind::Record_Past_End, at_, type, size, size_ - data));
    if (at_ == 0 && type != "TES3") return broken(breaks(BreakKind::First_Not_Header, 0, type));
    if (at_ != 0 && type != "NPC_") return want_record(end);
    in_header_ = at_ == 0;
    record_ = at_;
    record_end_ = end;
    fnam_ = second_fnam_ = -1;
    fnam_size_ = 0;
    named_ = player_ = false;
    want_subrecord(data);
}

void ChainWalk::take_subrecord(const char* piece) {
    const std::string_view type(piece, 4);
    const std::uint32_t size = le32(piece + 4);
    const std::int64_t data = at_ + kSubrecordHeaderSize;
    subrecord_end_ = data + size;
    if (subrecord_end_ > record_end_)
        return broken(
            breaks(BreakKind::Subrecord_Past_End, at_, type, size, record_end_ - data, record_));
    if (in_header_) {
        if (type == "GMDT" && chain_.name_offset < 0) {
            if (size != kGameDataSize)
                return broken(breaks(BreakKind::Game_Data_Size, at_, {}, size));
            chain_.name_offset = data + kNameFieldInGameData;
        }
    } else if (type == "FNAM") {
        if (fnam_ < 0) {
            fnam_ = at_;
            fnam_size_ = size;
        } else if (second_fnam_ < 0) {
            second_fnam_ = at_;
        }
    } else if (type == "NAME" && !named_) {
        // An NPC_'s first NAME says whose record it is; the rest of another's is skipped.
        named_ = true;
        if (size != kPlayer.size()) return want_record(record_end_);
        return want(Piece::Name, data, kPlayer.size());
    }
    want_subrecord(subrecord_end_);
}

void ChainWalk::take_name(const char* piece) {
    if (std::string_view(piece, kPlayer.size()) != kPlayer) return want_record(record_end_);
    player_ = true;
    if (chain_.player_record_offset >= 0)
        return broken(
            breaks(BreakKind::Second_Player, record_, {}, 0, 0, chain_.player_record_offset));
    want_subrecord(subrecord_end_);
}

void ChainWalk::end_record() {
    if (in_header_) {
        if (chain_.name_offset < 0) return broken(breaks(BreakKind::No_Game_Data, 0));
        return want_record(record_end_);
    }
    if (player_) {
        if (fnam_ < 0) return broken(breaks(BreakKind::Player_Without_Fnam, record_));
        if (second_fnam_ >= 0) return broken(breaks(BreakKind::Second_Fnam, second_fnam_));
        chain_.player_record_offset = record_;
        chain_.fnam_offset = fnam_;
        chain_.copy_offset = fnam_ + kSubrecordHeaderSize;
        chain_.fnam_size = fnam_size_;
    }
    want_record(record_end_);
}

RecordChain read_record_chain(ByteFile& file) {
    return ChainWalk(file.size()).finish(file);
}

}  // namespace duduziv
