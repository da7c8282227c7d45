// Finding bytes in an open file by reading it in blocks through one fixed buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "runtime/byte_file.h"

namespace duduziv {

// The lowest offset from `first` to `last`, both included, at which `needle` stands in the
// file; every byte of the match lies within the file. Reads no more than it must and never
// more than a fixed buffer at a time (`block` bytes; larger than any needle).
// `seen`, when set, is given each block read (its offset and bytes) before it is searched.
inline constexpr std::size_t kSearchBlock = 256 * 1024;
using BlockSeen = std::function<void(std::int64_t at, std::string_view bytes)>;
std::optional<std::int64_t> find_in_file(ByteFile& file, std::string_view needle,
                                         std::int64_t first, std::int64_t last,
                                         std::size_t block = kSearchBlock,
                                         const BlockSeen& seen = {});

// The first position of `needle` in `haystack`, or npos.
std::size_t find_bytes(std::string_view haystack, std::string_view needle);

}  // namespace duduziv
