// The command line's whole logic, apart from the platform's entry point.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace duduziv::cli {

// Runs the command in `args` (UTF-8, without the program's name) and returns the exit code:
// 0 done, 1 not done, 2 usage error. No exception leaves it.
int run_cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, bool is_tty);

}  // namespace duduziv::cli
