// Reading the command line's options and handing over to the command.
#include "app/cli/run_cli.h"

#include <exception>
#include <string_view>

#include "app/cli/cli_io.h"
#include "app/cli/rename_all_command.h"
#include "app/cli/rename_command.h"
#include "app/cli/show_command.h"
#include "app/version.h"

namespace duduziv::cli {

namespace {

constexpr const char* kVersion = "duduziv-cli " DUDUZIV_VERSION_TEXT;

constexpr const char* kUsage =
    "Usage: duduziv-cli show [--json] FILE|FOLDER...\n"
    "       duduziv-cli rename [--yes] [--json] [--grow] FILE NEW_NAME\n"
    "       duduziv-cli rename-all [--yes] [--json] [--grow] FOLDER OLD_NAME NEW_NAME\n"
    "       duduziv-cli --help | --version\n"
    "\n"
    "Shows or changes the name of the player's character in Kelvaran saved games (.ess).\n"
    "\n"
    "  show        one line per file: the name, its length in bytes and, in hex, the offsets\n"
    "              of the name field and of the name's second copy; a FOLDER gives one line\n"
    "              for each *.ess file directly in it (any case of the extension)\n"
    "  rename      writes NEW_NAME over the name at both places, in place, after asking on\n"
    "              the terminal; a longer NEW_NAME is cut to the stored name's length\n"
    "              unless --grow is given\n"
    "  rename-all  renames every *.ess file directly in FOLDER whose stored name is exactly\n"
    "              OLD_NAME: lists them on standard error, asks once, renames each and\n"
    "              prints one line per file (the others are skipped) and a summary line;\n"
    "              a file that is refused or fails does not stop the others; on a\n"
    "              terminal, standard error shows a progress line (\"12/240 FILE\")\n"
    "  --grow      a NEW_NAME longer than the stored name is kept whole: the file is\n"
    "              rewritten to a new file in the same folder, checked, and put in the\n"
    "              original's place; the original is kept beside it as a backup whose name\n"
    "              ends in .bak (an earlier backup is never overwritten); whatever fails,\n"
    "              the original stays as it was; a stored name that is empty can only be\n"
    "              renamed with --grow; a name that fits is written in place as without it;\n"
    "              only a file whose records chain can be rewritten\n"
    "  --json      one JSON object per line (rename-all: one per file, then the summary)\n"
    "  --yes       rename without asking; without a terminal and without --yes nothing\n"
    "              is saved\n"
    "  --          ends the options (for a file whose name begins with '-')\n"
    "\n"
    "Names are typed and shown as UTF-8 and stored in Windows-1251, at most 31 bytes; a\n"
    "name longer than that, or with a character that Windows-1251 lacks, is a usage error.\n"
    "\n"
    "Exit status: 0 done (show: a name found in every file; rename: saved; rename-all: at\n"
    "least one file held OLD_NAME and every one of them was saved), 1 not done, 2 usage\n"
    "error.\n";

struct Arguments {
    std::vector<std::string> words;  // the command and its operands
    bool json = false;
    bool yes = false;
    bool grow = false;
    bool help = false;
    bool version = false;
    std::string unknown;  // the first option not known
};

Arguments parse(const std::vector<std::string>& args) {
    Arguments parsed;
    bool options_ended = false;
    for (const std::string& arg : args) {
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            parsed.words.push_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--yes") {
            parsed.yes = true;
        } else if (arg == "--grow") {
            parsed.grow = true;
        } else if (arg == "--help") {
            parsed.help = true;
        } else if (arg == "--version") {
            parsed.version = true;
        } else if (parsed.unknown.empty()) {
            parsed.unknown = arg;
        }
    }
    return parsed;
}

int usage_error(CliIo& io, const std::string& why) {
    io.err << "duduziv-cli: " << why << "\n" << kUsage;
    io.err.flush();
    return kExitUsage;
}

int run(const std::vector<std::string>& args, CliIo& io) {
    Arguments parsed = parse(args);
    if (!parsed.unknown.empty()) return usage_error(io, "unknown option " + parsed.unknown);
    if (parsed.help) {
        io.out << kUsage;
        io.out.flush();
        return kExitDone;
    }
    if (parsed.version) {
        io.out << kVersion << '\n';
        io.out.flush();
        return kExitDone;
    }
    if (parsed.words.empty()) return usage_error(io, "no command given");

    const std::string command = parsed.words.front();
    std::vector<std::string> operands(parsed.words.begin() + 1, parsed.words.end());
    if (command == "show") {
        if (parsed.yes) return usage_error(io, "--yes belongs to rename and rename-all only");
        if (parsed.grow) return usage_error(io, "--grow belongs to rename and rename-all only");
        if (operands.empty()) return usage_error(io, "show needs at least one FILE or FOLDER");
        return show_command(operands, parsed.json, io);
    }
    if (command == "rename") {
        if (operands.size() != 2) return usage_error(io, "rename needs FILE and NEW_NAME");
        return rename_command({operands[0], operands[1], parsed.yes, parsed.json, parsed.grow}, io);
    }
    if (command == "rename-all") {
        if (operands.size() != 3)
            return usage_error(io, "rename-all needs FOLDER, OLD_NAME and NEW_NAME");
        return rename_all_command(
            {operands[0], operands[1], operands[2], parsed.yes, parsed.json, parsed.grow}, io);
    }
    return usage_error(io, "unknown command " + command);
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, bool is_tty, bool err_is_tty) {
    CliIo io{in, out, err, is_tty, err_is_tty};
    try {
        return run(args, io);
    } catch (const std::exception& error) {
        // I/O errors are caught per file; anything else (memory, say) ends the run here.
        err << "duduziv-cli: " << error.what() << '\n';
    } catch (...) {
        err << "duduziv-cli: unexpected failure\n";
    }
    err.flush();
    return kExitNotDone;
}

}  // namespace duduziv::cli
