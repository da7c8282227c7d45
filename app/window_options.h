// The window program's own options, handled before any window: --help, --version, and a FILE
// that is not there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace duduziv {

// `argument` is the first argument as given (UTF-8), `file` that argument made absolute.
// --help (-h) and --version (-V) print to standard output and give the exit code 0, so that
// no window opens; a file that does not exist, or a folder, is named on standard error and
// the window opens as after choosing it (nothing loaded). Nothing otherwise.
std::optional<int> window_options(std::string_view argument,
                                  const std::optional<std::string>& file);

// Writes UTF-8 text to standard output, or with `error` to standard error, where there is one.
void write_standard(bool error, std::string_view text);

}  // namespace duduziv
