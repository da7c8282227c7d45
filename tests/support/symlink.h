// Symbolic links for tests, on Linux and under Wine (whose own calls make none).
#pragma once

#include <string>

namespace duduziv::test {

// The path as the host sees it: under Wine, the Linux path that a path of Wine's stands for
// (empty outside Wine); elsewhere the path itself.
std::string host_path_of(const std::string& path);

// Makes `link` (UTF-8, as the program takes paths) a symbolic link whose text is `target`
// (a relative one with '/' between its parts), and removes it again when it goes away: make
// it after the TempDir it stands in (Wine's folder removal never ends on a host's link).
class Symlink {
  public:
    Symlink(const std::string& target, const std::string& link);
    ~Symlink();
    Symlink(const Symlink&) = delete;
    Symlink& operator=(const Symlink&) = delete;

    // False when the system cannot make one here.
    bool made() const { return made_; }

  private:
    std::string link_;
    bool ran_ = false;  // the link was asked for, and may stand though it cannot be seen
    bool made_ = false;
};

}  // namespace duduziv::test
