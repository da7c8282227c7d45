// Building fixture saves.
#include "support/save_builder.h"

#include <algorithm>
#include <cstdint>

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
