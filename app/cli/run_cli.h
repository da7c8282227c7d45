// The command line's whole logic, apart from the platform's entry point.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "texts/language.h"

namespace duduziv::cli {

// Runs the command in `args` (UTF-8, without the program's name) and returns the exit code:
// 0 done, 1 not done, 2 usage error. No exception leaves it. `is_tty`: `in` is a terminal
// that a question can be put to; `err_is_tty`: `err` is one that a progress line may be drawn on.
// Every text line is in `language`; the JSON is the same in every language.
int run_cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, bool is_tty, bool err_is_tty = false,
            texts::Language language = texts::Language::English);

}  // namespace duduziv::cli
