// A text's 64-bit FNV-1a hash: how a test names a real save's text that it must not spell out.
#pragma once

#include <cstdint>
#include <string_view>

namespace duduziv::test {

constexpr std::uint64_t text_hash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3;
    }
    return hash;
}

}  // namespace duduziv::test
