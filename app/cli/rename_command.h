// `rename`: the window's load, cut and save, run from the command line.
#pragma once

#include <string>

#include "app/cli/cli_io.h"

namespace duduziv::cli {

struct RenameRequest {
    std::string file;      // UTF-8 path
    std::string new_name;  // UTF-8
    bool yes = false;      // save without asking
    bool json = false;
};

int rename_command(const RenameRequest& request, CliIo& io);

// Whether a typed answer to the save's question means yes: y, yes, д or да, in any case.
bool is_yes_answer(std::string answer);

}  // namespace duduziv::cli
