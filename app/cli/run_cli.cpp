// Reading the command line's options and handing over to the command.
#include "app/cli/run_cli.h"

#include <exception>
#include <string_view>

#include "app/cli/backups_command.h"
#include "app/cli/cli_io.h"
#include "app/cli/list_command.h"
#include "app/cli/printable.h"
#include "app/cli/rename_all_command.h"
#include "app/cli/rename_command.h"
#include "app/cli/restore_command.h"
#include "app/cli/show_command.h"
#include "app/version.h"

namespace duduziv::cli {

namespace {

using texts::fill;

constexpr const char* kVersion = "duduziv-cli " DUDUZIV_VERSION_TEXT;

// The help, within 79 columns in either language; its examples name paths as the platform's
// shell takes them.
std::string help(const texts::Words& words) {
    std::string text = words.tr(
        "Usage: duduziv-cli show [--json] [FILE|FOLDER...]\n"
        "       duduziv-cli list [--json] [FILE|FOLDER...]\n"
        "       duduziv-cli folders [--json]\n"
        "       duduziv-cli rename [--yes] [--json] [--grow] [--even-if-running]\n"
        "                   [--new-time] FILE NEW_NAME\n"
        "       duduziv-cli rename-all [--yes] [--json] [--grow] [--verbose]\n"
        "                   [--even-if-running] [--new-time] FOLDER... OLD_NAME NEW_NAME\n"
        "       duduziv-cli rename-all --everywhere [OPTIONS] OLD_NAME NEW_NAME\n"
        "       duduziv-cli restore [--yes] [--json] [--even-if-running] [--new-time]\n"
        "                   FILE [BACKUP]\n"
        "       duduziv-cli backups [--json] [FILE|FOLDER...]\n"
        "       duduziv-cli backups --trash [--yes] [--json] FILE [BACKUP...]\n"
        "       duduziv-cli --help | --version\n"
        "\n"
        "Shows or changes the name of the player's character in Kelvaran saved games\n"
        "(.ess).\n"
        "\n"
        "  show        one line per file: the name, its length in bytes and, in hex,\n"
        "              the offsets of the name field and of its second copy; a FOLDER\n"
        "              stands for each *.ess file directly in it (any case of the\n"
        "              extension); with none, every saves folder found\n"
        "  list        one line per save, grouped by character (the most recently\n"
        "              saved first, its saves newest first): the character, the\n"
        "              save's own name, the place, the days passed, the file's date\n"
        "              and time, and the backups a grow kept; a FOLDER stands for\n"
        "              its saves; with none, every saves folder found\n"
        "  folders     the saves folders found by themselves (in Wine prefixes, Steam\n"
        "              libraries, Proton prefixes, bottles; on Windows on the fixed\n"
        "              drives and where the registry points), each with how many\n"
        "              saves of how many characters it holds\n"
        "  rename      shows the change, asks on the terminal and writes NEW_NAME over\n"
        "              the name at both places, in place; a NEW_NAME longer than the\n"
        "              stored name needs --grow; one equal to it writes nothing\n"
        "  rename-all  renames every *.ess file directly in each FOLDER whose stored\n"
        "              name is exactly OLD_NAME: lists them on standard error by\n"
        "              folder, asks once, renames each with a line for it, then prints\n"
        "              a summary; a file that two folders show is renamed once; files\n"
        "              of other names are counted, and the saves that could not be\n"
        "              read or renamed are listed after it; on a terminal a progress\n"
        "              line (\"12/240 FILE\") shows how far it has got\n"
        "  --everywhere\n"
        "              rename-all: in every saves folder found (as folders lists\n"
        "              them) in place of FOLDER...\n"
        "  restore     puts a backup that --grow kept (the newest, or BACKUP) back in\n"
        "              FILE's place, after a question that names both files and\n"
        "              their characters, with --grow's care; FILE is kept as a\n"
        "              backup in turn, so a second restore undoes the first\n"
        "  backups     each save's backups (NAME.bak, NAME.1.bak, ...), newest first,\n"
        "              with their size, time and what they hold; a FOLDER stands for\n"
        "              its saves; with none, every saves folder found\n"
        "  --grow      keeps a longer NEW_NAME whole: the file is rewritten to a new\n"
        "              file in the same folder, checked, and put in the original's\n"
        "              place; the original is kept beside it as a backup ending in\n"
        "              .bak (an earlier backup is never overwritten); whatever fails,\n"
        "              the original stays as it was; only a file whose records chain\n"
        "              can be rewritten; a name that fits is written in place\n"
        "  --trash     backups: moves FILE's backups (all, or each BACKUP named) into\n"
        "              the trash after a question, where they can be put back from;\n"
        "              nothing is deleted outright\n"
        "  --json      one JSON object per line on standard output (rename-all: one per\n"
        "              file, then the summary), in English whatever the language\n"
        "  --yes       renames, restores or moves without asking; without a terminal and\n"
        "              without --yes nothing is saved\n"
        "  --verbose   rename-all: a line for each file of another name or no save too\n"
        "  --even-if-running\n"
        "              renames or restores while the game runs: without it, a rename\n"
        "              or restore in a Saves folder whose game folder (the folder\n"
        "              that holds Saves) runs a program or holds a file open is\n"
        "              stopped before anything is written\n"
        "  --new-time  gives each file written the time of the writing; without it,\n"
        "              its old time plus three seconds (restore: the backup's), so\n"
        "              that the saves keep their order by time\n"
        "  --          ends the options (for a file whose name begins with '-')\n");
#if defined(_WIN32)
    text += words.tr(
        "  -h, --help, /?  prints this help (so does the command help)\n"
        "  -V, --version   prints the version\n");
#else
    text += words.tr(
        "  -h, --help  prints this help (so does the command help)\n"
        "  -V, --version  prints the version\n");
#endif
    text += words.tr(
        "\n"
        "Names are typed and shown as UTF-8 and stored in Windows-1251: 1 to 31 bytes,\n"
        "not only spaces, and only characters that Windows-1251 has; a name with\n"
        "spaces goes in quotes. Results go to standard output; errors, refusals and\n"
        "questions to standard error. The messages are in Russian where the user's\n"
        "language is Russian, else in English.\n"
        "\n"
        "Examples:\n");
#if defined(_WIN32)
    text += words.tr(
        "  duduziv-cli list\n"
        "  duduziv-cli show \"C:\\Games\\Kelvaran\\Saves\"\n"
        "  duduziv-cli rename \"C:\\Games\\Kelvaran\\Saves\\Kendo0000.ess\" Dain\n"
        "  duduziv-cli rename-all --grow \"C:\\Games\\Kelvaran\\Saves\" Kendo \"Sir Kendo\"\n");
#else
    text += words.tr(
        "  duduziv-cli list\n"
        "  duduziv-cli show ~/Kelvaran/Saves\n"
        "  duduziv-cli rename Kendo0000.ess Dain\n"
        "  duduziv-cli rename-all --grow ~/Kelvaran/Saves Kendo \"Kendo the Bold\"\n");
#endif
    text += words.tr(
        "\n"
        "Exit status: 0 done (show: a name found in every file; list: every save read\n"
        "with its facts; folders: a folder found; rename: saved, or the save held\n"
        "NEW_NAME already; rename-all: at least one file held OLD_NAME, each of them\n"
        "was saved and every save could be read; restore: restored; backups: each\n"
        "operand read, with --trash each backup moved), 1 not done, 2 usage error.\n");
    return text;
}

// A usage error for a command given more operands than it takes: a name with spaces that was
// not quoted is the likely cause.
int too_many(CliIo& io, const char* takes, std::size_t given) {
    return usage_error(io, fill(io.words.trn("{takes}, and {count} operand was given: a name "
                                             "with spaces goes in quotes, as \"Kendo the Bold\"",
                                             "{takes}, and {count} operands were given: a name "
                                             "with spaces goes in quotes, as \"Kendo the Bold\"",
                                             given),
                                {{"takes", takes}, {"count", given}}));
}

struct Arguments {
    std::vector<std::string> words;  // the command and its operands
    bool json = false;
    bool yes = false;
    bool grow = false;
    bool verbose = false;
    bool trash = false;
    bool even_if_running = false;
    bool new_time = false;
    bool everywhere = false;
    bool help = false;
    bool version = false;
    std::string unknown;  // the first option not known
};

Arguments parse(const std::vector<std::string>& args) {
    Arguments parsed;
    bool options_ended = false;
    for (const std::string& arg : args) {
#if defined(_WIN32)
        if (!options_ended && arg == "/?") {
            parsed.help = true;
            continue;
        }
#endif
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
        } else if (arg == "--verbose") {
            parsed.verbose = true;
        } else if (arg == "--trash") {
            parsed.trash = true;
        } else if (arg == "--even-if-running") {
            parsed.even_if_running = true;
        } else if (arg == "--new-time") {
            parsed.new_time = true;
        } else if (arg == "--everywhere") {
            parsed.everywhere = true;
        } else if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (arg == "--version" || arg == "-V") {
            parsed.version = true;
        } else if (parsed.unknown.empty()) {
            parsed.unknown = arg;
        }
    }
    return parsed;
}

int run(const std::vector<std::string>& args, CliIo& io) {
    Arguments parsed = parse(args);
    const texts::Words& words = io.words;
    if (!parsed.unknown.empty())
        return usage_error(
            io, fill(words.tr("unknown option {option}"), {{"option", printable(parsed.unknown)}}));
    if (parsed.help || (!parsed.words.empty() && parsed.words.front() == "help")) {
        io.out << help(words);
        io.out.flush();
        return kExitDone;
    }
    if (parsed.version) {
        io.out << kVersion << '\n';
        io.out.flush();
        return kExitDone;
    }
    if (parsed.words.empty()) return usage_error(io, words.tr("no command given"));

    const std::string command = parsed.words.front();
    std::vector<std::string> operands(parsed.words.begin() + 1, parsed.words.end());
    if (parsed.trash && command != "backups")
        return usage_error(io, words.tr("--trash belongs to backups only"));
    if (parsed.everywhere && command != "rename-all")
        return usage_error(io, words.tr("--everywhere belongs to rename-all only"));
    if (parsed.even_if_running && command != "rename" && command != "rename-all" &&
        command != "restore")
        return usage_error(io, words.tr("--even-if-running belongs to rename, rename-all and "
                                        "restore only"));
    if (parsed.new_time && command != "rename" && command != "rename-all" && command != "restore")
        return usage_error(io,
                           words.tr("--new-time belongs to rename, rename-all and restore only"));
    if (command == "show") {
        if (parsed.yes)
            return usage_error(io, words.tr("--yes belongs to rename and rename-all only"));
        if (parsed.grow)
            return usage_error(io, words.tr("--grow belongs to rename and rename-all only"));
        if (parsed.verbose)
            return usage_error(io, words.tr("--verbose belongs to rename-all only"));
        return show_command(operands, parsed.json, io);
    }
    if (command == "list" || command == "folders") {
        if (parsed.yes)
            return usage_error(io, words.tr("--yes belongs to rename and rename-all only"));
        if (parsed.grow)
            return usage_error(io, words.tr("--grow belongs to rename and rename-all only"));
        if (parsed.verbose)
            return usage_error(io, words.tr("--verbose belongs to rename-all only"));
        if (command == "list") return list_command(operands, parsed.json, io);
        if (!operands.empty()) return usage_error(io, words.tr("folders takes no FILE or FOLDER"));
        return folders_command(parsed.json, io);
    }
    if (command == "rename") {
        if (parsed.verbose)
            return usage_error(io, words.tr("--verbose belongs to rename-all only"));
        if (operands.size() > 2)
            return too_many(io, words.tr("rename takes FILE and NEW_NAME only"), operands.size());
        if (operands.size() != 2)
            return usage_error(io, words.tr("rename needs FILE and NEW_NAME"));
        return rename_command({operands[0], operands[1], parsed.yes, parsed.json, parsed.grow,
                               parsed.even_if_running, parsed.new_time},
                              io);
    }
    if (command == "rename-all") {
        if (parsed.everywhere && operands.size() > 2)
            return too_many(io,
                            words.tr("rename-all --everywhere takes OLD_NAME and NEW_NAME only"),
                            operands.size());
        if (operands.size() < (parsed.everywhere ? 2u : 3u))
            return usage_error(
                io, parsed.everywhere ? words.tr("rename-all --everywhere needs OLD_NAME and "
                                                 "NEW_NAME")
                                      : words.tr("rename-all needs FOLDER, OLD_NAME and NEW_NAME"));
        RenameAllRequest request;
        request.folders.assign(operands.begin(), operands.end() - 2);
        request.everywhere = parsed.everywhere;
        request.old_name = operands[operands.size() - 2];
        request.new_name = operands.back();
        request.yes = parsed.yes;
        request.json = parsed.json;
        request.grow = parsed.grow;
        request.verbose = parsed.verbose;
        request.even_if_running = parsed.even_if_running;
        request.new_time = parsed.new_time;
        return rename_all_command(request, io);
    }
    if (command == "backups") {
        if (parsed.grow)
            return usage_error(io, words.tr("--grow belongs to rename and rename-all only"));
        if (parsed.verbose)
            return usage_error(io, words.tr("--verbose belongs to rename-all only"));
        if (!parsed.trash) {
            if (parsed.yes)
                return usage_error(io, words.tr("--yes belongs to backups with --trash, not to "
                                                "backups alone"));
            return backups_command(operands, parsed.json, io);
        }
        if (operands.empty()) return usage_error(io, words.tr("backups --trash needs FILE"));
        return trash_command(
            {operands[0], std::vector<std::string>(operands.begin() + 1, operands.end()),
             parsed.yes, parsed.json},
            io);
    }
    if (command == "restore") {
        if (parsed.grow)
            return usage_error(io, words.tr("--grow belongs to rename and rename-all only"));
        if (parsed.verbose)
            return usage_error(io, words.tr("--verbose belongs to rename-all only"));
        if (operands.size() > 2)
            return too_many(io, words.tr("restore takes FILE and at most one BACKUP"),
                            operands.size());
        if (operands.empty()) return usage_error(io, words.tr("restore needs FILE"));
        return restore_command(
            {operands[0],
             operands.size() == 2 ? std::optional<std::string>(operands[1]) : std::nullopt,
             parsed.yes, parsed.json, parsed.even_if_running, parsed.new_time},
            io);
    }
    return usage_error(
        io, fill(words.tr("unknown command {command}"), {{"command", printable(command)}}));
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, bool is_tty, bool err_is_tty, texts::Language language) {
    const texts::Words words(language);
    CliIo io{in, out, err, is_tty, err_is_tty, words};
    try {
        return run(args, io);
    } catch (const std::exception& error) {
        // I/O errors are caught per file; anything else (memory, say) ends the run here.
        err << "duduziv-cli: " << error.what() << '\n';
    } catch (...) {
        err << "duduziv-cli: " << words.tr("unexpected failure") << '\n';
    }
    err.flush();
    return kExitNotDone;
}

}  // namespace duduziv::cli
