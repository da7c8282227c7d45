// Writing a fake proc file system: folders, files and symbolic links, as the kernel shows them.
#include "support/fake_proc.h"

#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace duduziv::test {

namespace fs = std::filesystem;

void make_fake_proc(const std::string& root, const std::vector<FakeProcess>& processes) {
    std::vector<FakeProcess> all = processes;
    all.push_back({unsigned(::getpid()), "/proc/self/exe", {"self"}, {}, {}});
    for (const FakeProcess& process : all) {
        const fs::path folder = fs::path(root) / std::to_string(process.pid);
        fs::create_directories(folder / "fd");
        fs::create_symlink(process.exe, folder / "exe");
        std::string bytes;
        for (const std::string& argument : process.arguments) bytes += argument + '\0';
        write_file((folder / "cmdline").string(), bytes);
        bytes.clear();
        for (const std::string& entry : process.environment) bytes += entry + '\0';
        write_file((folder / "environ").string(), bytes);
        int fd = 3;
        for (const std::string& file : process.open_files)
            fs::create_symlink(file, folder / "fd" / std::to_string(fd++));
    }
}

}  // namespace duduziv::test
