// The window program's --help and --version, which window opens, and the notes for a FILE or a
// FOLDER that is not there.
#include "app/window_options.h"

#include "actions/save_list.h"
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

constexpr std::string_view kSavesOption = "--saves";

// The help; the program's name stands for {program}.
std::string usage(const texts::Words& words) {
    return texts::fill(
        words.tr("Usage: {program} [FILE]\n"
                 "       {program} --saves [FOLDER] | FOLDER\n"
                 "       {program} --help | --version\n"
                 "\n"
                 "Opens the window, in Russian, that changes the name of the player's character\n"
                 "in a Kelvaran saved game (.ess). With FILE, the window opens with that save\n"
                 "loaded, as if it had been chosen in the window; a FILE that does not exist is\n"
                 "named on standard error, and the window opens with nothing loaded.\n"
                 "\n"
                 "With --saves, or a FOLDER, the saves window opens in its place: every save of\n"
                 "the FOLDER (or of the saves folders found) by character, with its picture, and\n"
                 "any character renamed in all its saves at once, a longer name too.\n"
                 "\n"
                 "  --saves        opens the saves window\n"
                 "  -h, --help     prints this help\n"
                 "  -V, --version  prints the version\n"
                 "\n"
                 "duduziv-cli shows and renames saves from the command line, and can make a name\n"
                 "longer.\n"),
        {{"program", kProgram}});
}

// What the path names; an error of the system counts as a file, which the load then reports
// in the window, as after choosing it.
PathKind kind_of(const std::string& path) {
    try {
        return probe_path(path);
    } catch (const IoError&) {
        return PathKind::Regular;
    }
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
    if (!file || argument == kSavesOption) return std::nullopt;
    if (kind_of(*file) == PathKind::Missing)
        write_standard(true, std::string(kProgram) + ": " +
                                 texts::fill(words.tr("{file}: no such file; the window opens "
                                                      "with nothing loaded"),
                                             {{"file", std::string(argument)}}) +
                                 "\n");
    return std::nullopt;
}

WindowStart window_start(std::string_view argument, const std::optional<std::string>& file,
                         const std::optional<std::string>& second) {
    if (argument != kSavesOption) {
        if (file && kind_of(*file) == PathKind::Folder) return {true, file};
        return {false, file};
    }
    if (!second) return {true, std::nullopt};
    switch (kind_of(*second)) {
        case PathKind::Folder:
            return {true, second};
        case PathKind::Missing: {
            const texts::Words words(texts::user_language());
            write_standard(true, std::string(kProgram) + ": " +
                                     texts::fill(words.tr("{folder}: no such folder; the window "
                                                          "shows the saves folders found"),
                                                 {{"folder", *second}}) +
                                     "\n");
            return {true, std::nullopt};
        }
        default:
            // A save named in place of its folder: the folder that holds it.
            return {true, folder_of(*second)};
    }
}

}  // namespace duduziv
