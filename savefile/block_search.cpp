// Block-wise search through a fixed buffer, equal in result to trying every position in turn.
#include "savefile/block_search.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace duduziv {

std::size_t find_bytes(std::string_view haystack, std::string_view needle) {
#if defined(__GLIBC__)
    if (needle.empty()) return 0;
    const void* hit = ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data())
               : std::string_view::npos;
#else
    return haystack.find(needle);
#endif
}

std::optional<std::int64_t> find_in_file(ByteFile& file, std::string_view needle,
                                         std::int64_t first, std::int64_t last, std::size_t block) {
    if (last < first) return std::nullopt;
    if (needle.empty()) return first;
    const auto n = static_cast<std::int64_t>(needle.size());
    block = std::max(block, needle.size() + 1);
    auto buffer = std::make_unique<char[]>(block);
    const std::int64_t end = last + n;  // one past the last byte that a match may use
    std::int64_t at = first;
    while (at <= last) {
        const std::int64_t count =
            std::min<std::int64_t>(static_cast<std::int64_t>(block), end - at);
        file.seek(at);
        file.read_exact(buffer.get(), static_cast<std::size_t>(count));
        std::string_view data(buffer.get(), static_cast<std::size_t>(count));
        std::size_t hit = find_bytes(data, needle);
        if (hit != std::string_view::npos) return at + static_cast<std::int64_t>(hit);
        if (at + count >= end) break;
        at += count - (n - 1);  // a match across the block's end starts again in the next one
    }
    return std::nullopt;
}

}  // namespace duduziv
