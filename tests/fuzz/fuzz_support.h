// What the fuzz targets share: the one file they load, and what a load of given bytes must find.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "savefile/record_chain.h"
#include "support/memory_file_system.h"

namespace duduziv::fuzz {

// Stops the run with a message: the fuzzer keeps the input that led here.
[[noreturn]] void fail(const char* what);
inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// The one file of this process, in a file system held in memory that stands in for the
// system's from the first call on.
const std::string& fuzz_path();
test::MemoryFileSystem& fuzz_files();
void write_whole(const std::string& path, std::string_view bytes);
std::string read_whole(const std::string& path);

// What loading these bytes must give, worked out on the bytes in memory by plain searches.
struct ExpectedLoad {
    enum class Kind { ShortFile, NotSaveGame, NameNotFound, NegativeSeek, NameFound };
    Kind kind = Kind::ShortFile;
    std::int64_t tag = -1;             // the first "SCRD"; -1: none
    std::int64_t name_offset = -1;     // the tag - 32, or without it the chain's name field
    std::string name;                  // the name field's first 31 bytes
    int name_length = 0;               // bytes before the first zero, at most 31
    std::optional<std::int64_t> copy;  // the lowest copy from the tag to size - 32, or
                                       // without the tag the player's FNAM data
    bool copy_in_name_record = false;  // the copy stands in the player's name record
    // Where the records chain and the player's FNAM is a sound name subrecord, its name.
    std::optional<std::string> fnam_name;
};
ExpectedLoad expected_load(std::string_view bytes);

// The chain of the bytes, walked one record and subrecord at a time in memory.
RecordChain plain_walk(std::string_view bytes);

// The bytes with a run of zero bytes put in, so that the scan named by `across_copy` (the copy
// search when true, the tag scan when false) crosses a block edge of the search near the bytes
// that follow: `before_edge` bytes of them lie before the edge. Nothing when the bytes do not
// suit.
std::optional<std::string> stretched(std::string_view bytes, bool across_copy, int before_edge);

}  // namespace duduziv::fuzz
