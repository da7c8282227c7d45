// What the program says of a save's refusal, on the command line and beyond the first windows.
#pragma once

#include <string>

#include "savefile/refusal.h"
#include "texts/words.h"

namespace duduziv::texts {

// The window's text for the refusal where the window has one (the JSON's message is the
// window's text), else the English sentence for what only a grow meets.
std::string refusal_message(const Refusal& refusal);

// The refusal in one sentence for people: what stood in the way, and what the user can do.
std::string refusal_sentence(const Refusal& refusal, const Words& words);

// The refusal's stable token for the JSON output: "changed_since_load", ...
const char* refusal_token(RefusalKind kind);

}  // namespace duduziv::texts
