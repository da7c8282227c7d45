// One save loaded for the command line's show and rename: the load's outcome, or the file
// call that failed, and another game's tag where the file is that game's save.
#pragma once

#include <optional>
#include <string>

#include "runtime/byte_file.h"
#include "runtime/io_error.h"
#include "savefile/locate_name.h"
#include "savefile/record_chain.h"
#include "savefile/refusal.h"

namespace duduziv {

struct LoadAttempt {
    std::optional<LoadOutcome> outcome;  // the load ran to its end with this
    std::optional<IoError> error;        // or a file call failed
    std::string other_game;              // Not_Save_Game: the other game's tag, if it is one
    // Another program wrote the file while it was read (the game saving it, say): whatever
    // the load came to, nothing is taken from it.
    bool changed_while_read = false;
};

// Loads `path` into `state`; `access` Read_Only for a look that writes nothing.
LoadAttempt load_one_save(const std::string& path, RenamingState& state,
                          Access access = Access::Read_Write);

// What a loaded save would do if renamed now, found without opening it to write: whether its
// stored name is empty, the save's own refusal, else why this user may not open it to write,
// and where the file's records stand. Throws IoError when the file cannot be read again.
struct LoadedLook {
    bool empty_name = false;
    std::optional<Refusal> refusal;
    SysError not_writable{};  // none: it may be opened to write
    RecordChain chain;
};
LoadedLook look_at_loaded(const RenamingState& state);

}  // namespace duduziv
