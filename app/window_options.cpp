// The window program's --help and --version, and the note for a FILE that is not there.
#include "app/window_options.h"

#include "app/version.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "texts/words.h"

namespace duduziv {

namespace {

#if defined(_WIN32)
constexpr const char* kProgram = "Duduziv.exe";
#else
constexpr const char* kProgram = "duduziv";
#endif

// The help; the program's name stands for {program}.
std::string usage(const texts::Words& words) {
    return texts::fill(
        words.tr("Usage: {program} [FILE]\n"
                 "       {program} --help | --version\n"
                 "\n"
                 "Opens the window, in Russian, that changes the name of the player's character\n"
                 "in a Kelvaran saved game (.ess). With FILE, the window opens with that save\n"
                 "loaded, as if it had been chosen in the window; a FILE that does not exist is\n"
                 "named on standard error, and the window opens with nothing loaded.\n"
                 "\n"
                 "  -h, --help     prints this help\n"
                 "  -V, --version  prints the version\n"
                 "\n"
                 "duduziv-cli shows and renames saves from the command line, and can make a name\n"
                 "longer.\n"),
        {{"program", kProgram}});
}

}  // namespace

std::optional<int> window_options(std::string_view argument,
                                  const std::optional<std::string>& file) {
    const texts::Words words(texts::user_language());
    if (argument == "--help" || argument == "-h") {
        write_standard(false, usage(words));
        return 0;
    }
    if (argument == "--version" || argument == "-V") {
        write_standard(false, std::string(kProgram) + " " DUDUZIV_VERSION_TEXT "\n");
        return 0;
    }
    if (!file) return std::nullopt;
    PathKind kind = PathKind::Regular;
    try {
        kind = probe_path(*file);
    } catch (const IoError&) {
        // The load reports it in the window, as after choosing the file.
    }
    if (kind == PathKind::Missing)
        write_standard(true, std::string(kProgram) + ": " +
                                 texts::fill(words.tr("{file}: no such file; the window opens "
                                                      "with nothing loaded"),
                                             {{"file", std::string(argument)}}) +
                                 "\n");
    if (kind == PathKind::Folder)
        write_standard(true, std::string(kProgram) + ": " +
                                 texts::fill(words.tr("{file}: a folder, not a saved game; the "
                                                      "window opens with nothing loaded"),
                                             {{"file", std::string(argument)}}) +
                                 "\n");
    return std::nullopt;
}

}  // namespace duduziv
