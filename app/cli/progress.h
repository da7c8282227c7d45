// The progress line of a long run: "12/240 name.ess" on standard error, on a terminal only.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace duduziv::cli {

class Progress {
  public:
    // Shows nothing unless `on_terminal`: a log or a pipe gets no progress line.
    Progress(std::ostream& err, bool on_terminal, std::size_t total)
        : err_(err), on_(on_terminal), total_(total) {}
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Rewrites the line for item `done` (counted from 1), named `what` (already printable).
    void show(std::size_t done, const std::string& what);
    // Blanks the line, so that a report can be written in its place.
    void clear();

  private:
    std::ostream& err_;
    bool on_;
    std::size_t total_;
    std::size_t shown_ = 0;  // the length of the line on the screen
};

}  // namespace duduziv::cli
