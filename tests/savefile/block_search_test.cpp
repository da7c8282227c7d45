// Block-wise search against trying every start, with blocks small enough that matches
// straddle their edges.
#include <gtest/gtest.h>

#include <random>

#include "savefile/block_search.h"
#include "support/temp_dir.h"

namespace duduziv {
namespace {

std::optional<std::int64_t> every_start(const std::string& hay, const std::string& needle,
                                        std::int64_t first, std::int64_t last) {
    for (std::int64_t q = std::max<std::int64_t>(first, 0); q <= last; ++q)
        if (q + static_cast<std::int64_t>(needle.size()) <= static_cast<std::int64_t>(hay.size()) &&
            hay.compare(static_cast<std::size_t>(q), needle.size(), needle) == 0)
            return q;
    return std::nullopt;
}

TEST(BlockSearchTest, SameAsEveryStartForAllBlockSizes) {
    std::mt19937 rng(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    test::TempDir dir;
    const std::string path = dir.file("hay.bin");
    for (int round = 0; round < 400 && !HasFailure(); ++round) {
        std::string hay(uniform(0, 3000), 'a');
        for (char& c : hay) c = "ab\0S"[uniform(0, 3)];
        std::string needle(uniform(0, 31), 'a');
        for (char& c : needle) c = "ab\0S"[uniform(0, 3)];
        if (!hay.empty() && uniform(0, 1)) {
            std::size_t at = uniform(0, static_cast<int>(hay.size()) - 1);
            hay.replace(at, std::min(needle.size(), hay.size() - at), needle);
        }
        test::write_file(path, hay);
        const std::int64_t size = static_cast<std::int64_t>(hay.size());
        const std::int64_t n = static_cast<std::int64_t>(needle.size());
        std::int64_t first = uniform(0, static_cast<int>(size));
        std::int64_t last = std::min<std::int64_t>(first + uniform(-2, 3000), size - n);
        ByteFile file;
        file.bind(path);
        file.open_existing();
        for (std::size_t block : {1, 2, 5, 32, 33, 64, 1000, 1 << 18}) {
            EXPECT_EQ(find_in_file(file, needle, first, last, block),
                      every_start(hay, needle, first, last))
                << "round " << round << " block " << block << " needle " << needle.size()
                << " range " << first << ".." << last;
        }
    }
}

// The search looks at many starts a step and skips steps where none may match: a match (and
// a start that has only the needle's first and last bytes, just before it) must be found at
// every start within and across those steps.
TEST(BlockSearchTest, FindsAMatchAtEveryStartOfItsWideSteps) {
    const std::string needle = "Marina", near_miss = "Mxxxxa";
    for (std::size_t at = 0; at < 600 && !HasFailure(); ++at) {
        for (bool miss : {false, true}) {
            std::string hay(1000, '\x80');
            if (miss && at >= near_miss.size()) hay.replace(at - near_miss.size(), 6, near_miss);
            hay.replace(at, needle.size(), needle);
            EXPECT_EQ(find_bytes(hay, needle), at) << "at " << at << (miss ? " after a miss" : "");
            EXPECT_EQ(find_bytes(std::string_view(hay).substr(0, at + 5), needle),
                      std::string_view::npos)
                << "cut at " << at;
        }
    }
}

}  // namespace
}  // namespace duduziv
