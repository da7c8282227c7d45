// The lock on a save and the check of its path once it is held.
#include "savefile/save_lock.h"

namespace duduziv {

bool path_names(const std::string& path, const FileFacts& facts) {
    std::string resolved;
    try {
        resolved = resolved_path(path);
    } catch (const IoError& error) {
        // Nothing at the path any more names no file.
        if (error.code() == kFileNotFound || error.code() == kPathNotFound) return false;
        throw;
    }
    const std::optional<FileFacts> now = path_facts(resolved);
    return now && same_file(*now, facts);
}

std::optional<Refusal> lock_save(ByteFile& file, const std::string& path) {
    if (!file.lock()) return Refusal{RefusalKind::Busy};
    if (!path_names(path, file.facts())) return Refusal{RefusalKind::Changed_Since_Load};
    return std::nullopt;
}

}  // namespace duduziv
