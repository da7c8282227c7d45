// The game-running check over 1 000 processes: 1 000 real ones of this user (children that
// only wait, on top of what the machine runs), and a proc file system of 1 000 made by the
// benchmark, a tenth of them programs under Wine with open files. Each reports ms per check.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actions/game_running.h"
#include "runtime/processes.h"

namespace {

namespace fs = std::filesystem;
constexpr int kProcesses = 1000;

// A made game folder with its saves, removed afterwards.
struct GameFolder {
    fs::path root = fs::temp_directory_path() / ("duduziv-bench-game-" + std::to_string(getpid()));
    std::string saves = (root / "Kel" / "Saves").string();
    GameFolder() {
        fs::create_directories(saves);
        std::ofstream(saves + "/a.ess") << "TES3";
    }
    ~GameFolder() { fs::remove_all(root); }
};

void check_once(benchmark::State& state, const std::string& saves) {
    const duduziv::SearchPlaces places = duduziv::search_places();
    for (auto _ : state) {
        const duduziv::GameCheck check = duduziv::check_game_running(saves, places);
        if (check.state != duduziv::GameState::Not_Running) state.SkipWithError("the game runs");
        benchmark::DoNotOptimize(check);
    }
}

void BM_CheckOverRealProcesses(benchmark::State& state) {
    GameFolder game;
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            // Gone with the benchmark, however it ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            pause();
            _exit(0);
        }
        if (child > 0) children.push_back(child);
    }
    check_once(state, game.saves);
    for (pid_t child : children) kill(child, SIGKILL);
    for (pid_t child : children) waitpid(child, nullptr, 0);
    state.counters["processes"] = double(children.size());
}

void BM_CheckOverMadeProc(benchmark::State& state) {
    GameFolder game;
    const fs::path proc = game.root / "proc";
    const fs::path prefix = game.root / "prefix";
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories(prefix / "drive_c" / "Program Files" / "Other");
    fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
    const std::string other = (prefix / "drive_c" / "Program Files" / "Other" / "o.dat").string();
    std::ofstream(other) << "data";
    const auto write = [](const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    for (int i = 0; i <= kProcesses; ++i) {
        const bool self = i == kProcesses, wine = i % 10 == 0;
        const fs::path folder = proc / std::to_string(self ? getpid() : 100000 + i);
        fs::create_directories(folder / "fd");
        fs::create_symlink(wine ? "/usr/lib/wine/wine64-preloader" : "/usr/bin/sleep",
                           folder / "exe");
        write(folder / "cmdline", wine ? std::string("C:\\Program Files\\Other\\o.exe\0", 30)
                                       : std::string("sleep\0" "60\0", 9));
        write(folder / "environ", "HOME=/root\0WINEPREFIX=" + prefix.string() + '\0');
        if (wine)
            for (int fd = 3; fd < 23; ++fd)
                fs::create_symlink(fd % 2 ? other : "/dev/null", folder / "fd" / std::to_string(fd));
    }
    const std::unique_ptr<duduziv::Processes> made = duduziv::processes_at(proc.string());
    const duduziv::ScopedProcesses in_place(*made);
    check_once(state, game.saves);
}

// Each check is one iteration; ms per check is the time shown.
BENCHMARK(BM_CheckOverRealProcesses)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CheckOverMadeProc)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
