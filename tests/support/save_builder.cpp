// Building fixture saves.
#include "support/save_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace duduziv::test {

namespace {
void put(Bytes& bytes, std::size_t at, std::string_view what) {
    if (at >= bytes.size()) return;
    std::copy_n(what.data(), std::min(what.size(), bytes.size() - at), bytes.begin() + at);
}
}  // namespace

Bytes make_save(const SaveLayout& layout) {
    Bytes bytes(layout.size, layout.filler);
    if (layout.tag_offset >= 32) {
        std::string field = layout.name.substr(0, 32);
        field.resize(32, '\0');
        put(bytes, layout.tag_offset - 32, field);
    }
    put(bytes, layout.tag_offset, "SCRD");
    if (layout.copy_offset != 0) {
        if (layout.name_record && layout.copy_offset >= 8) {
            auto n = static_cast<std::uint32_t>(layout.name.size() + 1);
            std::string header = "FNAM";
            for (int i = 0; i < 4; ++i) header += static_cast<char>((n >> (8 * i)) & 0xFF);
            put(bytes, layout.copy_offset - 8, header);
        }
        put(bytes, layout.copy_offset, layout.name + std::string(1, '\0'));
    }
    put(bytes, 0, "TES3");
    return bytes;
}

namespace {
std::string le32(std::size_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
}  // namespace

namespace {
// The text in a field of `size` bytes, zero bytes after it.
std::string fixed(std::string text, std::size_t size) {
    text = text.substr(0, size);
    text.resize(size, '\0');
    return text;
}
}  // namespace

Bytes record(std::string_view type, std::string_view data) {
    return std::string(type) + le32(data.size()) + std::string(8, '\0') + std::string(data);
}

Bytes subrecord(std::string_view type, std::string_view data) {
    return std::string(type) + le32(data.size()) + std::string(data);
}

ChainedSave make_chained_save(const ChainedLayout& layout) {
    ChainedSave save;
    // HEDR: the version (1.3), the file type of a save, the author, the save's own name.
    std::string hedr = std::string("\x66\x66\xA6\x3F", 4) + le32(0x20) + std::string(32, '\0');
    hedr += fixed(layout.save_name, 256) + std::string(4, '\0');
    std::uint32_t days = 0;
    std::memcpy(&days, &layout.days_passed, sizeof days);
    std::string game_data = std::string(24, '\x11') + fixed(layout.place, 64) + le32(days);
    game_data += fixed(layout.name, 32);
    std::string header_data = subrecord("HEDR", hedr) + subrecord("GMDT", game_data);
    if (layout.with_screenshot)
        header_data +=
            subrecord("SCRD", std::string(20, '\x01')) + subrecord("SCRS", layout.screenshot);
    save.name_field = 16 + 308 + 8 + 92;
    save.screenshot = layout.with_screenshot ? 16 + 308 + 132 + 28 + 8 : 0;
    save.bytes = record("TES3", header_data) + layout.before_player;
    const std::string fnam = layout.fnam_name.value_or(layout.name) + '\0';
    const std::string player_data = subrecord("NAME", std::string("player\0", 7)) +
                                    subrecord("FNAM", fnam) +
                                    subrecord("RNAM", std::string("Fenkin\0", 7));
    save.player_record = save.bytes.size();
    save.fnam = save.player_record + 16 + 15;
    save.fnam_data = save.fnam + 8;
    save.bytes += record("NPC_", player_data) + layout.after_player;
    return save;
}

bool write_large_chained_save(const std::string& path, ChainedLayout layout, std::uint64_t size) {
    layout.after_player += record("CELL", "");
    Bytes head = make_chained_save(layout).bytes;
    head = with(head, head.size() - 12, le32(static_cast<std::size_t>(size - head.size())));
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::ofstream(file, std::ios::binary).write(head.data(), std::ssize(head));
    std::error_code ec;
    std::filesystem::resize_file(file, size, ec);
    if (ec == std::errc::file_too_large || ec == std::errc::no_space_on_device) return false;
    if (ec) throw std::filesystem::filesystem_error("cannot make the large save", file, ec);
    return true;
}

std::string no_room_for(std::uint64_t size) {
    return "the disk has no room for a file of " + std::to_string(size) +
           " bytes, whose whole length this system reserves";
}

Bytes without_screenshot(const Bytes& save) {
    const std::vector<Bytes> records = records_of(save);
    const Bytes& header = records.at(0);
    Bytes data;
    for (std::size_t at = 16; at + 8 <= header.size();) {
        std::size_t size = 0;
        for (int i = 3; i >= 0; --i)
            size = size << 8 | static_cast<unsigned char>(header[at + 4 + i]);
        const Bytes type = header.substr(at, 4);
        if (type != "SCRD" && type != "SCRS") data += header.substr(at, 8 + size);
        at += 8 + size;
    }
    Bytes out = record("TES3", data);
    out.replace(8, 8, header.substr(8, 8));  // the unused bytes and the flags as they were
    for (std::size_t i = 1; i < records.size(); ++i) out += records[i];
    return out;
}

std::vector<Bytes> records_of(const Bytes& bytes) {
    std::vector<Bytes> out;
    for (std::size_t at = 0; at + 16 <= bytes.size();) {
        std::size_t size = 0;
        for (int i = 3; i >= 0; --i)
            size = size << 8 | static_cast<unsigned char>(bytes[at + 4 + i]);
        out.push_back(bytes.substr(at, 16 + size));
        at += 16 + size;
    }
    return out;
}

Bytes with(Bytes bytes, std::size_t at, std::string_view what) {
    bytes.replace(at, what.size(), what);
    return bytes;
}

std::string differing_offsets(const Bytes& before, const Bytes& after) {
    std::string out;
    if (before.size() != after.size())
        return "size " + std::to_string(before.size()) + " -> " + std::to_string(after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            if (!out.empty()) out += ',';
            out += std::to_string(i);
        }
    return out;
}

}  // namespace duduziv::test
