// The game-running check: the game's folder named for a saves folder; a stand-in program of
// the test's own run from a made game folder, the game until it ends; programs under Wine
// and lists that cannot be read, through a proc file system made by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "actions/game_running.h"
#include "runtime/folder.h"
#include "runtime/processes.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"

#if defined(_WIN32)
#include <windows.h>

#include "runtime/utf16.h"
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/fake_proc.h"
#endif

namespace duduziv {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(GameFolderTest, TheFolderThatHoldsSavesOrTheOneAVirtualStoreCopyStandsFor) {
    struct Case {
        bool windows;
        const char* saves;
        const char* game;
    };
    const Case cases[] = {
        {false, "/home/p/Games/Kel/Saves", "/home/p/Games/Kel"},
        {false, "/home/p/Games/Kel/sAVES", "/home/p/Games/Kel"},
        {false, "/home/p/backups", ""},  // no game's Saves folder: nothing to look at
        {false, "/Saves", ""},           // the root is no game's folder
        {false, "/h/.wine/drive_c/users/p/AppData/Local/VirtualStore/Program Files/Kel/Saves",
         "/h/.wine/drive_c/Program Files/Kel"},
        {true, "D:\\Games\\Kel\\Saves", "D:\\Games\\Kel"},
        {true, "C:\\Saves", ""},
        {true, "C:\\Users\\p\\AppData\\Local\\VirtualStore\\Program Files (x86)\\Kel\\Saves",
         "E:\\Program Files (x86)\\Kel"},
    };
    for (const Case& kase : cases) {
        SearchPlaces places;
        places.windows = kase.windows;
        places.system_drive = "E:\\";
        EXPECT_EQ(game_folder_of(kase.saves, places), kase.game) << kase.saves;
    }
}

// The stand-in, run and ended by the test.
class StandIn {
  public:
    explicit StandIn(const std::string& program) {
#if defined(_WIN32)
        std::wstring line = L"\"" + utf8_to_wide(program) + L"\" 60";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &info_));
        CloseHandle(info_.hThread);
        pid_ = info_.dwProcessId;
#else
        std::string seconds = "60";
        std::string name = program;
        char* argv[] = {name.data(), seconds.data(), nullptr};
        EXPECT_EQ(posix_spawn(&child_, program.c_str(), nullptr, nullptr, argv, environ), 0);
        pid_ = unsigned(child_);
        // Its exe link names the stand-in once it has started.
        const std::string exe = "/proc/" + std::to_string(child_) + "/exe";
        for (int i = 0; i < 500 && fs::read_symlink(exe, error_) != fs::path(program); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
#endif
    }
    ~StandIn() { end(); }
    unsigned pid() const { return pid_; }
    void end() {
#if defined(_WIN32)
        if (!info_.hProcess) return;
        TerminateProcess(info_.hProcess, 0);
        WaitForSingleObject(info_.hProcess, INFINITE);
        CloseHandle(info_.hProcess);
        info_.hProcess = nullptr;
#else
        if (child_ <= 0) return;
        ::kill(child_, SIGKILL);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = 0;
#endif
    }

  private:
    unsigned pid_ = 0;
#if defined(_WIN32)
    PROCESS_INFORMATION info_{};
#else
    pid_t child_ = 0;
    std::error_code error_;
#endif
};

std::string sleeper_path() {
    std::string path = DUDUZIV_SLEEPER;
#if defined(_WIN32)
    if (path.front() == '/') path = "Z:" + path;
#endif
    return path;
}

// A copy of the stand-in at `where` inside `root`.
std::string stand_in_at(const TempDir& root, const std::string& where) {
    const fs::path path = root.path() / fs::u8path(where);
    fs::create_directories(path.parent_path());
    fs::copy_file(fs::u8path(sleeper_path()), path);
    return *full_path(path.string());
}

// A program run from the game's folder or below it is the game while it runs, named with its
// process; one beside it in a folder whose name only begins the same, or Duduziv's own,
// is not.
TEST(GameRunningTest, AProgramRunFromTheGamesFolderIsTheGameUntilItEnds) {
    struct Case {
        const char* where;
        bool game;
    };
    const Case cases[] = {
        {"Kel/stand.exe", true},
        {"Kel/bin/deep/stand.exe", true},
        {"Kel Tools/stand.exe", false},
        {"Kel/duduziv-cli.exe", false},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.where);
        TempDir dir;
        fs::create_directories(dir.path() / "Kel" / "Saves");
        const std::string saves = (dir.path() / "Kel" / "Saves").string();
        EXPECT_EQ(check_game_running(saves).state, GameState::Not_Running);
        StandIn stand(stand_in_at(dir, kase.where));
        const GameCheck running = check_game_running(saves);
        ASSERT_EQ(running.state, kase.game ? GameState::Running : GameState::Not_Running);
        if (kase.game) {
            EXPECT_EQ(running.pid, stand.pid());
            EXPECT_TRUE(path_is_within(running.program, running.game_folder)) << running.program;
            EXPECT_EQ(fs::u8path(running.program).filename(), "stand.exe");
            // The same for a save in the folder.
            EXPECT_EQ(check_game_running_for(path_in_folder(saves, "a.ess")).pid, stand.pid());
        }
        stand.end();
        EXPECT_EQ(check_game_running(saves).state, GameState::Not_Running);
    }
}

#if !defined(_WIN32)

// A prefix made by the test: drive C: its drive_c, Z: the root, the game installed under
// Program Files with a save.
struct Prefix {
    TempDir dir;
    std::string root = *full_path(dir.path().string());
    std::string prefix = root + "/prefix";
    std::string game = prefix + "/drive_c/Program Files/Kel";
    std::string save = game + "/Saves/a.ess";
    std::string elsewhere = root + "/view/a.ess";  // the save as a container's paths show it

    Prefix() {
        fs::create_directories(game + "/Saves");
        fs::create_directories(prefix + "/dosdevices");
        fs::create_directories(root + "/view");
        fs::create_directories(root + "/home");
        fs::create_symlink("../drive_c", prefix + "/dosdevices/c:");
        fs::create_symlink("/", prefix + "/dosdevices/z:");
        fs::create_symlink(prefix, root + "/home/.wine");
        test::write_file(save, test::make_chained_save({}).bytes);
        fs::create_hard_link(save, elsewhere);
    }
};

std::string windows_form(const std::string& unix_path) {
    std::string path = "Z:" + unix_path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// A program under Wine is the game by a path in its command line (a Windows one through its
// prefix, in any case, or a Linux one) or by a file or folder of the game's it holds open,
// however its path reads; Duduziv under Wine and Wine's server are not; no more than the
// first 4 KiB of a command line is read.
TEST(GameRunningTest, AProgramUnderWineByItsCommandLineAndTheFilesItHoldsOpen) {
    Prefix p;
    const std::string wine = "/usr/lib/wine/wine64-preloader";
    const std::string in_prefix = "WINEPREFIX=" + p.prefix;
    const std::string kel = "C:\\Program Files\\Kel\\kel.exe";
    struct Case {
        const char* what;
        test::FakeProcess process;
        std::optional<std::string> program;  // the one named ("": its first argument), or none
    };
    const Case cases[] = {
        {"its Windows path", {4242, wine, {kel}, {in_prefix}, {}}, kel},
        {"in another case, as a device path",
         {4242, wine, {"\\\\?\\c:\\PROGRAM FILES\\kel\\KEL.EXE"}, {in_prefix}, {}},
         "\\\\?\\c:\\PROGRAM FILES\\kel\\KEL.EXE"},
        {"the prefix in its home", {4242, wine, {kel}, {"HOME=" + p.root + "/home"}, {}}, kel},
        {"its Linux path, the loader first",
         {4242, "/opt/proton/bin/wine", {"/opt/proton/bin/wine", p.game + "/kel.exe"}, {}, {}},
         p.game + "/kel.exe"},
        {"its path on drive Z:", {4242, wine, {windows_form(p.game) + "\\kel.exe"}, {in_prefix}, {}},
         ""},
        {"the save held open through another path",
         {4242, wine, {"C:\\launcher.exe"}, {in_prefix}, {p.elsewhere}},
         "C:\\launcher.exe"},
        {"the Saves folder held open",
         {4242, wine, {"C:\\launcher.exe"}, {in_prefix}, {p.game + "/Saves"}},
         "C:\\launcher.exe"},
        {"another game", {4242, wine, {"C:\\Program Files\\Other\\o.exe"}, {in_prefix}, {}},
         std::nullopt},
        {"Duduziv under Wine",
         {4242, wine, {windows_form(p.game) + "\\duduziv-cli.exe", "rename", windows_form(p.save)},
          {in_prefix}, {p.save}},
         std::nullopt},
        {"Wine's server", {4242, "/usr/lib/wine/wineserver64", {}, {}, {p.save}}, std::nullopt},
        {"past the first 4 KiB",
         {4242, wine, {std::string(kCommandLineBytesRead, 'x'), kel}, {in_prefix}, {}},
         std::nullopt},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.what);
        TempDir proc;
        test::make_fake_proc(proc.path().string(), {kase.process});
        const std::unique_ptr<Processes> processes = processes_at(proc.path().string());
        const ScopedProcesses in_place(*processes);
        const GameCheck check = check_game_running_for(p.save);
        EXPECT_EQ(check.game_folder, p.game);
        if (!kase.program) {
            EXPECT_EQ(check.state, GameState::Not_Running) << check.program;
            continue;
        }
        EXPECT_EQ(check.state, GameState::Running);
        EXPECT_EQ(check.pid, 4242u);
        EXPECT_EQ(check.program,
                  kase.program->empty() ? kase.process.arguments.front() : *kase.program);
    }
}

// A list that cannot be read, or that does not show this very process (another one's, as a
// sandbox's own proc shows it), cannot tell: the check says it could not look.
TEST(GameRunningTest, AListThatCannotBeReadOrLacksThisProcessCouldNotLook) {
    Prefix p;
    TempDir proc;
    const std::string missing = proc.file("none"), empty = proc.file("empty"),
                      whole = proc.file("whole");
    fs::create_directories(empty + "/4242");
    fs::create_directories(whole);
    test::make_fake_proc(whole, {});
    for (const auto& [root, state] : {std::pair{missing, GameState::Could_Not_Look},
                                      std::pair{empty, GameState::Could_Not_Look},
                                      std::pair{whole, GameState::Not_Running}}) {
        SCOPED_TRACE(root);
        const std::unique_ptr<Processes> processes = processes_at(root);
        const ScopedProcesses in_place(*processes);
        EXPECT_EQ(check_game_running_for(p.save).state, state);
    }
}

#endif

}  // namespace
}  // namespace duduziv
