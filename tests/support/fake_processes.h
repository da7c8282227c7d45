// A list of processes made by a test, put in the runtime's place through its seam: the
// programs it names run, or the list cannot be read at all.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/processes.h"

namespace duduziv::test {

class FakeProcesses : public Processes {
  public:
    bool readable = true;  // false: the system will not show its processes
    std::vector<ListedProcess> processes;
    std::map<std::uint32_t, std::string> command_lines;
    std::map<std::uint32_t, std::vector<HeldFile>> held;

    std::optional<std::vector<ListedProcess>> list() override {
        if (!readable) return std::nullopt;
        return processes;
    }
    std::string command_line(std::uint32_t pid) override {
        const auto found = command_lines.find(pid);
        return found == command_lines.end() ? std::string() : found->second;
    }
    std::optional<std::string> environment_value(std::uint32_t, std::string_view) override {
        return std::nullopt;
    }
    std::vector<HeldFile> held_files(std::uint32_t pid) override {
        const auto found = held.find(pid);
        return found == held.end() ? std::vector<HeldFile>() : found->second;
    }
};

}  // namespace duduziv::test
