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
    if (out.tag < 0) {
        out.kind = Kind::NameNotFound;
        return out;
    }
    if (out.tag < 32) {
        out.kind = Kind::NegativeSeek;
        return out;
    }
    out.kind = Kind::NameFound;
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
