// Small saved-game files made to measure: the tag, the name field and the name's copy where
// a test wants them.
#pragma once

#include <cstddef>
#include <string>

#include "support/temp_dir.h"

namespace duduziv::test {

struct SaveLayout {
    std::size_t size = 4096;          // the whole file
    std::size_t tag_offset = 0x239;   // "SCRD"; the name field is the 32 bytes before it
    std::string name = "Marina";      // written into the name field, zero bytes after it
    std::size_t copy_offset = 0x800;  // 0: no copy; else "FNAM", length + 1, name, zero
    bool name_record = true;          // whether "FNAM" and the length stand before the copy
    char filler = '\x01';             // every other byte
};

// The items of the layout, later ones over earlier ones, and "TES3" at 0 over all.
Bytes make_save(const SaveLayout& layout);

// The bytes with `what` written over them from `at` on.
Bytes with(Bytes bytes, std::size_t at, std::string_view what);

// Bytes that differ between two files of the same size, as a list of offsets.
std::string differing_offsets(const Bytes& before, const Bytes& after);

}  // namespace duduziv::test
