// A proc file system made by a test (POSIX): a folder per process with its exe link, its
// command line, its environment and its open files as links, and one for this very process.
#pragma once

#include <string>
#include <vector>

namespace duduziv::test {

struct FakeProcess {
    unsigned pid = 0;
    std::string exe;                        // the exe link's text
    std::vector<std::string> arguments;     // the command line
    std::vector<std::string> environment;   // "NAME=value"
    std::vector<std::string> open_files;    // the fd links' texts
};

// Writes the processes under `root` (which must exist), with this process beside them.
void make_fake_proc(const std::string& root, const std::vector<FakeProcess>& processes);

}  // namespace duduziv::test
