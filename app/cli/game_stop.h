// A rename or restore stopped before anything is written while the game of its folder runs
// (or the system will not say whether it runs), unless --even-if-running.
#pragma once

#include <optional>
#include <string>

#include "actions/game_running.h"
#include "app/cli/cli_io.h"

namespace duduziv::cli {

// The work may go on when nothing is returned: the game does not run, or `even_if_running`.
// Else what is told: the outcome (game_running, game_unknown) and its facts. `folder` is the
// saves folder.
std::optional<GameCheck> game_stop(const std::string& folder, bool even_if_running);

// The same for the folder that holds the save at `file`.
std::optional<GameCheck> game_stop_for_file(const std::string& file, bool even_if_running);

// The outcome's token: game_running, or game_unknown when the check could not look.
const char* game_stop_outcome(const GameCheck& check);

// Why nothing was written, in one sentence: the program and what to do.
std::string game_stop_sentence(const GameCheck& check, const texts::Words& words);

// Prints the stop: as one JSON object (file, outcome, program, pid, game_folder, message) on
// standard output, or as "duduziv-cli: PATH: sentence" on standard error.
void print_game_stop(const std::string& path, const GameCheck& check, bool json, CliIo& io);

}  // namespace duduziv::cli
