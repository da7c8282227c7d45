// The fuzz targets' file and their position-by-position expectation of the load.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/file_system.h"

namespace duduziv::fuzz {

namespace {

// The block size of the load's search: a scan that starts at `first` reads its first block
// up to first + kBlock.
constexpr std::int64_t kBlock = 256 * 1024;

// The targets' files live in memory, put in place of the system's for the whole run.
struct InMemory {
    test::MemoryFileSystem files;
    ScopedFileSystem use{files};
};

InMemory& in_memory() {
    static InMemory memory;
    return memory;
}

}  // namespace

std::uint32_t le32_at(std::string_view b, std::int64_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(b[static_cast<std::size_t>(at + i)]);
    return value;
}

// The chain of the bytes, walked one record and subrecord at a time.
RecordChain plain_walk(std::string_view b) {
    RecordChain c;
    const auto n = static_cast<std::int64_t>(b.size());
    auto broken = [&](std::int64_t at) {
        c.chains = false;
        c.broken.offset = at;
        return c;
    };
    auto type = [&](std::int64_t at) { return b.substr(static_cast<std::size_t>(at), 4); };
    if (n == 0) return broken(0);
    for (std::int64_t at = 0; at < n;) {
        if (n - at < 16) return broken(at);
        const std::int64_t data = at + 16, end = data + le32_at(b, at + 4);
        if (end > n) return broken(at);
        const bool header = at == 0, character = !header && type(at) == "NPC_";
        if (header && type(at) != "TES3") return broken(0);
        std::int64_t fnam = -1, second_fnam = -1;
        bool named = false, player = false;
        for (std::int64_t p = data; (header || character) && p < end;) {
            if (end - p < 8) return broken(p);
            const std::uint32_t size = le32_at(b, p + 4);
            if (p + 8 + size > end) return broken(p);
            if (header && type(p) == "GMDT" && c.name_offset < 0) {
                if (size != 124) return broken(p);
                c.name_offset = p + 8 + 92;
            } else if (character && type(p) == "FNAM") {
                if (fnam < 0)
                    fnam = p;
                else if (second_fnam < 0)
                    second_fnam = p;
            } else if (character && type(p) == "NAME" && !named) {
                named = true;
                player = size == 7 && b.substr(static_cast<std::size_t>(p + 8), 7) ==
                                          std::string_view("player\0", 7);
                if (!player) break;
                if (c.player_record_offset >= 0) return broken(at);
            }
            p += 8 + size;
        }
        if (header && c.name_offset < 0) return broken(0);
        if (player) {
            if (fnam < 0) return broken(at);
            if (second_fnam >= 0) return broken(second_fnam);
            c.player_record_offset = at;
            c.fnam_offset = fnam;
            c.copy_offset = fnam + 8;
            c.fnam_size = le32_at(b, fnam + 4);
        }
        at = end;
    }
    if (c.player_record_offset < 0) return broken(n);
    c.chains = true;
    return c;
}

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

const std::string& fuzz_path() {
    static const std::string path = (in_memory(), "/fuzz/save.ess");
    return path;
}

test::MemoryFileSystem& fuzz_files() {
    return in_memory().files;
}

void write_whole(const std::string& path, std::string_view bytes) {
    fuzz_files().put(path, bytes);
}

std::string read_whole(const std::string& path) {
    const std::string* bytes = fuzz_files().get(path);
    check(bytes != nullptr, "the fuzz file is gone");
    return *bytes;
}

ExpectedLoad expected_load(std::string_view bytes) {
    using Kind = ExpectedLoad::Kind;
    ExpectedLoad out;
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (size < 4) return out;
    if (bytes.substr(0, 4) != "TES3") {
        out.kind = Kind::NotSaveGame;
        return out;
    }
    // std::string_view::find tries every position in turn, here in memory.
    const std::size_t tag = bytes.find("SCRD");
    if (tag != std::string_view::npos) out.tag = static_cast<std::int64_t>(tag);
    const RecordChain chain = plain_walk(bytes);
    if (chain.chains && chain.fnam_size >= 1 && chain.fnam_size <= 32) {
        // The player's FNAM: a sound name subrecord holds the name and then zero bytes only.
        const std::string_view fnam =
            bytes.substr(static_cast<std::size_t>(chain.copy_offset), chain.fnam_size);
        const std::size_t zero = fnam.find('\0');
        if (zero != std::string_view::npos && fnam.find_first_not_of('\0', zero) == fnam.npos)
            out.fnam_name = std::string(fnam.substr(0, zero));
    }
    if (out.tag < 0) {
        // Without the tag, the records say where the name is, or nothing is found.
        if (!chain.chains) {
            out.kind = Kind::NameNotFound;
            return out;
        }
        out.kind = Kind::NameFound;
        out.name_offset = chain.name_offset;
        out.name = std::string(bytes.substr(static_cast<std::size_t>(chain.name_offset), 31));
        out.name_length = static_cast<int>(std::min<std::size_t>(out.name.find('\0'), 31));
        out.copy = chain.copy_offset;
        out.copy_in_name_record = true;
        return out;
    }
    if (out.tag < 32) {
        out.kind = Kind::NegativeSeek;
        return out;
    }
    out.kind = Kind::NameFound;
    out.name_offset = out.tag - 32;
    out.name = std::string(bytes.substr(static_cast<std::size_t>(out.tag - 32), 31));
    out.name_length = static_cast<int>(std::min<std::size_t>(out.name.find('\0'), 31));
    const auto length = static_cast<std::size_t>(out.name_length);
    if (out.tag <= size - 32) {
        // The lowest start from the tag to size - 32: a match may run on past size - 32.
        const std::string_view range =
            bytes.substr(0, static_cast<std::size_t>(size - 32) + length);
        const std::size_t copy = range.find(out.name.substr(0, length), tag);
        if (copy != std::string_view::npos) out.copy = static_cast<std::int64_t>(copy);
    }
    if (out.copy) {
        // "FNAM", the record's size (little-endian), then the name and zero bytes up to that
        // size; a size from the name's length + 1 to 32 counts (an earlier save may have
        // shortened the name in place).
        const auto at = static_cast<std::size_t>(*out.copy);
        std::uint32_t record = 0;
        for (int i = 3; i >= 0; --i)
            record = record << 8 | static_cast<unsigned char>(bytes[at - 4 + i]);
        out.copy_in_name_record =
            bytes.substr(at - 8, 4) == "FNAM" && record >= length + 1 && record <= 32 &&
            bytes.substr(at + length, record - length).find_first_not_of('\0') ==
                std::string_view::npos;
    }
    return out;
}

std::optional<std::string> stretched(std::string_view bytes, bool across_copy, int before_edge) {
    std::int64_t first = 0;   // where the scan starts
    std::int64_t insert = 4;  // where the zero bytes go: after "TES3", or after the tag
    if (across_copy) {
        std::size_t tag = bytes.find("SCRD");
        if (tag == std::string_view::npos) return std::nullopt;
        first = static_cast<std::int64_t>(tag);
        insert = first + 4;
    }
    if (static_cast<std::int64_t>(bytes.size()) < insert) return std::nullopt;
    // The byte at `insert` moves to first + kBlock - before_edge.
    const std::int64_t zeros = first + kBlock - before_edge - insert;
    if (zeros <= 0) return std::nullopt;
    const auto at = static_cast<std::size_t>(insert);
    std::string out(bytes.substr(0, at));
    out.append(static_cast<std::size_t>(zeros), '\0');
    out.append(bytes.substr(at));
    return out;
}

}  // namespace duduziv::fuzz
