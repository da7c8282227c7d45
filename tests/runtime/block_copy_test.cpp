// Passes over a real file's bytes across the 1 MiB blocks: what is copied, seen and compared.
#include <gtest/gtest.h>

#include "runtime/block_copy.h"
#include "support/temp_dir.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::TempDir;

constexpr std::int64_t kBlock = static_cast<std::int64_t>(BlockCopy::kBlock);

// Bytes that differ from one position to the next, so that a block copied to the wrong place
// shows.
Bytes patterned(std::size_t size) {
    Bytes bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// One pass of `from` over [begin, end): into a new file, seen, and compared with `other`
// (the source with the byte at `flipped` changed, where it is not negative). Spans on both
// sides of a block's end, and past the file's end; `seen` is how many bytes of the span the
// pass gives on (a difference stops it after its block, an early end before the short one).
TEST(BlockCopyTest, APassCopiesSeesAndComparesEveryBlockInOrder) {
    struct Case {
        const char* what;
        std::int64_t size, begin, end, flipped;
        Passed passed;
        std::int64_t seen;
    };
    const Case cases[] = {
        {"within one block", 5000, 100, 4000, -1, Passed::Whole, 3900},
        {"up to a block's end", 2 * kBlock, 0, kBlock, -1, Passed::Whole, kBlock},
        {"across two block ends", 2 * kBlock + 3, 1, 2 * kBlock + 3, -1, Passed::Whole,
         2 * kBlock + 2},
        {"the file ends first", kBlock + 10, 0, kBlock + 11, -1, Passed::Ended_Early, kBlock},
        {"the last byte differs", kBlock + 10, 0, kBlock + 10, kBlock + 9, Passed::Differs,
         kBlock + 10},
        {"the first block differs", 2 * kBlock + 3, 0, 2 * kBlock + 3, 5, Passed::Differs, kBlock},
        {"a byte before the span differs", 3000, 10, 3000, 9, Passed::Whole, 2990},
        {"nothing to pass", 3000, 3000, 3000, -1, Passed::Whole, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const Bytes source = patterned(static_cast<std::size_t>(c.size));
        Bytes compared = source;
        if (c.flipped >= 0) compared[static_cast<std::size_t>(c.flipped)] ^= 0x5A;
        ByteFile from, other, out;
        from.bind(dir.write("from", source));
        other.bind(dir.write("other", compared));
        out.bind(dir.file("out"));
        from.open_existing(Access::Read_Only);
        other.open_existing(Access::Read_Only);
        ASSERT_TRUE(out.create_new());
        const Bytes expected =
            source.substr(static_cast<std::size_t>(c.begin), static_cast<std::size_t>(c.seen));
        BlockCopy blocks;
        // A second pass through the same buffers gives the same bytes as the first.
        for (int pass = 0; pass < 2; ++pass) {
            Bytes seen;
            out.seek(0);
            EXPECT_EQ(
                blocks.pass(from, c.begin, c.end,
                            {.write_to = &out,
                             .compare_with = &other,
                             .see = [&](const char* b, std::size_t n) { seen.append(b, n); }}),
                c.passed);
            EXPECT_TRUE(seen == expected) << seen.size();
        }
        out.close();
        EXPECT_TRUE(test::read_file(dir.file("out")) == expected);
    }
}

}  // namespace
}  // namespace duduziv
