// Walking the record chain over blocks read by others, and through a window that grows where
// records are dense.
#include "savefile/record_chain.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace duduziv {

namespace {

constexpr std::size_t kMinWindow = 4 * 1024;
constexpr std::size_t kMaxWindow = 256 * 1024;

std::uint32_t le32(const char* p) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(p[i]);
    return value;
}

// A type as the message shows it: printable bytes as they are, others as \xNN.
std::string shown(std::string_view type) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char c : type) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out + "\"";
}

std::string number(std::int64_t value) {
    return std::to_string(value);
}

constexpr std::string_view kPlayer{"player\0", 7};

}  // namespace

std::string describe_chain(const RecordChain& chain) {
    if (chain.chains) return "chain";
    return "breaks at offset " + number(chain.break_offset) + ": " + chain.break_reason;
}

ChainWalk::ChainWalk(std::int64_t size) : size_(size) {
    chain_.file_size = size;
    if (size == 0)
        broken(0, "the file is empty");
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

void ChainWalk::broken(std::int64_t at, std::string why) {
    chain_.chains = false;
    chain_.break_offset = at;
    chain_.break_reason = std::move(why);
    piece_ = Piece::Done;
}

void ChainWalk::want_record(std::int64_t at) {
    if (at >= size_) {
        if (chain_.player_record_offset < 0)
            return broken(size_, "no \"NPC_\" record is named \"player\"");
        chain_.chains = true;
        piece_ = Piece::Done;
        return;
    }
    if (size_ - at < kRecordHeaderSize)
        return broken(at, "a record header needs 16 bytes, " + number(size_ - at) +
                              " are left before the end of the file");
    want(Piece::Record, at, kRecordHeaderSize);
}

// The next subrecord of the record being walked, or that record's end.
void ChainWalk::want_subrecord(std::int64_t at) {
    if (at >= record_end_) return end_record();
    if (record_end_ - at < kSubrecordHeaderSize)
        return broken(at, "a subrecord header of the record " + record_label() +
                              " needs 8 bytes, " + number(record_end_ - at) + " are left in it");
    want(Piece::Subrecord, at, kSubrecordHeaderSize);
}

std::string ChainWalk::record_label() const {
    return in_header_ ? "\"TES3\"" : "\"NPC_\" at offset " + number(record_);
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
        return broken(at_, "the record " + shown(type) + " of " + number(size) +
                               " bytes runs past the end of the file (" + number(size_ - data) +
                               " bytes are left)");
    if (at_ == 0 && type != "TES3")
        return broken(0, "the first record is " + shown(type) + ", not \"TES3\"");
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
        return broken(at_, "the subrecord " + shown(type) + " of " + number(size) +
                               " bytes runs past the end of the record " + record_label() + " (" +
                               number(record_end_ - data) + " bytes are left in it)");
    if (in_header_) {
        if (type == "GMDT" && chain_.name_field_offset < 0) {
            if (size != kGameDataSize)
                return broken(at_, "the subrecord \"GMDT\" holds " + number(size) + " bytes, not " +
                                       number(kGameDataSize));
            chain_.name_field_offset = data + kNameFieldInGameData;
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
        return broken(record_, "a second record is named \"player\" (the first is at offset " +
                                   number(chain_.player_record_offset) + ")");
    want_subrecord(subrecord_end_);
}

void ChainWalk::end_record() {
    if (in_header_) {
        if (chain_.name_field_offset < 0)
            return broken(0, "the record \"TES3\" has no \"GMDT\" subrecord");
        return want_record(record_end_);
    }
    if (player_) {
        if (fnam_ < 0) return broken(record_, "the player's record has no \"FNAM\" subrecord");
        if (second_fnam_ >= 0)
            return broken(second_fnam_, "the player's record holds a second \"FNAM\"");
        chain_.player_record_offset = record_;
        chain_.fnam_offset = fnam_;
        chain_.fnam_data_offset = fnam_ + kSubrecordHeaderSize;
        chain_.fnam_size = fnam_size_;
    }
    want_record(record_end_);
}

RecordChain read_record_chain(ByteFile& file) {
    return ChainWalk(file.size()).finish(file);
}

}  // namespace duduziv
