// Running a real program with arguments and standard input, and collecting what it wrote.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace duduziv::test {

struct ProgramRun {
    int exit_code = -1;
    std::string out;  // standard output, as bytes
    std::string err;  // standard error, as bytes
};

// Changes to the environment the program inherits: "NAME=value" sets NAME, "NAME" unsets it.
using Environment = std::vector<std::string>;

// Runs `program` with `args` (UTF-8) and `input` as its standard input, which is then a file
// and not a terminal; the three streams pass through files in `scratch`.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const TempDir& scratch,
                       const Environment& environment = {});

#if !defined(_WIN32)
// The same with a terminal as standard input, on which `typed` has been typed ahead.
ProgramRun run_program_on_terminal(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& typed, const TempDir& scratch,
                                   const Environment& environment = {});
#endif

}  // namespace duduziv::test
