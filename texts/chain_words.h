// The words for a save's record chain and where it breaks.
#pragma once

#include <string>

#include "savefile/record_chain.h"
#include "texts/words.h"

namespace duduziv::texts {

// "chain", or "breaks at offset N: <what was wrong there>", in English: the JSON's value.
std::string describe_chain(const RecordChain& chain);
// "breaks at offset N: <what was wrong there>"
std::string describe_break(const ChainBreak& broken, const Words& words);

}  // namespace duduziv::texts
