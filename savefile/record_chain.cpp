// Walking the record chain through a small window that grows where records are dense.
#include "savefile/record_chain.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace duduziv {

namespace {

constexpr std::size_t kMinWindow = 4 * 1024;
constexpr std::size_t kMaxWindow = 256 * 1024;

// Copies small pieces of the file out of a window read at once. Where one piece follows
// closely on the window, the next window is larger (small records are read as a stream);
// where the walk jumps far (over a large record's data), it is smaller.
class Window {
  public:
    Window(ByteFile& file, std::int64_t size)
        : file_(file), size_(size), buffer_(std::make_unique_for_overwrite<char[]>(kMaxWindow)) {}

    // The `count` bytes at `at`; the caller has checked that they lie within the file.
    void get(std::int64_t at, std::size_t count, char* out) {
        if (at < begin_ || at + static_cast<std::int64_t>(count) > begin_ + length_)
            fill(at, count);
        std::memcpy(out, buffer_.get() + (at - begin_), count);
    }

  private:
    void fill(std::int64_t at, std::size_t count) {
        const bool close_by = length_ > 0 && at >= begin_ &&
                              at < begin_ + length_ + static_cast<std::int64_t>(window_);
        window_ = close_by ? std::min(window_ * 2, kMaxWindow) : std::max(window_ / 2, kMinWindow);
        const auto want = static_cast<std::int64_t>(std::max(window_, count));
        const std::int64_t n = std::min(want, size_ - at);
        file_.seek(at);
        file_.read_exact(buffer_.get(), static_cast<std::size_t>(n));
        begin_ = at;
        length_ = n;
    }

    ByteFile& file_;
    std::int64_t size_;
    std::unique_ptr<char[]> buffer_;
    std::size_t window_ = 16 * 1024;
    std::int64_t begin_ = 0;
    std::int64_t length_ = 0;
};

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

struct Subrecord {
    std::int64_t at = 0;  // its type
    std::string type;
    std::uint32_t size = 0;
    std::int64_t data() const { return at + kSubrecordHeaderSize; }
    std::int64_t end() const { return data() + size; }
};

class Walker {
  public:
    Walker(ByteFile& file, std::int64_t size) : window_(file, size), size_(size) {
        chain_.file_size = size;
    }

    RecordChain walk() {
        if (size_ == 0) return broken(0, "the file is empty");
        std::int64_t at = 0;
        while (at < size_) {
            if (size_ - at < kRecordHeaderSize)
                return broken(at, "a record header needs 16 bytes, " + number(size_ - at) +
                                      " are left before the end of the file");
            char head[kRecordHeaderSize];
            window_.get(at, sizeof head, head);
            const std::string type(head, 4);
            const std::uint32_t size = le32(head + 4);
            const std::int64_t data = at + kRecordHeaderSize, end = data + size;
            if (end > size_)
                return broken(at, "the record " + shown(type) + " of " + number(size) +
                                      " bytes runs past the end of the file (" +
                                      number(size_ - data) + " bytes are left)");
            if (at == 0) {
                if (type != "TES3")
                    return broken(0, "the first record is " + shown(type) + ", not \"TES3\"");
                if (!header(data, end)) return chain_;
            } else if (type == "NPC_") {
                if (!character(at, data, end)) return chain_;
            }
            at = end;
        }
        if (chain_.player_record_offset < 0)
            return broken(size_, "no \"NPC_\" record is named \"player\"");
        chain_.chains = true;
        return chain_;
    }

  private:
    RecordChain broken(std::int64_t at, std::string why) {
        chain_.chains = false;
        chain_.break_offset = at;
        chain_.break_reason = std::move(why);
        return chain_;
    }

    // The subrecord at `at` of a record whose data ends at `end`; false once broken.
    bool subrecord(std::int64_t at, std::int64_t end, const std::string& record, Subrecord& sub) {
        if (end - at < kSubrecordHeaderSize) {
            broken(at, "a subrecord header of the record " + record + " needs 8 bytes, " +
                           number(end - at) + " are left in it");
            return false;
        }
        char head[kSubrecordHeaderSize];
        window_.get(at, sizeof head, head);
        sub.at = at;
        sub.type.assign(head, 4);
        sub.size = le32(head + 4);
        if (sub.end() > end) {
            broken(at, "the subrecord " + shown(sub.type) + " of " + number(sub.size) +
                           " bytes runs past the end of the record " + record + " (" +
                           number(end - sub.data()) + " bytes are left in it)");
            return false;
        }
        return true;
    }

    bool header(std::int64_t data, std::int64_t end) {
        Subrecord sub;
        for (std::int64_t at = data; at < end; at = sub.end()) {
            if (!subrecord(at, end, "\"TES3\"", sub)) return false;
            if (sub.type != "GMDT" || chain_.name_field_offset >= 0) continue;
            if (sub.size != kGameDataSize) {
                broken(sub.at, "the subrecord \"GMDT\" holds " + number(sub.size) + " bytes, not " +
                                   number(kGameDataSize));
                return false;
            }
            chain_.name_field_offset = sub.data() + kNameFieldInGameData;
        }
        if (chain_.name_field_offset < 0) {
            broken(0, "the record \"TES3\" has no \"GMDT\" subrecord");
            return false;
        }
        return true;
    }

    // An NPC_ record: its subrecords up to its NAME, and all of them for the player's.
    bool character(std::int64_t record, std::int64_t data, std::int64_t end) {
        Subrecord sub, fnam;
        std::int64_t second_fnam = -1;
        bool named = false, player = false;
        for (std::int64_t at = data; at < end; at = sub.end()) {
            if (!subrecord(at, end, "\"NPC_\" at offset " + number(record), sub)) return false;
            if (sub.type == "FNAM") {
                if (fnam.type.empty())
                    fnam = sub;
                else if (second_fnam < 0)
                    second_fnam = sub.at;
            } else if (sub.type == "NAME" && !named) {
                named = true;
                player = is_player(sub);
                if (!player) return true;
                if (chain_.player_record_offset >= 0) {
                    broken(record, "a second record is named \"player\" (the first is at offset " +
                                       number(chain_.player_record_offset) + ")");
                    return false;
                }
            }
        }
        if (!player) return true;
        if (fnam.type.empty()) {
            broken(record, "the player's record has no \"FNAM\" subrecord");
            return false;
        }
        if (second_fnam >= 0) {
            broken(second_fnam, "the player's record holds a second \"FNAM\"");
            return false;
        }
        chain_.player_record_offset = record;
        chain_.fnam_offset = fnam.at;
        chain_.fnam_data_offset = fnam.data();
        chain_.fnam_size = fnam.size;
        return true;
    }

    bool is_player(const Subrecord& name) {
        static constexpr std::string_view kPlayer{"player\0", 7};
        if (name.size != kPlayer.size()) return false;
        char id[kPlayer.size()];
        window_.get(name.data(), sizeof id, id);
        return std::string_view(id, sizeof id) == kPlayer;
    }

    Window window_;
    std::int64_t size_;
    RecordChain chain_;
};

}  // namespace

std::string describe_chain(const RecordChain& chain) {
    if (chain.chains) return "chain";
    return "breaks at offset " + number(chain.break_offset) + ": " + chain.break_reason;
}

RecordChain read_record_chain(ByteFile& file) {
    const std::int64_t size = file.size();
    return Walker(file, size).walk();
}

}  // namespace duduziv
