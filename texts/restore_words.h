// The restore's sentences that both faces say, each written once.
#pragma once

#include "texts/words.h"

namespace duduziv::texts {

// The backup chosen is the save itself under another name (a hard link, or the same path).
inline constexpr const char* kBackupIsSave =
    to_translate("{backup} is another name of {file} itself: nothing to restore");

// The backup holds no save: {why} says what it is instead.
inline constexpr const char* kBackupNoSave = to_translate("{file}: {why}; nothing restored");

// Nothing named, and no backup beside the save.
inline constexpr const char* kNoBackup =
    to_translate("{file}: no backup of it ({name}.bak, .1.bak, ...) to restore beside it");

}  // namespace duduziv::texts
