// An open file's bytes a block at a time: copied into another file, compared, or looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/byte_file.h"

namespace duduziv {

// Where each block of a pass goes; any of them, all at once, or none (the bytes only read).
struct BlockSinks {
    ByteFile* write_to = nullptr;      // written to it where it stands, one block after another
    ByteFile* compare_with = nullptr;  // compared with its bytes at the same offsets
    std::function<void(const char* bytes, std::size_t count)> see = nullptr;  // each, in order
};

// What a pass came to: every byte passed, the file read ended before `end` (another program
// cut it short, or it was short to begin with), or a block differed from `compare_with`'s.
enum class Passed { Whole, Ended_Early, Differs };

// Passes of at most 1 MiB a read, through buffers kept for as many passes as are made.
class BlockCopy {
  public:
    static constexpr std::size_t kBlock = 1024 * 1024;

    // Reads the bytes from `begin` to `end` of `from` and gives each block to `sinks`; stops at
    // the first block that differs. Any other failing call (a short read of `compare_with`
    // among them) throws IoError.
    Passed pass(ByteFile& from, std::int64_t begin, std::int64_t end, const BlockSinks& sinks);

  private:
    std::unique_ptr<char[]> block_;
    std::unique_ptr<char[]> other_;  // the compared file's block
};

}  // namespace duduziv
