// What the command line says of a save's refusal.
#pragma once

#include <string>

#include "savefile/refusal.h"

namespace duduziv::cli {

// The window's text for the refusal where the window has one (the JSON's message is the
// window's text), else the command line's own sentence for what only a grow meets.
std::string refusal_message(const Refusal& refusal);

}  // namespace duduziv::cli
