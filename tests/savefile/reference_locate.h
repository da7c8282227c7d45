// The load done the plain way: every position in turn, asking for the size each time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/byte_file.h"

namespace duduziv::test {

struct ReferenceResult {
    enum Kind { Not_Save_Game, Name_Not_Found, Name_Found, Error } kind = Error;
    int error = 0;
    std::optional<std::int32_t> name_offset;  // set when the load got that far
    std::optional<int> name_length;
    std::optional<std::int32_t> copy_offset;
    std::string old_name;  // the 31 bytes, on Name_Found

    bool operator==(const ReferenceResult&) const = default;
};

// Over an open file, literally: size, position and 4-byte read at each position.
ReferenceResult reference_locate(ByteFile& file);

// Over bytes in memory, with the same steps and the errors that the file calls would give.
ReferenceResult reference_locate(const std::string& bytes);

// The program's own load of the file at the path, in the same terms.
ReferenceResult program_locate(const std::string& path);

}  // namespace duduziv::test
