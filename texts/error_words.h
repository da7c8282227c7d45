// What the program says of an I/O error: its numbers and what they mean.
#pragma once

#include <string>

#include "runtime/io_error.h"
#include "texts/words.h"

namespace duduziv::texts {

// "I/O error 112: the disk is full; make room and try again", with ", system code N" after
// the code when the system gave a number of its own that differs from it; what is no regular
// file is said to be so, without a code.
std::string io_error_sentence(const IoError& error, const Words& words);

}  // namespace duduziv::texts
