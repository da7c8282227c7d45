// The window program's own options, handled before any window: --help, --version, which
// window opens (the main window with a FILE, or the saves window), and a path that is not
// there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace duduziv {

// `argument` is the first argument as given (UTF-8), `file` that argument made absolute.
// --help (-h) and --version (-V) print to standard output and give the exit code 0, so that
// no window opens; a file that does not exist is named on standard error and the window
// opens as after choosing it (nothing loaded). Nothing otherwise.
std::optional<int> window_options(std::string_view argument,
                                  const std::optional<std::string>& file);

// The window that the program opens, and on what.
struct WindowStart {
    bool saves = false;  // the saves window, as the program's main form; else the main window
    // The main window's save, or the saves window's folder (absolute, UTF-8); none: nothing
    // loaded, or the saves folders found.
    std::optional<std::string> path;
};

// `--saves [FOLDER]`, or a FOLDER, opens the saves window on it (on the folder that holds
// FOLDER when it names a file); a FOLDER that is not there is named on standard error, and
// the window shows the folders found. Anything else opens the main window with `file`.
// `second` is the argument after --saves made absolute.
WindowStart window_start(std::string_view argument, const std::optional<std::string>& file,
                         const std::optional<std::string>& second);

// Writes UTF-8 text to standard output, or with `error` to standard error, where there is one.
void write_standard(bool error, std::string_view text);

}  // namespace duduziv
