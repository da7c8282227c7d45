// The command line's entry point on Windows: UTF-16 arguments, UTF-8 inside.
#include <windows.h>

#include <cstdio>
#include <istream>
#include <ostream>

#include "app/cli/console_win32.h"
#include "app/cli/run_cli.h"
#include "runtime/utf16.h"

int wmain(int argc, wchar_t** argv) {
    try {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) args.push_back(duduziv::wide_to_utf8(argv[i]));

        HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        duduziv::cli::ConsoleInBuf in_buf(input);
        duduziv::cli::ConsoleOutBuf out_buf(GetStdHandle(STD_OUTPUT_HANDLE));
        duduziv::cli::ConsoleOutBuf err_buf(GetStdHandle(STD_ERROR_HANDLE));
        std::istream in(&in_buf);
        std::ostream out(&out_buf);
        std::ostream err(&err_buf);
        int code = duduziv::cli::run_cli(args, in, out, err, duduziv::cli::is_console(input),
                                         duduziv::cli::is_console(GetStdHandle(STD_ERROR_HANDLE)));
        out.flush();
        err.flush();
        return code;
    } catch (...) {
        std::fputs("duduziv-cli: unexpected failure\n", stderr);
        return 1;
    }
}
