// The command line's words for a save's record chain and where it breaks.
#pragma once

#include <string>

#include "savefile/record_chain.h"

namespace duduziv::cli {

// "chain", or "breaks at offset N: <what was wrong there>"
std::string describe_chain(const RecordChain& chain);
// "breaks at offset N: <what was wrong there>"
std::string describe_break(const ChainBreak& broken);

}  // namespace duduziv::cli
