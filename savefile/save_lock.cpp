// The lock on a save and the check of its path once it is held.
#include "savefile/save_lock.h"

#include <chrono>
#include <thread>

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

SaveLease::SaveLease(ByteFile& save) : save_(save), held_(false) {
    constexpr int kTries = 100;  // half a second
    for (int n = 0; n < kTries; ++n) {
        const ByteFile::Lease lease = save.take_lease();
        if (lease != ByteFile::Lease::Busy) {
            held_ = lease == ByteFile::Lease::Taken;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<Refusal> lock_save(ByteFile& file, const std::string& path) {
    if (!file.lock()) return Refusal{RefusalKind::Busy};
    if (!path_names(path, file.facts())) return Refusal{RefusalKind::Changed_Since_Load};
    return std::nullopt;
}

}  // namespace duduziv
