// What the command line says of a save's refusal.
#pragma once

#include <string>

#include "savefile/refusal.h"

namespace duduziv::cli {

// The window's text for the refusal where the window has one (the JSON's message is the
// window's text), else the command line's own sentence for what only a grow meets.
std::string refusal_message(const Refusal& refusal);

// The refusal in one English sentence for the text output: what stood in the way, and what
// the user can do.
std::string refusal_sentence(const Refusal& refusal);

// The refusal's stable token for the JSON output: "changed_since_load", ...
const char* refusal_token(RefusalKind kind);

}  // namespace duduziv::cli
