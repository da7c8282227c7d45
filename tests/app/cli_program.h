// The built duduziv-cli for the tests that run it: its path, a run of it, the lines it wrote.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/run_program.h"

namespace duduziv::test {

// The program's path as this test program sees it: under Wine the Linux root is drive Z:.
inline std::string cli_path() {
    std::string path = DUDUZIV_CLI_EXE;
#if defined(_WIN32)
    if (path.front() == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

inline ProgramRun cli(const TempDir& dir, const std::vector<std::string>& args,
                      const std::string& input = "") {
    return run_program(cli_path(), args, input, dir);
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

}  // namespace duduziv::test
