// The command line's entry point on Linux: arguments and streams are UTF-8 already.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "app/cli/run_cli.h"
#include "texts/language.h"

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        return duduziv::cli::run_cli(args, std::cin, std::cout, std::cerr,
                                     isatty(STDIN_FILENO) == 1, isatty(STDERR_FILENO) == 1,
                                     duduziv::texts::user_language());
    } catch (...) {
        std::fputs("duduziv-cli: unexpected failure\n", stderr);
        return 1;
    }
}
