// The save: write the pending new name over the stored one at both places, in place.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "savefile/renaming_state.h"

namespace duduziv {

enum class WriteOutcome { Nothing_Pending, Declined, Saved, Refused };

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Nothing_Pending;
    // Saved: the save label's new text. Refused: the message box (UTF-8).
    std::string save_label;
    std::string message;
    std::string caption;
};

// The yes-or-no question put to the user before anything is written; true means Yes.
struct SaveQuestion {
    const char* text;
    const char* caption;
};
using AskSave = std::function<bool(const SaveQuestion&)>;

// Why a save of the pending name would write outside the places that the last load found,
// judged from the state alone; nothing when it may go on to the question.
std::optional<std::string> save_refusal(const RenamingState& state);

// Writes New_Name, cut to Name_Length and followed by zero bytes up to it, at Name_Offset and
// Copy_Offset after `ask` has said yes. Throws IoError at the first failing file call, after
// closing the file; what was written before the failure stays written.
WriteResult Write_New_Name(RenamingState& state, const AskSave& ask);

}  // namespace duduziv
