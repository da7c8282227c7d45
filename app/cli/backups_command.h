// `backups`: each save's backups with what they hold; with --trash, moved into the trash.
#pragma once

#include <string>
#include <vector>

#include "app/cli/cli_io.h"

namespace duduziv::cli {

// Each operand is a save or a folder (every save of it that has backups); none: every saves
// folder found.
int backups_command(const std::vector<std::string>& operands, bool json, CliIo& io);

struct TrashRequest {
    std::string file;                  // the save
    std::vector<std::string> backups;  // the ones to move; none: all
    bool yes = false;
    bool json = false;
};

// Moves the save's backups into the trash after the question.
int trash_command(const TrashRequest& request, CliIo& io);

}  // namespace duduziv::cli
