// `rename-all`: every save of one character in one folder or several renamed at once.
#pragma once

#include <string>
#include <vector>

#include "app/cli/cli_io.h"

namespace duduziv::cli {

struct RenameAllRequest {
    std::vector<std::string> folders;  // UTF-8; none with `everywhere`
    bool everywhere = false;           // every saves folder found
    std::string old_name;              // UTF-8: the stored name a save must hold exactly
    std::string new_name;              // UTF-8
    bool yes = false;
    bool json = false;
    bool grow = false;
    bool verbose = false;          // a text line for each file of another name or no save too
    bool even_if_running = false;  // rename while the game of the folder runs
    bool new_time = false;         // each file's time becomes the time of its writing
};

// Exit 0 when at least one save held the old name, each of them was saved and every save of
// the folders could be read; 1 otherwise.
int rename_all_command(const RenameAllRequest& request, CliIo& io);

}  // namespace duduziv::cli
