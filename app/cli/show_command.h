// `show`: the name and its places in each saved game, one line per file.
#pragma once

#include <string>
#include <vector>

#include "app/cli/cli_io.h"

namespace duduziv::cli {

// Each operand is a file, or a folder that stands for every *.ess file directly in it.
int show_command(const std::vector<std::string>& operands, bool json, CliIo& io);

}  // namespace duduziv::cli
