// Fuzzing the record-chain reader: any bytes as a file, also with a large record put in after
// the header so that the reader's window jumps and refills; what it finds must be what a plain
// walk of the bytes in memory finds, and what a walk fed blocks of them first finds must be
// exactly what the reader finds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "savefile/record_chain.h"

namespace {

using duduziv::fuzz::check;

using duduziv::fuzz::plain_walk;

std::uint32_t le32(std::string_view b, std::int64_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(b[static_cast<std::size_t>(at + i)]);
    return value;
}

// The chain as a walk finds it that is fed blocks first, as the load's searches feed it, and
// then reads the rest: blocks of 1 to 700 bytes that overlap by up to 7, now and then one
// after a gap of up to 40, up to a point of the file; all picked by `seed`.
duduziv::RecordChain fed_walk(std::string_view bytes, duduziv::ByteFile& file, std::uint32_t seed) {
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    const auto size = static_cast<std::int64_t>(bytes.size());
    duduziv::ChainWalk walk(size);
    const std::int64_t stop = next(static_cast<std::uint32_t>(size) + 2);
    for (std::int64_t at = 0; at < stop;) {
        const std::int64_t count = std::min<std::int64_t>(1 + next(700), size - at);
        walk.feed(at, bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(count)));
        at += count - std::min<std::int64_t>(next(8), count - 1);
        if (next(16) == 0) at += next(41);
    }
    return walk.finish(file);
}

void check_chain(std::string_view bytes) {
    const std::string& path = duduziv::fuzz::fuzz_path();
    duduziv::fuzz::write_whole(path, bytes);
    duduziv::ByteFile file;
    file.bind(path);
    duduziv::OpenedFile open(file);
    const duduziv::RecordChain got = duduziv::read_record_chain(*open);
    // Fed the bytes in blocks first, the walk finds exactly what it finds reading them all.
    const std::uint32_t seed = bytes.empty() ? 0u
                                             : le32(std::string(bytes) + "...", 0) ^
                                                   static_cast<std::uint32_t>(bytes.size());
    const duduziv::RecordChain fed = fed_walk(bytes, *open, seed);
    check(fed.chains == got.chains && fed.broken == got.broken && fed.file_size == got.file_size &&
              fed.name_offset == got.name_offset &&
              fed.player_record_offset == got.player_record_offset &&
              fed.fnam_offset == got.fnam_offset && fed.copy_offset == got.copy_offset &&
              fed.fnam_size == got.fnam_size,
          "the walk fed blocks finds another chain than the reader");
    open->close();
    const duduziv::RecordChain want = plain_walk(bytes);
    check(got.file_size == static_cast<std::int64_t>(bytes.size()), "wrong file size");
    check(got.chains == want.chains, "chains or not, unlike the plain walk");
    if (!got.chains) {
        check(got.broken.offset == want.broken.offset, "the break is not where the walk breaks");
        check(got.broken.kind != duduziv::BreakKind::None, "a break without a reason");
        return;
    }
    check(got.broken.kind == duduziv::BreakKind::None, "a chain with a break");
    check(got.name_offset == want.name_offset, "the name field is elsewhere");
    check(got.player_record_offset == want.player_record_offset, "the player is elsewhere");
    check(got.fnam_offset == want.fnam_offset && got.copy_offset == want.copy_offset &&
              got.fnam_size == want.fnam_size,
          "the player's FNAM is elsewhere");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_chain(bytes);
    // Again with a record of up to 320 KiB after the first one, when that one fits.
    if (size >= 16) {
        const std::int64_t first = 16 + static_cast<std::int64_t>(le32(bytes, 4));
        if (first <= static_cast<std::int64_t>(size)) {
            const std::uint32_t filler = (static_cast<unsigned char>(bytes.back()) % 80u) * 4099u;
            std::string longer(bytes.substr(0, static_cast<std::size_t>(first)));
            longer += "FILL";
            for (int i = 0; i < 4; ++i) longer += static_cast<char>((filler >> (8 * i)) & 0xFF);
            longer.append(8 + filler, '\0');
            longer += bytes.substr(static_cast<std::size_t>(first));
            check_chain(longer);
        }
    }
    return 0;
}
