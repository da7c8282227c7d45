// The one seam between the program and the system's list of processes: each process of this
// user with its program file and, on Linux, its command line, environment and open files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duduziv {

// No more of a command line than this is read.
inline constexpr std::size_t kCommandLineBytesRead = 4096;

struct ListedProcess {
    std::uint32_t pid = 0;
    // The program's file as a full path (UTF-8), as the system names it; empty when it may
    // not be read.
    std::string program;
};

// A file a process holds open: the path the system gives for it (in the process's own view
// of the file systems) and which file it is.
struct HeldFile {
    std::string path;
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

class Processes {
  public:
    virtual ~Processes() = default;
    // This user's processes (those whose program the system shows this user: on Linux its
    // own, and every one to root), this one left out; nothing when the system does not show
    // them all (the list cannot be read, or it does not show this very process).
    virtual std::optional<std::vector<ListedProcess>> list() = 0;
    // The process's arguments as far as the first kCommandLineBytesRead bytes, each ended by
    // a zero byte (Linux); empty where the system does not give them.
    virtual std::string command_line(std::uint32_t pid) = 0;
    // A variable of the process's environment (Linux); nothing when it is not set or may not
    // be read.
    virtual std::optional<std::string> environment_value(std::uint32_t pid,
                                                         std::string_view name) = 0;
    // The files and folders the process holds open (Linux); sockets and pipes left out.
    virtual std::vector<HeldFile> held_files(std::uint32_t pid) = 0;
};

// The system's own list.
Processes& system_processes();

// The list read now: the system's unless a test put in another.
Processes& current_processes();

// Puts another list in place for its lifetime.
class ScopedProcesses {
  public:
    explicit ScopedProcesses(Processes& replacement);
    ~ScopedProcesses();
    ScopedProcesses(const ScopedProcesses&) = delete;
    ScopedProcesses& operator=(const ScopedProcesses&) = delete;

  private:
    Processes* previous_;
};

#if !defined(_WIN32)
// The processes as a proc file system mounted at `root` shows them ("/proc" for the system's).
std::unique_ptr<Processes> processes_at(std::string root);
#endif

}  // namespace duduziv
