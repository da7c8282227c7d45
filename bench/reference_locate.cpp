// The position-by-position load that the block-wise one is measured against.
#include "reference_locate.h"

#include <cstring>

#include "runtime/byte_file.h"

namespace duduziv::bench {

ReferenceResult reference_locate(const std::string& path) {
    ReferenceResult result;
    ByteFile file;
    file.bind(path);
    OpenedFile opened(file);

    char buffer[32];
    opened->seek(0);
    opened->read_exact(buffer, 4);
    if (std::memcmp(buffer, "TES3", 4) != 0) return result;
    result.save_game = true;

    std::int64_t tag = 0;
    for (std::int64_t p = 0;; ++p) {
        const std::int64_t size = opened->size();
        opened->seek(p);
        opened->read_exact(buffer, 4);
        if (std::memcmp(buffer, "SCRD", 4) == 0) {
            tag = p;
            break;
        }
        if (p + 5 > size) return result;
    }
    result.name_found = true;
    result.name_offset = tag - 32;

    char name[31];
    opened->seek(result.name_offset);
    opened->read_exact(name, sizeof name);
    const void* zero = std::memchr(name, 0, sizeof name);
    result.name_length = zero ? static_cast<int>(static_cast<const char*>(zero) - name) : 31;

    const auto length = static_cast<std::size_t>(result.name_length);
    const std::int64_t size = opened->size();
    for (std::int64_t q = tag; q <= size - 32; ++q) {
        opened->seek(q);
        opened->read_exact(buffer, length);
        if (std::memcmp(buffer, name, length) == 0) {
            result.copy_found = true;
            result.copy_offset = q;
            break;
        }
    }
    opened->close();
    return result;
}

}  // namespace duduziv::bench
