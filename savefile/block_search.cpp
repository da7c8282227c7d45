// Block-wise search through a fixed buffer, equal in result to trying every position in turn.
#include "savefile/block_search.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#include <immintrin.h>
#endif

namespace duduziv {

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

// Both search loops look for the needle's first and last bytes at 16 or 32 starts at once and
// compare the rest only where both stand; in a save's pictures and records that is rare.
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define DUDUZIV_VECTOR_SEARCH 1

// The starts from `at` on that the wide loop left, one at a time.
std::size_t find_from(const char* hay, std::size_t size, const char* needle, std::size_t n,
                      std::size_t at) {
    for (; at + n <= size; ++at)
        if (hay[at] == needle[0] && std::memcmp(hay + at, needle, n) == 0) return at;
    return kNotFound;
}

// The candidates of one wide step: bit i set where start at + i may match.
bool check_candidates(const char* hay, const char* needle, std::size_t n, std::size_t at,
                      unsigned mask, std::size_t& hit) {
    for (; mask != 0; mask &= mask - 1) {
        const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
        if (std::memcmp(hay + at + bit + 1, needle + 1, n - 2) == 0) {
            hit = at + bit;
            return true;
        }
    }
    return false;
}

std::size_t find_sse2(const char* hay, std::size_t size, const char* needle, std::size_t n) {
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[n - 1]);
    std::size_t at = 0, hit = 0;
    for (; at + n - 1 + 16 <= size; at += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at + n - 1));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        if (mask != 0 && check_candidates(hay, needle, n, at, mask, hit)) return hit;
    }
    return find_from(hay, size, needle, n, at);
}

// Bit set (all of the byte) where a start from `at` has the needle's first and last bytes.
__attribute__((target("avx2"))) inline __m256i candidates_avx2(const char* at, std::size_t n,
                                                               __m256i first, __m256i last) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + n - 1));
    return _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last));
}

__attribute__((target("avx2"))) std::size_t find_avx2(const char* hay, std::size_t size,
                                                      const char* needle, std::size_t n) {
    const __m256i first = _mm256_set1_epi8(needle[0]);
    const __m256i last = _mm256_set1_epi8(needle[n - 1]);
    std::size_t at = 0, hit = 0;
    // 128 starts a step while none may match, then (and for the rest) 32 at a time, the
    // lower starts first.
    for (; at + n - 1 + 128 <= size; at += 128) {
        const __m256i c0 = candidates_avx2(hay + at, n, first, last);
        const __m256i c1 = candidates_avx2(hay + at + 32, n, first, last);
        const __m256i c2 = candidates_avx2(hay + at + 64, n, first, last);
        const __m256i c3 = candidates_avx2(hay + at + 96, n, first, last);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(c0, c1), _mm256_or_si256(c2, c3));
        if (_mm256_testz_si256(any, any)) continue;
        const __m256i parts[] = {c0, c1, c2, c3};
        for (std::size_t k = 0; k < 4; ++k) {
            const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(parts[k]));
            if (mask != 0 && check_candidates(hay, needle, n, at + 32 * k, mask, hit)) return hit;
        }
    }
    for (; at + n - 1 + 32 <= size; at += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay + at));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay + at + n - 1));
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        if (mask != 0 && check_candidates(hay, needle, n, at, mask, hit)) return hit;
    }
    return find_from(hay, size, needle, n, at);
}

// Asked once; the detection must run first when this runs before main.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

}  // namespace

std::size_t find_bytes(std::string_view haystack, std::string_view needle) {
    const std::size_t n = needle.size();
    if (n == 0) return 0;
    if (n > haystack.size()) return kNotFound;
    if (n == 1) {
        const void* hit = std::memchr(haystack.data(), needle[0], haystack.size());
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data())
                   : kNotFound;
    }
#if defined(DUDUZIV_VECTOR_SEARCH)
    return kHasAvx2 ? find_avx2(haystack.data(), haystack.size(), needle.data(), n)
                    : find_sse2(haystack.data(), haystack.size(), needle.data(), n);
#else
    return haystack.find(needle);
#endif
}

std::optional<std::int64_t> find_in_file(ByteFile& file, std::string_view needle,
                                         std::int64_t first, std::int64_t last, std::size_t block,
                                         const BlockSeen& seen) {
    if (last < first) return std::nullopt;
    if (needle.empty()) return first;
    const auto n = static_cast<std::int64_t>(needle.size());
    block = std::max(block, needle.size() + 1);
    auto buffer = std::make_unique_for_overwrite<char[]>(block);
    const std::int64_t end = last + n;  // one past the last byte that a match may use
    std::int64_t at = first;
    while (at <= last) {
        const std::int64_t count =
            std::min<std::int64_t>(static_cast<std::int64_t>(block), end - at);
        file.seek(at);
        file.read_exact(buffer.get(), static_cast<std::size_t>(count));
        std::string_view data(buffer.get(), static_cast<std::size_t>(count));
        if (seen) seen(at, data);
        std::size_t hit = find_bytes(data, needle);
        if (hit != std::string_view::npos) return at + static_cast<std::int64_t>(hit);
        if (at + count >= end) break;
        at += count - (n - 1);  // a match across the block's end starts again in the next one
    }
    return std::nullopt;
}

}  // namespace duduziv
