// `rename`: the window's load and save, run from the command line; with --grow, a longer name.
#pragma once

#include <optional>
#include <string>

#include "app/cli/cli_io.h"
#include "savefile/write_new_name.h"

namespace duduziv::cli {

struct RenameRequest {
    std::string file;      // UTF-8 path
    std::string new_name;  // UTF-8
    bool yes = false;      // save without asking
    bool json = false;
    bool grow = false;  // rewrite the file when the new name is longer than the stored one
    bool even_if_running = false;  // save while the game of the save's folder runs
    bool new_time = false;  // the file's time becomes the time of the writing, not old + 3 s
};

int rename_command(const RenameRequest& request, CliIo& io);

// Which name a message is about: the new one, rename-all's old one, or a save's stored one.
enum class NameRole { New, Old, Stored };

// The Windows-1251 bytes of a new or old name typed on the command line, or nothing after
// the usage error that says why it cannot be stored: a character without a Windows-1251
// form, or more than 31 bytes.
std::optional<std::string> name_operand(const std::string& utf8, NameRole role, CliIo& io);

// The same for the new name, which must also hold something besides spaces.
std::optional<std::string> new_name_operand(const std::string& utf8, CliIo& io);

// Why a new name (Windows-1251) longer than the stored one is a usage error without --grow;
// `role` (Stored or Old) names what it is compared with.
std::string too_long(const std::string& new_name, const std::string& stored, NameRole role,
                     const texts::Words& words);

// Puts the save's question to the terminal (unless `yes`), after `change_line` (the file and
// the change), or says why it cannot be put.
AskSave terminal_question(bool yes, CliIo& io, const std::string& change_line);

}  // namespace duduziv::cli
