// Running a program on POSIX systems: posix_spawn with the streams put on files or a terminal.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>

#include "app/run_program.h"

extern char** environ;

namespace duduziv::test {

namespace {

// This process's environment with the changes made.
std::vector<std::string> changed_environment(const Environment& changes) {
    const auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool changed = false;
        for (const std::string& change : changes)
            changed = changed || name_of(*entry) == name_of(change);
        if (!changed) entries.emplace_back(*entry);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos) entries.push_back(change);
    return entries;
}

ProgramRun spawn_and_wait(const std::string& program, const std::vector<std::string>& args,
                          const std::string& in_path, const TempDir& scratch,
                          const Environment& environment) {
    const std::string out_path = scratch.file(".stdout");
    const std::string err_path = scratch.file(".stderr");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> entries = changed_environment(environment);
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + program);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("cannot wait for " + program);

    ProgramRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    return run;
}

// Closes a descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const TempDir& scratch,
                       const Environment& environment) {
    return spawn_and_wait(program, args, scratch.write(".stdin", input), scratch, environment);
}

ProgramRun run_program_on_terminal(const std::string& program, const std::vector<std::string>& args,
                                   const std::string& typed, const TempDir& scratch,
                                   const Environment& environment) {
    Descriptor master{posix_openpt(O_RDWR | O_NOCTTY)};
    if (master.fd < 0 || grantpt(master.fd) != 0 || unlockpt(master.fd) != 0)
        throw std::runtime_error("no terminal to be had");
    const std::string terminal = ptsname(master.fd);
    // Typed ahead: the terminal keeps it until the program reads its line.
    std::string_view rest = typed;
    while (!rest.empty()) {
        ssize_t done = ::write(master.fd, rest.data(), rest.size());
        if (done <= 0) throw std::runtime_error("cannot type on the terminal");
        rest.remove_prefix(static_cast<std::size_t>(done));
    }
    return spawn_and_wait(program, args, terminal, scratch, environment);
}

}  // namespace duduziv::test
