// Reading the command line's options and handing over to the command.
#include "app/cli/run_cli.h"

#include <exception>
#include <string_view>

#include "app/cli/cli_io.h"
#include "app/cli/rename_command.h"
#include "app/cli/show_command.h"
#include "app/version.h"

namespace duduziv::cli {

namespace {

constexpr const char* kVersion = "duduziv-cli " DUDUZIV_VERSION_TEXT;

constexpr const char* kUsage =
    "Usage: duduziv-cli show [--json] FILE...\n"
    "       duduziv-cli rename [--yes] [--json] FILE NEW_NAME\n"
    "       duduziv-cli --help | --version\n"
    "\n"
    "Shows or changes the name of the player's character in Kelvaran saved games (.ess).\n"
    "\n"
    "  show      one line per file: the name, its length in bytes and, in hex, the offsets\n"
    "            of the name field and of the name's second copy\n"
    "  rename    writes NEW_NAME (cut to the stored name's length) over the name at both\n"
    "            places, in place, after asking on the terminal\n"
    "  --json    one JSON object per line\n"
    "  --yes     rename without asking\n"
    "  --        ends the options (for a file whose name begins with '-')\n"
    "\n"
    "Exit status: 0 done (show: a name found in every file; rename: saved), 1 not done,\n"
    "2 usage error.\n";

struct Arguments {
    std::vector<std::string> words;  // the command and its operands
    bool json = false;
    bool yes = false;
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
        if (parsed.yes) return usage_error(io, "--yes belongs to rename only");
        if (operands.empty()) return usage_error(io, "show needs at least one FILE");
        return show_command(operands, parsed.json, io);
    }
    if (command == "rename") {
        if (operands.size() != 2) return usage_error(io, "rename needs FILE and NEW_NAME");
        return rename_command({operands[0], operands[1], parsed.yes, parsed.json}, io);
    }
    return usage_error(io, "unknown command " + command);
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, bool is_tty) {
    CliIo io{in, out, err, is_tty};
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
