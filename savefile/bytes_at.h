// The little-endian sizes of a save's records, and reading a piece of an open file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "runtime/byte_file.h"

namespace duduziv {

inline std::uint32_t le32(const char* p) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(p[i]);
    return value;
}

inline std::array<char, 4> le32_bytes(std::uint32_t value) {
    std::array<char, 4> bytes{};
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// `count` bytes at `at` (positions the file; throws IoError on a failing call).
inline std::string read_at(ByteFile& file, std::int64_t at, std::size_t count) {
    std::string bytes(count, '\0');
    file.seek(at);
    file.read_exact(bytes.data(), count);
    return bytes;
}

}  // namespace duduziv
