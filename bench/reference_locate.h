// The load done the straightforward way: one position at a time, through the byte file.
#pragma once

#include <cstdint>
#include <string>

namespace duduziv::bench {

struct ReferenceResult {
    bool save_game = false;
    bool name_found = false;
    std::int64_t name_offset = 0;
    int name_length = 0;
    bool copy_found = false;
    std::int64_t copy_offset = 0;
};

// At every position of the tag scan: ask for the size, position, read four bytes; at every
// position of the copy search: position, read the name's length. Throws IoError like the load.
ReferenceResult reference_locate(const std::string& path);

}  // namespace duduziv::bench
