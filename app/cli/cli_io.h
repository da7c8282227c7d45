// The streams a command talks through, the language it speaks, and the exit codes it ends with.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "texts/words.h"

namespace duduziv::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitNotDone = 1;
inline constexpr int kExitUsage = 2;

struct CliIo {
    std::istream& in;
    std::ostream& out;  // data
    std::ostream& err;  // errors, notes and the question
    bool is_tty;        // whether `in` is a terminal that a question can be put to
    bool err_is_tty;    // whether `err` is a terminal, on which a progress line may be drawn
    const texts::Words& words;  // the language of every text line (the JSON is always English)
};

// One line of a report, flushed so that the two streams keep their order: on standard output,
// or on standard error for a line that tells an error.
inline void print_line(CliIo& io, bool on_out, std::string_view line) {
    std::ostream& stream = on_out ? io.out : io.err;
    stream << line << '\n';
    stream.flush();
}

// A usage error: its one line on standard error, then the hint; the exit code 2.
inline int usage_error(CliIo& io, std::string_view why) {
    io.err << "duduziv-cli: " << why << '\n' << io.words.tr("Try 'duduziv-cli --help'.") << '\n';
    io.err.flush();
    return kExitUsage;
}

}  // namespace duduziv::cli
