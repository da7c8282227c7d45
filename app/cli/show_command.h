// `show`: the name and its places in each saved game, one line per file.
#pragma once

#include <string>
#include <vector>

#include "app/cli/cli_io.h"

namespace duduziv::cli {

int show_command(const std::vector<std::string>& files, bool json, CliIo& io);

}  // namespace duduziv::cli
