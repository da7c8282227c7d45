// Starting and stopping the test's own Xvfb.
#include "xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "child_process.h"

namespace duduziv::qt {

XvfbSession::XvfbSession() {
    int fds[2];
    if (pipe(fds) != 0) {
        failure_ = "no pipe for Xvfb";
        return;
    }
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid < 0) {
        failure_ = "cannot start Xvfb";
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // -displayfd: the server claims a free number's lock first, then writes the number.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the server ended
        number.append(buffer, std::size_t(n));
    }
    close(fds[0]);
    if (const auto end = number.find('\n'); end != std::string::npos && end > 0) {
        pid_ = pid;
        display_ = ":" + number.substr(0, end);
        return;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    failure_ = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                               : "Xvfb named no display";
}

XvfbSession::~XvfbSession() {
    stop_child(pid_);
}

}  // namespace duduziv::qt
