// The position-by-position load, written once over two kinds of reader.
#include "reference_locate.h"

#include <cstring>

#include "runtime/io_error.h"
#include "savefile/locate_name.h"

namespace duduziv::test {

namespace {

// Bytes in memory behaving as the file calls do: a read past the end comes short.
struct MemoryReader {
    const std::string& bytes;
    std::int64_t at = 0;
    std::int64_t size() const { return static_cast<std::int64_t>(bytes.size()); }
    void seek(std::int64_t offset) {
        if (offset < 0) throw IoError(kNegativeSeek);
        at = offset;
    }
    void read_exact(char* out, std::size_t n) {
        if (at + static_cast<std::int64_t>(n) > size()) throw IoError(kShortRead);
        std::memcpy(out, bytes.data() + at, n);
        at += static_cast<std::int64_t>(n);
    }
};

struct FileReader {
    ByteFile& file;
    std::int64_t size() const { return file.size(); }
    void seek(std::int64_t offset) { file.seek(offset); }
    void read_exact(char* out, std::size_t n) { file.read_exact(out, n); }
};

template <typename Reader>
ReferenceResult locate(Reader reader) {
    ReferenceResult r;
    try {
        char buf[32];
        reader.seek(0);
        reader.read_exact(buf, 4);
        if (std::memcmp(buf, "TES3", 4) != 0) {
            r.kind = ReferenceResult::Not_Save_Game;
            return r;
        }
        std::int64_t tag = -1;
        for (std::int64_t p = 0;; ++p) {
            std::int64_t s = reader.size();
            reader.seek(p);
            reader.read_exact(buf, 4);
            if (std::memcmp(buf, "SCRD", 4) == 0) {
                tag = p;
                break;
            }
            if (p + 5 > s) {
                r.kind = ReferenceResult::Name_Not_Found;
                return r;
            }
        }
        r.name_offset = static_cast<std::int32_t>(tag - 32);
        char name[31];
        reader.seek(*r.name_offset);
        reader.read_exact(name, 31);
        int length = 0;
        while (length < 31 && name[length] != 0) ++length;
        r.name_length = length;
        std::int64_t s = reader.size();
        for (std::int64_t q = tag; q <= s - 32; ++q) {
            reader.seek(q);
            reader.read_exact(buf, static_cast<std::size_t>(length));
            if (std::memcmp(buf, name, static_cast<std::size_t>(length)) == 0) {
                r.copy_offset = static_cast<std::int32_t>(q);
                break;
            }
        }
        r.kind = ReferenceResult::Name_Found;
        r.old_name.assign(name, 31);
    } catch (const IoError& e) {
        r.kind = ReferenceResult::Error;
        r.error = e.code();
    }
    return r;
}

}  // namespace

ReferenceResult reference_locate(ByteFile& file) {
    return locate(FileReader{file});
}

ReferenceResult reference_locate(const std::string& bytes) {
    return locate(MemoryReader{bytes});
}

ReferenceResult program_locate(const std::string& path) {
    constexpr std::int32_t kEarlier = -12345;  // what the state holds before the load
    RenamingState state;
    state.Name_Offset = kEarlier;
    state.Copy_Offset = kEarlier;
    state.Name_Length = 99;
    ReferenceResult r;
    auto take_state = [&] {
        if (state.Name_Offset != kEarlier) r.name_offset = state.Name_Offset;
        if (state.Name_Length != 99) r.name_length = state.Name_Length;
        if (state.Copy_Offset != kEarlier) r.copy_offset = state.Copy_Offset;
    };
    try {
        LoadResult result = Locate_Name(path, state);
        take_state();
        switch (result.outcome) {
            case LoadOutcome::Not_Save_Game:
                r.kind = ReferenceResult::Not_Save_Game;
                break;
            case LoadOutcome::Name_Not_Found:
                r.kind = ReferenceResult::Name_Not_Found;
                break;
            case LoadOutcome::Name_Found:
                r.kind = ReferenceResult::Name_Found;
                r.old_name = state.Old_Name.str();
                break;
            case LoadOutcome::No_File:
                r.error = -1;
                break;  // never for an existing file
        }
    } catch (const IoError& e) {
        take_state();
        r.kind = ReferenceResult::Error;
        r.error = e.code();
    }
    return r;
}

}  // namespace duduziv::test
