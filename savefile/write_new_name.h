// The save: write the pending new name over the stored one at both places, in place, or
// rewrite the file for a longer name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "savefile/refusal.h"
#include "savefile/renaming_state.h"
#include "savefile/save_time.h"

namespace duduziv {

enum class WriteOutcome { Nothing_Pending, Declined, Saved, Refused };

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Nothing_Pending;
    std::optional<Refusal> refusal;  // Refused: why nothing was written
    bool rewritten = false;          // Saved: the file was rewritten to hold a longer name
    std::string backup;              // rewritten: the original's path now (UTF-8); empty when none
    std::vector<std::string> leftovers;  // a rewrite: an earlier run's new files beside the save
                                         // (an IoError of the rewrite carries them too)
    std::uint32_t other_names = 0;       // rewritten: the save's other names, keeping the old
};

struct WriteOptions {
    // A New_Name longer than Name_Length (up to 31 bytes) is not cut: the file is rewritten
    // beside the original, checked, and put in its place; the original stays as a backup.
    bool grow = false;
    // The file's modification time once it is written: its old one a step later, which keeps
    // the saves' order, or the time of the writing.
    SaveTime time = SaveTime::Keep_Order;
};

// The yes-or-no question put to the user before anything is written; true means Yes.
struct SaveQuestion {
    bool rewrite = false;  // the file is to be rewritten for a longer name
};
using AskSave = std::function<bool(const SaveQuestion&)>;

// Why a save of the pending name would write outside the places that belong to the name,
// judged from the state and the file (its record chain, or without one the bytes before the
// search's copy); nothing when it may go on to the question. A file whose size changed since
// the load is refused as changed (the save tells that after its question). Throws IoError when
// the file cannot be read.
std::optional<Refusal> save_refusal(const RenamingState& state, const WriteOptions& options = {});

// Writes New_Name, cut to Name_Length and followed by zero bytes up to it, after `ask` has
// said yes: when the file's records chain, in the header's name field and the player's FNAM
// data; else at Name_Offset and Copy_Offset. Throws IoError at the first failing file call,
// after closing the file; what was written in place before the failure stays written, and a
// failed rewrite leaves the original as it was and no new file behind.
WriteResult Write_New_Name(RenamingState& state, const AskSave& ask,
                           const WriteOptions& options = {});

}  // namespace duduziv
