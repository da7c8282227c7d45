// One loaded save given its new name as every face gives it: after the question, with the
// requests that end the program held off while it is written, an I/O error caught.
#pragma once

#include <optional>
#include <string>

#include "runtime/held_signals.h"
#include "runtime/io_error.h"
#include "savefile/write_new_name.h"

namespace duduziv {

// What became of one save: the save ran to its end, or a file call failed.
struct SaveAttempt {
    std::optional<WriteResult> result;
    std::optional<IoError> error;

    // The save holds the new name now.
    bool saved() const { return result && result->outcome == WriteOutcome::Saved; }
};

// Saves `new_name` (Windows-1251, 1 to 31 bytes; longer than the stored name only with
// `options.grow`) into the loaded `state` after `ask`. Once `ask` has said yes, a Ctrl-C,
// kill or hang-up waits until the file is written, or its rewrite cleaned up, and ends the
// program right after; or, given `held`, until the caller lets `held` go (once it has told
// the outcome).
SaveAttempt rename_loaded_save(RenamingState& state, const std::string& new_name,
                               const WriteOptions& options, const AskSave& ask,
                               std::optional<HeldSignals>* held = nullptr);

}  // namespace duduziv
