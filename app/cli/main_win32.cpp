// The command line's entry point on Windows: UTF-16 arguments, UTF-8 inside.
#include <windows.h>

#include <cstdio>
#include <istream>
#include <ostream>
#include <string>

#include "app/cli/console_win32.h"
#include "app/cli/run_cli.h"
#include "runtime/utf16.h"
#include "texts/language.h"
#include "texts/words.h"

namespace {

// Started with nothing to do on a console of its own (a double click in Explorer, a
// shortcut): that console closes the moment the program ends, so nothing printed could be read.
bool alone_on_own_console(HANDLE input) {
    DWORD processes[2];
    return duduziv::cli::is_console(input) && GetConsoleProcessList(processes, 2) == 1;
}

// What follows the help there: where the program is used, with its own folder to go to on a
// line of its own (it can be long), so that every other line stays within 79 columns.
std::string started_alone_note(const duduziv::texts::Words& words) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string folder;
    if (length > 0 && length < MAX_PATH) {
        const std::string program = duduziv::wide_to_utf8(path);
        const std::size_t slash = program.find_last_of('\\');
        if (slash != std::string::npos) folder = program.substr(0, slash);
    }
    if (folder.empty()) folder = "C:\\Program Files (x86)\\Duduziv";
    return duduziv::texts::fill(
        words.tr("\n"
                 "duduziv-cli.exe is used in Command Prompt: press Win+R, type cmd and press\n"
                 "Enter; there go to the program's folder by typing\n"
                 "cd /d \"{folder}\"\n"
                 "and Enter, then type a command as above, for instance\n"
                 "  duduziv-cli show \"C:\\Games\\Kelvaran\\Saves\"\n"
                 "Press Enter to close this window.\n"),
        {{"folder", folder}});
}

}  // namespace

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
        // There the help is shown in place of the usage error, and stays until Enter.
        const bool started_alone = args.empty() && alone_on_own_console(input);
        if (started_alone) args = {"--help"};
        const duduziv::texts::Language language = duduziv::texts::user_language();
        int code = duduziv::cli::run_cli(args, in, out, err, duduziv::cli::is_console(input),
                                         duduziv::cli::is_console(GetStdHandle(STD_ERROR_HANDLE)),
                                         language);
        if (started_alone) {
            out << started_alone_note(duduziv::texts::Words(language));
            out.flush();
            std::string line;
            std::getline(in, line);
        }
        out.flush();
        err.flush();
        return code;
    } catch (...) {
        std::fputs("duduziv-cli: unexpected failure\n", stderr);
        return 1;
    }
}
