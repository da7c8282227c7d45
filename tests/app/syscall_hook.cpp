// A library preloaded into duduziv-cli by the tests (LD_PRELOAD) that acts at its system calls
// as the world and the file systems do: one call made to fail with an errno of the test's
// choosing, or a command of the test's run just before one (another program writing the save
// at that very moment). Set through the environment:
//   DUDUZIV_HOOK_FAIL=call:errno[,call:errno...]   e.g. "tmpfile:95,exchange:22,lease:11"
//   DUDUZIV_HOOK_BEFORE=call                       the call before which to act, the first time
//   DUDUZIV_HOOK_COMMAND=command                   what to run then (/bin/sh -c, waited for)
// The calls: tmpfile (an open with O_TMPFILE), exchange (renameat2 with RENAME_EXCHANGE),
// rename, link, lease (fcntl F_SETLEASE), flock, fsync, fdatasync.
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

// The errno planned for `call`, or 0.
int planned_errno(const char* call) {
    const char* plan = std::getenv("DUDUZIV_HOOK_FAIL");
    if (!plan) return 0;
    const std::string text = plan;
    const std::string key = std::string(call) + ":";
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(at, end - at);
        if (item.rfind(key, 0) == 0) return std::atoi(item.c_str() + key.size());
        at = end + 1;
    }
    return 0;
}

// Runs the test's command before the first `call` it names.
void act_before(const char* call) {
    static bool done = false;
    const char* when = std::getenv("DUDUZIV_HOOK_BEFORE");
    const char* command = std::getenv("DUDUZIV_HOOK_COMMAND");
    if (done || !when || !command || std::strcmp(when, call) != 0) return;
    done = true;
    const int saved = errno;
    char sh[] = "/bin/sh", dash_c[] = "-c";
    std::string line = command;
    char* argv[] = {sh, dash_c, line.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    errno = saved;
}

// Whether the call fails as planned (errno set), after the command planned before it.
bool fails(const char* call) {
    act_before(call);
    if (int err = planned_errno(call)) {
        errno = err;
        return true;
    }
    return false;
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool is_tmpfile(int flags) {
    return (flags & O_TMPFILE) == O_TMPFILE;
}

}  // namespace

extern "C" {

// open and open64 alike: the mode is there only for a file that may be made.
static int hooked_open(const char* name, const char* path, int flags, va_list args) {
    const mode_t mode =
        flags & O_CREAT || is_tmpfile(flags) ? static_cast<mode_t>(va_arg(args, int)) : 0;
    if (is_tmpfile(flags) && fails("tmpfile")) return -1;
    return next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = hooked_open("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = hooked_open("open64", path, flags, args);
    va_end(args);
    return fd;
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
    if ((flags & RENAME_EXCHANGE) && fails("exchange")) return -1;
    return next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(
        from_dir, from, to_dir, to, flags);
}

int rename(const char* from, const char* to) {
    if (fails("rename")) return -1;
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int link(const char* existing, const char* name) {
    if (fails("link")) return -1;
    return next<int (*)(const char*, const char*)>("link")(existing, name);
}

int flock(int fd, int operation) {
    if (fails("flock")) return -1;
    return next<int (*)(int, int)>("flock")(fd, operation);
}

int fsync(int fd) {
    if (fails("fsync")) return -1;
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
    if (fails("fdatasync")) return -1;
    return next<int (*)(int)>("fdatasync")(fd);
}

// fcntl and fcntl64 alike: every command this program gives takes one integer or none.
static int hooked_fcntl(const char* name, int fd, int command, va_list args) {
    const long argument = va_arg(args, long);
    if (command == F_SETLEASE && argument != F_UNLCK && fails("lease")) return -1;
    return next<int (*)(int, int, ...)>(name)(fd, command, argument);
}

int fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    const int result = hooked_fcntl("fcntl", fd, command, args);
    va_end(args);
    return result;
}

int fcntl64(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    const int result = hooked_fcntl("fcntl64", fd, command, args);
    va_end(args);
    return result;
}

}  // extern "C"
