// The tags the other games' saves begin with.
#include "savefile/other_game.h"

#include <algorithm>

#include "runtime/byte_file.h"

namespace duduziv {

std::string other_game_tag(std::string_view first_bytes) {
    // The next games of the same maker write *.ess saves that begin so.
    for (const std::string_view tag : {"TES4SAVEGAME", "TESV_SAVEGAME"})
        if (first_bytes.substr(0, tag.size()) == tag) return std::string(tag);
    return {};
}

std::string other_game_tag_of_file(const std::string& path) {
    try {
        ByteFile file;
        file.bind(path);
        OpenedFile opened(file, Access::Read_Only);
        std::string head(
            static_cast<std::size_t>(std::min<std::int64_t>(opened->size(), kOtherGameTagBytes)),
            '\0');
        opened->read_exact(head.data(), head.size());
        opened->close();
        return other_game_tag(head);
    } catch (const IoError&) {
        return {};
    }
}

}  // namespace duduziv
