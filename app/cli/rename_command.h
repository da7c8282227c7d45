// `rename`: the window's load, cut and save, run from the command line; with --grow, uncut.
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
};

int rename_command(const RenameRequest& request, CliIo& io);

// The Windows-1251 bytes of a new or old name typed on the command line, or nothing after
// saying on standard error why it cannot be stored: a character without a Windows-1251 form,
// or more than 31 bytes. `what` names it in the message ("the new name").
std::optional<std::string> name_operand(const std::string& utf8, const char* what, CliIo& io);

// Puts the save's question to the terminal (unless `yes`), or says why it cannot be put.
AskSave terminal_question(bool yes, CliIo& io);

// Whether a typed answer to the save's question means yes: y, yes, д or да, in any case.
bool is_yes_answer(std::string answer);

}  // namespace duduziv::cli
