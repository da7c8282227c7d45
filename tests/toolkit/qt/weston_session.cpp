// Starting and stopping weston's headless backend.
#include "weston_session.h"

#include "child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace duduziv::qt {

namespace {

// weston on the PATH, or empty.
std::string find_weston() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/weston";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

WestonSession::WestonSession() {
    const std::string weston = find_weston();
    if (weston.empty()) {
        failure_ = kNotInstalled;
        return;
    }
    std::string folder =
        (std::filesystem::temp_directory_path() / "duduziv-wayland-XXXXXX").string();
    if (!mkdtemp(folder.data())) {  // made with mode 0700, as a runtime folder must be
        failure_ = "cannot make a runtime folder";
        return;
    }
    runtime_dir_ = folder;
    display_ = "duduziv-" + std::to_string(getpid());
    const std::string log = runtime_dir_ + "/weston.log";

    // The runtime folder is given to weston alone; this process's own is left as it is until
    // the test sets it.
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("XDG_RUNTIME_DIR=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("DISPLAY="))
            continue;
        env_strings.push_back(entry);
    }
    env_strings.push_back("XDG_RUNTIME_DIR=" + runtime_dir_);
    std::vector<char*> env;
    for (std::string& entry : env_strings) env.push_back(entry.data());
    env.push_back(nullptr);

    std::vector<std::string> arg_strings = {weston,
                                            "--backend=headless-backend.so",
                                            "--socket=" + display_,
                                            "--no-config",
                                            "--idle-time=0",
                                            "--log=" + log};
    std::vector<char*> args;
    for (std::string& arg : arg_strings) args.push_back(arg.data());
    args.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // weston ends with this process, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        const int null_fd = open("/dev/null", O_RDWR);
        if (null_fd >= 0) {
            dup2(null_fd, STDIN_FILENO);
            dup2(null_fd, STDOUT_FILENO);
            dup2(null_fd, STDERR_FILENO);
        }
        execve(weston.c_str(), args.data(), env.data());
        _exit(127);
    }
    if (pid < 0) {
        failure_ = "cannot start weston";
        return;
    }
    pid_ = pid;

    // Ready once its socket is there; gone early means it failed (the log says why).
    const std::string socket = runtime_dir_ + "/" + display_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (access(socket.c_str(), F_OK) == 0) return;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            failure_ = "weston ended at start-up; see " + log;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    failure_ = "weston's socket did not appear; see " + log;
    stop();
}

WestonSession::~WestonSession() {
    stop();
    if (!runtime_dir_.empty() && failure_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_dir_, ignored);
    }
}

void WestonSession::stop() {
    stop_child(pid_);
    pid_ = -1;
}

void WestonSession::kill_now() noexcept {
    if (pid_ > 0) kill(pid_, SIGKILL);
}

}  // namespace duduziv::qt
