// `restore`: a backup that a grow kept put back in its save's place, after a question.
#pragma once

#include <optional>
#include <string>

#include "app/cli/cli_io.h"

namespace duduziv::cli {

struct RestoreRequest {
    std::string file;                   // the save (UTF-8 path)
    std::optional<std::string> backup;  // the backup named; none: the newest
    bool yes = false;
    bool json = false;
    bool even_if_running = false;  // restore while the game of the save's folder runs
    bool new_time = false;  // the save's time becomes the time of the restore
};

int restore_command(const RestoreRequest& request, CliIo& io);

}  // namespace duduziv::cli
