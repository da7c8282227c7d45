// The processes as /proc shows them: each of this user's by its program's exe link, which
// the system shows its own user only; the command line, environment and open files read when asked.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "runtime/processes.h"

namespace duduziv {

namespace {

// No environment is read beyond this: a variable further on is taken as not set.
constexpr std::size_t kEnvironmentBytesRead = 256 * 1024;

// A descriptor closed on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_;
};

// A folder's entries read through its descriptor; the descriptor goes with it.
class Entries {
  public:
    explicit Entries(int fd) : dir_(fd >= 0 ? ::fdopendir(fd) : nullptr) {
        if (fd >= 0 && !dir_) ::close(fd);
    }
    ~Entries() {
        if (dir_) ::closedir(dir_);
    }
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;
    explicit operator bool() const { return dir_ != nullptr; }
    int fd() const { return ::dirfd(dir_); }
    const char* next() {
        const dirent* entry = ::readdir(dir_);
        return entry ? entry->d_name : nullptr;
    }

  private:
    DIR* dir_;
};

// A process's id from its directory's name, or 0 for any other entry.
std::uint32_t pid_of(const char* name) {
    std::uint32_t pid = 0;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9' || pid > 400000000u) return 0;
        pid = pid * 10 + std::uint32_t(*c - '0');
    }
    return pid;
}

std::string link_text(int folder, const char* name) {
    char text[PATH_MAX];
    const ssize_t length = ::readlinkat(folder, name, text, sizeof text);
    return length > 0 ? std::string(text, std::size_t(length)) : std::string();
}

// Up to `most` bytes of a small file that the system makes as it is read, in pieces of a
// page or so: most such files are far smaller than the most read.
std::string read_up_to(const std::string& path, std::size_t most) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string bytes;
    if (!file) return bytes;
    char piece[4096];
    while (bytes.size() < most) {
        const ssize_t got =
            ::read(file.get(), piece, std::min(sizeof piece, most - bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(piece, std::size_t(got));
    }
    return bytes;
}

class ProcFileSystem : public Processes {
  public:
    explicit ProcFileSystem(std::string root) : root_(std::move(root)) {}

    std::optional<std::vector<ListedProcess>> list() override {
        Entries root(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!root) return std::nullopt;
        const auto self = std::uint32_t(::getpid());
        bool self_seen = false;
        std::vector<ListedProcess> processes;
        processes.reserve(512);
        while (const char* name = root.next()) {
            const std::uint32_t pid = pid_of(name);
            if (pid == 0) continue;
            if (pid == self) {
                self_seen = true;
                continue;
            }
            // The system shows a program's file only to its own user (and to one who may
            // trace any process): that is the test of whose a process is, in one call.
            char exe[32];
            std::snprintf(exe, sizeof exe, "%u/exe", pid);
            std::string program = link_text(root.fd(), exe);
            if (!program.empty()) processes.push_back({pid, std::move(program)});
        }
        // A list without this very process is another one's (a sandbox's), or cut short.
        if (!self_seen) return std::nullopt;
        return processes;
    }

    std::string command_line(std::uint32_t pid) override {
        return read_up_to(path_of(pid, "cmdline"), kCommandLineBytesRead);
    }

    std::optional<std::string> environment_value(std::uint32_t pid,
                                                 std::string_view name) override {
        const std::string environment = read_up_to(path_of(pid, "environ"), kEnvironmentBytesRead);
        std::size_t at = 0;
        while (at < environment.size()) {
            std::size_t end = environment.find('\0', at);
            if (end == std::string::npos) end = environment.size();
            const std::string_view entry(environment.data() + at, end - at);
            if (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
                entry[name.size()] == '=') {
                const std::string_view value = entry.substr(name.size() + 1);
                if (value.empty()) return std::nullopt;
                return std::string(value);
            }
            at = end + 1;
        }
        return std::nullopt;
    }

    std::vector<HeldFile> held_files(std::uint32_t pid) override {
        std::vector<HeldFile> files;
        Entries fds(::open(path_of(pid, "fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fds) return files;
        while (const char* name = fds.next()) {
            if (name[0] < '0' || name[0] > '9') continue;
            std::string path = link_text(fds.fd(), name);
            // Sockets, pipes and the like are "socket:[...]", never a path; devices and the
            // system's own files are no game's.
            if (path.empty() || path.front() != '/' || path.rfind("/dev/", 0) == 0 ||
                path.rfind("/proc/", 0) == 0 || path.rfind("/sys/", 0) == 0)
                continue;
            struct stat facts {};
            if (::fstatat(fds.fd(), name, &facts, 0) != 0) continue;
            files.push_back({std::move(path), std::uint64_t(facts.st_dev),
                             std::uint64_t(facts.st_ino)});
        }
        return files;
    }

  private:
    std::string path_of(std::uint32_t pid, const char* entry) const {
        return root_ + "/" + std::to_string(pid) + "/" + entry;
    }

    std::string root_;
};

}  // namespace

std::unique_ptr<Processes> processes_at(std::string root) {
    return std::make_unique<ProcFileSystem>(std::move(root));
}

Processes& system_processes() {
    static ProcFileSystem system("/proc");
    return system;
}

}  // namespace duduziv
