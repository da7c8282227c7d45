// Passes over an open file's bytes, a block at a time, for copies and comparisons alike.
#include "runtime/block_copy.h"

#include <algorithm>
#include <cstring>

namespace duduziv {

Passed BlockCopy::pass(ByteFile& from, std::int64_t begin, std::int64_t end,
                       const BlockSinks& sinks) {
    if (!block_) block_ = std::make_unique_for_overwrite<char[]>(kBlock);
    if (sinks.compare_with && !other_) other_ = std::make_unique_for_overwrite<char[]>(kBlock);
    from.seek(begin);
    if (sinks.compare_with) sinks.compare_with->seek(begin);
    for (std::int64_t at = begin; at < end;) {
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(kBlock), end - at));
        try {
            from.read_exact(block_.get(), n);
        } catch (const IoError& error) {
            if (error.code() == kShortRead) return Passed::Ended_Early;
            throw;
        }
        if (sinks.see) sinks.see(block_.get(), n);
        if (sinks.write_to) sinks.write_to->write_exact(block_.get(), n);
        if (sinks.compare_with) {
            sinks.compare_with->read_exact(other_.get(), n);
            if (std::memcmp(block_.get(), other_.get(), n) != 0) return Passed::Differs;
        }
        at += static_cast<std::int64_t>(n);
    }
    return Passed::Whole;
}

}  // namespace duduziv
