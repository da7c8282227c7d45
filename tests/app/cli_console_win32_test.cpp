// duduziv-cli.exe started as Explorer starts it, on a console of its own: with nothing to do it
// shows its help and how it is used until Enter is pressed; with a command it ends by itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "runtime/utf16.h"
#include "support/display.h"

namespace duduziv::test {
namespace {

// A program started on a new console, as a double click in Explorer starts a console program.
class OwnConsole {
  public:
    explicit OwnConsole(const std::string& arguments) {
        std::wstring line = L"\"" + utf8_to_wide(DUDUZIV_CLI_EXE) + L"\"" +
                            (arguments.empty() ? L"" : L" " + utf8_to_wide(arguments));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                                  nullptr, nullptr, &startup, &process_);
    }
    ~OwnConsole() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;

    bool started() const { return started_; }
    // Whether the program ended within the time; its exit code then.
    bool ended_within(DWORD ms, DWORD& code) const {
        if (WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0) return false;
        return GetExitCodeProcess(process_.hProcess, &code);
    }
    // What the console shows, its rows joined by line ends, trailing blanks cut.
    std::string screen() const {
        std::string text;
        with_console([&] {
            HANDLE out =
                CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            CONSOLE_SCREEN_BUFFER_INFO info{};
            if (out == INVALID_HANDLE_VALUE) return;
            if (GetConsoleScreenBufferInfo(out, &info)) {
                std::wstring row(std::size_t(info.dwSize.X), L' ');
                for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
                    DWORD got = 0;
                    ReadConsoleOutputCharacterW(out, row.data(), DWORD(row.size()), COORD{0, y},
                                                &got);
                    std::string line = wide_to_utf8(row.substr(0, got));
                    line.erase(line.find_last_not_of(' ') + 1);
                    text += line + "\n";
                }
            }
            CloseHandle(out);
        });
        return text;
    }
    // Waits up to ten seconds for the console to show the text.
    // The first look comes after the program's start: while this test is attached to its
    // console, the program counts two processes there and takes it for Command Prompt's. So
    // the test waits until the program has settled (its processor time still for a second,
    // as while it waits for a key; at least five seconds, a fresh Wine prefix being slow).
    void wait_until_settled() const {
        ULONGLONG last = ~0ULL;
        int still_ms = 0;
        for (int waited = 0; waited < 20000; waited += 100) {
            FILETIME created, ended, kernel, user;
            ULONGLONG now = 0;
            if (GetProcessTimes(process_.hProcess, &created, &ended, &kernel, &user))
                now = (ULONGLONG(kernel.dwHighDateTime) << 32 | kernel.dwLowDateTime) +
                      (ULONGLONG(user.dwHighDateTime) << 32 | user.dwLowDateTime);
            still_ms = now == last ? still_ms + 100 : 0;
            last = now;
            if (waited >= 5000 && still_ms >= 1000) return;
            if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0) return;
        }
    }
    bool shows(const std::string& wanted) const {
        wait_until_settled();
        for (int waited = 0; waited < 10000; waited += 50) {
            if (screen().find(wanted) != std::string::npos) return true;
            Sleep(50);
        }
        return false;
    }
    // The Enter key pressed on the console.
    void press_enter() const {
        with_console([] {
            HANDLE in =
                CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            if (in == INVALID_HANDLE_VALUE) return;
            INPUT_RECORD keys[2]{};
            for (int i = 0; i < 2; ++i) {
                keys[i].EventType = KEY_EVENT;
                keys[i].Event.KeyEvent.bKeyDown = i == 0;
                keys[i].Event.KeyEvent.wRepeatCount = 1;
                keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
                keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
            }
            DWORD written = 0;
            WriteConsoleInputW(in, keys, 2, &written);
            CloseHandle(in);
        });
    }

  private:
    // Runs the step attached to the program's console (this test's own, if any, is let go).
    template <class Step>
    void with_console(Step step) const {
        FreeConsole();
        if (!AttachConsole(process_.dwProcessId)) return;
        step();
        FreeConsole();
    }

    bool started_ = false;
    PROCESS_INFORMATION process_{};
};

TEST(CliOwnConsoleTest, StartedWithNothingToDoItShowsTheHelpUntilEnterIsPressed) {
    if (!have_display()) GTEST_SKIP() << "no display for a console window (DISPLAY is not set)";
    OwnConsole program("");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.shows("Press Enter to close this window.")) << program.screen();
    const std::string screen = program.screen();
    EXPECT_EQ(screen.rfind("Usage: duduziv-cli show [--json] [FILE|FOLDER...]\n", 0), 0u) << screen;
    EXPECT_NE(screen.find("duduziv-cli.exe is used in Command Prompt: press Win+R, type cmd"),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("no command given"), std::string::npos) << screen;
    // Every line within 79 columns, so that none wraps on the console's 80; the program's
    // folder, which can be longer, on a line of its own, and the examples in cmd's form.
    // (The build's path is a Linux one: under Wine the Linux root is drive Z:.)
    std::string folder = DUDUZIV_CLI_EXE;
    folder = folder.substr(0, folder.find_last_of('/'));
    if (folder.front() == '/') folder = "Z:" + folder;
    for (char& c : folder)
        if (c == '/') c = '\\';
    std::size_t rows = 0;
    for (std::size_t at = 0; at < screen.size(); ++rows) {
        const std::size_t end = screen.find('\n', at);
        const std::string row = screen.substr(at, end - at);
        if (row.find(folder) == std::string::npos) {
            EXPECT_LT(utf8_to_wide(row).size(), 80u) << row;
        }
        at = end + 1;
    }
    EXPECT_GT(rows, 40u) << screen;
    EXPECT_NE(screen.find("\ncd /d \"" + folder + "\"\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  duduziv-cli show \"C:\\Games\\Kelvaran\\Saves\"\n"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("~/"), std::string::npos) << screen;
    // Still there a while later, waiting for the key.
    DWORD code = 0;
    EXPECT_FALSE(program.ended_within(500, code));
    program.press_enter();
    ASSERT_TRUE(program.ended_within(10000, code)) << "Enter did not close it";
    EXPECT_EQ(code, 0u);
}

TEST(CliOwnConsoleTest, StartedWithACommandItEndsByItself) {
    if (!have_display()) GTEST_SKIP() << "no display for a console window (DISPLAY is not set)";
    // A usage error (rename needs its operands) ends it too.
    for (const char* arguments : {"--version", "rename"}) {
        SCOPED_TRACE(arguments);
        OwnConsole program(arguments);
        ASSERT_TRUE(program.started());
        DWORD code = 0;
        ASSERT_TRUE(program.ended_within(10000, code)) << program.screen();
        EXPECT_EQ(code, std::string(arguments) == "rename" ? 2u : 0u);
    }
}

}  // namespace
}  // namespace duduziv::test
