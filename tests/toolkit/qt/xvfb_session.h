// An X display of the test's own: an Xvfb started on a display number that the server picks
// as free, and stopped again.
#pragma once

#include <sys/types.h>

#include <string>

namespace duduziv::qt {

class XvfbSession {
  public:
    // Starts Xvfb and waits until it says which display it took; running() tells whether that
    // worked, and why not is in failure().
    XvfbSession();
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& failure() const { return failure_; }
    const std::string& display() const { return display_; }  // the value for DISPLAY, ":N"

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

}  // namespace duduziv::qt
