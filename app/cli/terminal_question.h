// A question put on the terminal before anything is written, and what its answer means.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/cli/cli_io.h"

namespace duduziv::cli {

// Puts `question` on standard error and reads the answer, unless `yes`: whether it means yes.
// Without a terminal nothing can be asked: `no_terminal` says why nothing is done, and the
// answer is no. `waiting` is told true before the answer is read and false after it.
bool ask_on_terminal(CliIo& io, bool yes, std::string_view no_terminal, std::string_view question,
                     const std::function<void(bool waiting)>& waiting = {});

// Whether a typed answer to a question means yes: y, yes, д or да, in any case.
bool is_yes_answer(std::string answer);

}  // namespace duduziv::cli
