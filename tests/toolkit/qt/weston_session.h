// A Wayland compositor for the window tests: weston's headless backend, started with its own
// runtime folder and socket and stopped again.
#pragma once

#include <sys/types.h>

#include <string>

namespace duduziv::qt {

class WestonSession {
  public:
    static constexpr const char* kNotInstalled = "weston is not installed";

    // Starts weston and waits for its socket; running() tells whether that worked, and why
    // not is in failure().
    WestonSession();
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& failure() const { return failure_; }
    // The values for XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
    const std::string& runtime_dir() const { return runtime_dir_; }
    const std::string& display() const { return display_; }
    // Kills the compositor at once (from any thread), for a program that must end now.
    void kill_now() noexcept;

  private:
    void stop();

    pid_t pid_ = -1;
    std::string runtime_dir_;
    std::string display_;
    std::string failure_;
};

}  // namespace duduziv::qt
