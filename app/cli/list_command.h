// `list` and `folders`: the saves found, told apart by their header's facts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions/save_folders.h"
#include "app/cli/cli_io.h"

namespace duduziv::cli {

// The operands named, or when there are none the saves folders found by themselves; none
// found: the sentence that says where the search looked is printed on standard error, and
// nothing is given.
std::optional<std::vector<std::string>> named_or_found(const std::vector<std::string>& named,
                                                       CliIo& io);

// The saves folders found by themselves, the search's note on standard error when it stopped
// at its bound; none found: the sentence that says where it looked, and nothing.
std::optional<FolderSearch> found_folders(CliIo& io);

// The line of a folder that holds no save, as text or JSON.
std::string no_saves_line(const std::string& folder, bool json, const texts::Words& words);

// Each operand is a folder (its saves and their backups) or a save; none: every folder found.
int list_command(const std::vector<std::string>& operands, bool json, CliIo& io);

// The folders found, one a line, with how many saves of how many characters each holds.
int folders_command(bool json, CliIo& io);

}  // namespace duduziv::cli
