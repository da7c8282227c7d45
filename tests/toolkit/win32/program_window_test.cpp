// The built Duduziv.exe: its version record, a whole rename of a copy of a real saved game
// done through its windows (file dialog, new-name dialog, question, about window, help), its
// taskbar entry, the ways of closing it, and the display of an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/cp1251.h"
#include "runtime/utf16.h"
#include "savefile/locate_name.h"
#include "savefile/renaming_state.h"
#include "support/temp_dir.h"
#include "window_driver.h"

namespace duduziv {
namespace {

const std::wstring kProgram = test::windows_path(DUDUZIV_EXE);
constexpr wchar_t kMainCaption[] =
    L"Kelvaran Duduziv, release 1.0, for 1C:Kelvaran save files, version 1.2.0722.";

std::wstring version_value(const std::vector<char>& record, const wchar_t* name) {
    void* value = nullptr;
    UINT size = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\041904E3\\") + name;
    if (!VerQueryValueW(record.data(), query.c_str(), &value, &size) || size == 0) return L"";
    return static_cast<const wchar_t*>(value);
}

TEST(ProgramTest, VersionRecordIsRussianWithTheProgramsVersions) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(kProgram.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version record in Duduziv.exe";
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(kProgram.c_str(), 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010009u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0419);
    EXPECT_EQ(translation[1], 1251);

    EXPECT_EQ(version_value(record, L"FileDescription"),
              L"Duduziv Module for change name of player in the game");
    EXPECT_EQ(version_value(record, L"FileVersion"), L"1.1.1.9");
    EXPECT_EQ(version_value(record, L"ProductVersion"), L"1.0.0.0");
    EXPECT_EQ(version_value(record, L"ProductName"), L"Duduziv");
    EXPECT_EQ(version_value(record, L"OriginalFilename"), L"Duduziv.exe");

    HMODULE exe = LoadLibraryExW(kProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(exe);
    EXPECT_TRUE(FindResourceW(exe, L"MAINICON", MAKEINTRESOURCEW(14)))  // RT_GROUP_ICON
        << "the program icon resource";
    FreeLibrary(exe);
}

class Process {
  public:
    // The program, with one argument quoted after it unless that is empty, started in the
    // folder (the test's own when empty).
    explicit Process(const std::wstring& program, const std::wstring& argument = L"",
                     const std::wstring& folder = L"") {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + program + L"\"";
        if (!argument.empty()) command += L" \"" + argument + L"\"";
        if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &startup, &info_))
            throw std::runtime_error("cannot start Duduziv.exe");
        CloseHandle(info_.hThread);
    }
    ~Process() {
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info_.hProcess, 99);
        CloseHandle(info_.hProcess);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    DWORD id() const { return info_.dwProcessId; }
    // The exit code once it has ended; -1 when it did not end in a generous while.
    long exit_code() const {
        if (WaitForSingleObject(info_.hProcess, 30000) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return long(code);
    }

  private:
    PROCESS_INFORMATION info_{};
};

bool gone(HWND hwnd) {
    return test::wait_until([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); });
}

TEST(ProgramTest, WholeRenameOfARealSaveThroughTheProgramsWindows) {
    if (!test::have_display()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    const std::string sample = test::sample_path("HartKack0000.ess");
    if (sample.empty()) GTEST_SKIP() << "the real saved games are not there";
    test::TempDir dir;
    const std::string copy = dir.write("Копия сохранения.ess", test::read_file(sample));
    const test::Bytes before = test::read_file(copy);
    RenamingState found;
    ASSERT_EQ(Locate_Name(copy, found).outcome, LoadOutcome::Name_Found);
    const std::string old_name(found.Old_Name.data(), found.Name_Length);
    ASSERT_GE(found.Name_Length, 2);
    // Omega has no Windows-1251 byte: it is stored as "?".
    const std::wstring new_name = L"Ёж Ω";
    const std::string new_name_bytes = "\xA8\xE6 ?";

    Process program(kProgram);
    HWND main = test::wait_for_top_level(program.id(), L"DuduzivForm", kMainCaption);
    ASSERT_TRUE(main);
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, 550);
    EXPECT_EQ(client.bottom, 299);
    test::save_screenshot(main, test::screenshot_path("main_form.bmp"));
    HWND application = GetWindow(main, GW_OWNER);
    ASSERT_TRUE(application);

    // The choose-file button, then the system's dialog.
    test::click_at(main, 16 + 16, 48 + 16);
    HWND open = test::wait_for_dialog(program.id());
    ASSERT_TRUE(open);
    SetDlgItemTextW(open, 0x47C, utf8_to_wide(copy).c_str());
    PostMessageW(GetDlgItem(open, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(gone(open));
    test::save_screenshot(main, test::screenshot_path("main_form_loaded.bmp"));

    // The new-name button: the dialog offers the stored name; a new one typed at once, on the
    // keyboard with nothing selected or deleted first, replaces it.
    test::click_at(main, 16 + 16, 96 + 16);
    HWND query =
        test::wait_for_top_level(program.id(), L"DuduzivForm", L"Введите новое имя персонажа ");
    ASSERT_TRUE(query);
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_EQ(GetWindow(query, GW_OWNER), application);
    HWND edit = FindWindowExW(query, nullptr, L"Edit", nullptr);
    ASSERT_TRUE(edit);
    // Filled when the dialog is activated, with the focus in the box.
    const std::wstring offered = utf8_to_wide(cp1251_to_utf8(old_name));
    EXPECT_TRUE(test::wait_until([&] { return test::window_text(edit) == offered; }))
        << "the box shows " << wide_to_utf8(test::window_text(edit));
    EXPECT_TRUE(test::wait_until([&] { return test::focus_of(query) == edit; }));
    test::save_screenshot(query, test::screenshot_path("query_form.bmp"));
    ASSERT_TRUE(test::wait_until([&] { return GetForegroundWindow() == query; }));
    test::send_keys(new_name);
    EXPECT_TRUE(test::wait_until([&] { return test::window_text(edit) == new_name; }))
        << "the box holds " << wide_to_utf8(test::window_text(edit));
    PostMessageW(FindWindowExW(query, nullptr, L"Button", L"Готово"), BM_CLICK, 0, 0);
    ASSERT_TRUE(gone(query));

    // The save button and its question, answered Yes.
    ASSERT_TRUE(test::wait_until([&] { return IsWindowEnabled(main) != FALSE; }));
    test::click_at(main, 16 + 16, 144 + 16);
    HWND question = test::wait_for_top_level(program.id(), L"#32770", L"Запись нового имени");
    ASSERT_TRUE(question);
    wchar_t text[256] = {};
    GetDlgItemTextW(question, 0xFFFF, text, 256);
    EXPECT_STREQ(text, L"Сохранить новое имя в этом же файле?");
    PostMessageW(GetDlgItem(question, IDYES), BM_CLICK, 0, 0);
    ASSERT_TRUE(gone(question));

    // The about window, closed by its Ok; the help message.
    test::click_at(main, 504 + 16, 192 + 16);
    HWND about = test::wait_for_top_level(program.id(), L"DuduzivForm", L"О программе");
    ASSERT_TRUE(about);
    EXPECT_EQ(GetWindow(about, GW_OWNER), application);
    test::save_screenshot(about, test::screenshot_path("about_form.bmp"));
    test::click_at(about, 308 + 27, 224 + 15);
    ASSERT_TRUE(gone(about));
    test::click_at(main, 504 + 16, 48 + 16);
    HWND help = test::wait_for_top_level(program.id(), L"#32770", L"Помощь");
    ASSERT_TRUE(help);
    test::save_screenshot(help, test::screenshot_path("help_message.bmp"));
    PostMessageW(GetDlgItem(help, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(gone(help));
    test::save_screenshot(main, test::screenshot_path("main_form_saved.bmp"));

    // The exit button ends the program with exit code 0.
    test::click_at(main, 16 + 16, 192 + 16);
    EXPECT_EQ(program.exit_code(), 0);

    // Both places hold the new name and zero bytes; nothing else changed.
    test::Bytes expected = before;
    std::string written = new_name_bytes;
    written.resize(found.Name_Length, '\0');
    expected.replace(std::size_t(found.Name_Offset), written.size(), written);
    expected.replace(std::size_t(found.Copy_Offset), written.size(), written);
    const test::Bytes after = test::read_file(copy);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == expected) << "the file differs elsewhere than at the two names";
}

// The taskbar entry is the application's window: titled with the program's name, owning the
// main window (its icon is checked in the backend's test: Wine answers WM_GETICON for no
// other process's window). Every way of closing ends the program with code 0.
TEST(ProgramTest, TaskbarEntryIsTheApplicationsWindowAndEveryCloseEndsWithCodeZero) {
    if (!test::have_display()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    struct Way {
        const char* what;
        bool to_application;  // else to the main window
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    const Way ways[] = {
        {"the taskbar entry's close", true, WM_SYSCOMMAND, SC_CLOSE, 0},
        {"WM_CLOSE to the application's window", true, WM_CLOSE, 0, 0},
        {"the main window's close command", false, WM_SYSCOMMAND, SC_CLOSE, 0},
        {"Alt+F4 on the main window", false, WM_SYSKEYDOWN, VK_F4, LPARAM(1) << 29},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        Process program(kProgram);
        HWND main = test::wait_for_top_level(program.id(), L"DuduzivForm", kMainCaption);
        ASSERT_TRUE(main);
        HWND application = GetWindow(main, GW_OWNER);
        ASSERT_TRUE(application) << "an unowned main window would have a taskbar button";
        EXPECT_EQ(test::window_text(application), L"Duduziv");
        EXPECT_TRUE(IsWindowVisible(application));
        EXPECT_FALSE(GetWindow(application, GW_OWNER));
        RECT client;
        GetClientRect(application, &client);
        EXPECT_TRUE(IsRectEmpty(&client));
        EXPECT_FALSE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        PostMessageW(way.to_application ? application : main, way.msg, way.wp, way.lp);
        EXPECT_EQ(program.exit_code(), 0);
    }
}

// Chooses the file in the program's open-file dialog, through its choose-file button.
void choose_file(const Process& program, HWND main, const std::string& path) {
    test::click_at(main, 16 + 16, 48 + 16);
    HWND open = test::wait_for_dialog(program.id());
    ASSERT_TRUE(open);
    SetDlgItemTextW(open, 0x47C, utf8_to_wide(path).c_str());
    PostMessageW(GetDlgItem(open, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(gone(open));
}

// A load that fails (the file held open, unshared, by this test) shows the error in the box
// captioned with the title, with the stop icon; the program goes on and loads it afterwards.
TEST(ProgramTest, AnErrorOfTheLoadIsShownCaptionedWithTheTitleAndTheProgramGoesOn) {
    if (!test::have_display()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    const std::string sample = test::sample_path("Kendo0000.ess");
    if (sample.empty()) GTEST_SKIP() << "the real saved games are not there";
    test::TempDir dir;
    const std::string copy = dir.write("Занят.ess", test::read_file(sample));
    HANDLE held = CreateFileW(utf8_to_wide(copy).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Process program(kProgram);
    HWND main = test::wait_for_top_level(program.id(), L"DuduzivForm", kMainCaption);
    ASSERT_TRUE(main);
    choose_file(program, main, copy);
    HWND box = test::wait_for_top_level(program.id(), L"#32770", L"Duduziv");
    ASSERT_TRUE(box);
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    EXPECT_STREQ(text, L"I/O error 32.") << "the sharing violation, with its full stop";
    HWND icon = GetDlgItem(box, 0x0440);
    EXPECT_TRUE(icon && SendMessageW(icon, STM_GETICON, 0, 0)) << "the stop icon";
    EXPECT_FALSE(GetDlgItem(box, IDCANCEL) && IsWindowVisible(GetDlgItem(box, IDCANCEL)));
    test::save_screenshot(box, test::screenshot_path("error_message.bmp"));
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(gone(box));
    CloseHandle(held);

    // Still running: the same file loads now, and the new-name button opens its dialog.
    ASSERT_TRUE(test::wait_until([&] { return IsWindowEnabled(main) != FALSE; }));
    choose_file(program, main, copy);
    test::click_at(main, 16 + 16, 96 + 16);
    HWND query =
        test::wait_for_top_level(program.id(), L"DuduzivForm", L"Введите новое имя персонажа ");
    ASSERT_TRUE(query);
    PostMessageW(FindWindowExW(query, nullptr, L"Button", L"Отмена"), BM_CLICK, 0, 0);
    ASSERT_TRUE(gone(query));
    ASSERT_TRUE(test::wait_until([&] { return IsWindowEnabled(main) != FALSE; }));
    PostMessageW(GetWindow(main, GW_OWNER), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exit_code(), 0);
}

// The pixels of the three state labels' rows (file, name, saved), as the screen shows them.
std::vector<std::uint32_t> label_rows(HWND main) {
    const test::ClientPicture picture = test::screen_client(main);
    std::vector<std::uint32_t> rows;
    const RECT areas[] = {{192, 56, 550, 72}, {192, 104, 550, 120}, {56, 152, 550, 168}};
    for (const RECT& r : areas)
        for (int y = r.top; y < r.bottom && y < picture.height; ++y)
            for (int x = r.left; x < r.right && x < picture.width; ++x)
                rows.push_back(picture.at(x, y));
    return rows;
}

// Waits until the label rows are the expected ones and stay so for a moment.
bool label_rows_become(HWND main, const std::vector<std::uint32_t>& expected) {
    return test::wait_until([&] { return label_rows(main) == expected; }) &&
           (Sleep(300), label_rows(main) == expected);
}

HWND main_window_of(const Process& program) {
    return test::wait_for_top_level(program.id(), L"DuduzivForm", kMainCaption);
}

// Duduziv.exe FILE, as Explorer's "Open with" starts it: the window comes up with the file
// loaded exactly as after the dialog (the same label rows on the screen, the stored name in
// the new-name dialog), with the load's box for a wrong file, and as at a plain start for a
// missing one. The file is named relative to the program's current folder, in Cyrillic.
TEST(ProgramTest, AFileNamedOnTheCommandLineOpensAsIfChosenInTheDialog) {
    if (!test::have_display()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    const std::string sample = test::sample_path("Kendo0000.ess");
    if (sample.empty()) GTEST_SKIP() << "the real saved games are not there";
    test::TempDir dir;
    const std::string copy = dir.write("Копия Кендо.ess", test::read_file(sample));
    dir.write("Не сохранение.ess", "tes3 and more");
    const std::wstring folder = dir.path().wstring();

    std::vector<std::uint32_t> at_start, chosen;
    {
        Process program(kProgram);
        HWND main = main_window_of(program);
        ASSERT_TRUE(main);
        Sleep(300);
        at_start = label_rows(main);
        choose_file(program, main, copy);
        ASSERT_TRUE(test::wait_until([&] { return label_rows(main) != at_start; }));
        Sleep(300);
        chosen = label_rows(main);
        PostMessageW(GetWindow(main, GW_OWNER), WM_CLOSE, 0, 0);
        EXPECT_EQ(program.exit_code(), 0);
    }
    {
        Process program(kProgram, L"Копия Кендо.ess", folder);
        HWND main = main_window_of(program);
        ASSERT_TRUE(main);
        EXPECT_TRUE(label_rows_become(main, chosen)) << "the labels differ from the dialog's";
        test::click_at(main, 16 + 16, 96 + 16);
        HWND query =
            test::wait_for_top_level(program.id(), L"DuduzivForm", L"Введите новое имя персонажа ");
        ASSERT_TRUE(query) << "no name was loaded";
        HWND edit = FindWindowExW(query, nullptr, L"Edit", nullptr);
        EXPECT_TRUE(test::wait_until([&] { return test::window_text(edit) == L"Kendo"; }));
        PostMessageW(FindWindowExW(query, nullptr, L"Button", L"Отмена"), BM_CLICK, 0, 0);
        ASSERT_TRUE(gone(query));
        PostMessageW(GetWindow(main, GW_OWNER), WM_CLOSE, 0, 0);
        EXPECT_EQ(program.exit_code(), 0);
    }
    {
        Process program(kProgram, L"Не сохранение.ess", folder);
        HWND box = test::wait_for_top_level(program.id(), L"#32770", L"Внимание");
        ASSERT_TRUE(box);
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        EXPECT_STREQ(text, L"Файл не является сохранной игрой!");
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(gone(box));
        HWND main = main_window_of(program);
        ASSERT_TRUE(main);
        EXPECT_TRUE(label_rows_become(main, at_start));
        PostMessageW(GetWindow(main, GW_OWNER), WM_CLOSE, 0, 0);
        EXPECT_EQ(program.exit_code(), 0);
    }
    {
        Process program(kProgram, L"Нет такого.ess", folder);
        HWND main = main_window_of(program);
        ASSERT_TRUE(main);
        EXPECT_TRUE(label_rows_become(main, at_start));
        EXPECT_TRUE(IsWindowEnabled(main)) << "a box is up";
        PostMessageW(GetWindow(main, GW_OWNER), WM_CLOSE, 0, 0);
        EXPECT_EQ(program.exit_code(), 0);
    }
}

// Where a line's ink lies: the columns and rows of its pixels that are at least half ink.
struct Ink {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // the last ones
    bool any() const { return left <= right; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The line in Tahoma with characters `height` pixels high, drawn white on black.
Ink tahoma_ink(const std::wstring& text, int height) {
    HFONT font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const int width = 4 * height * int(text.size()), rows = 2 * height;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -rows, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap), old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // Each glyph where the system's measure puts it, as the program draws its texts (left to
    // itself, the system draws Tahoma narrower than it measures it).
    std::vector<INT> ends(text.size()), advances(text.size());
    INT fit = 0;
    SIZE size{};
    GetTextExtentExPointW(dc, text.c_str(), int(text.size()), 0, &fit, ends.data(), &size);
    for (std::size_t i = 0; i < text.size(); ++i) advances[i] = ends[i] - (i ? ends[i - 1] : 0);
    ExtTextOutW(dc, 0, 0, 0, nullptr, text.c_str(), UINT(text.size()), advances.data());
    GdiFlush();
    Ink ink;
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[std::size_t(y) * width + x] & 0xFF) >= 128) ink.add(x, y);
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ink;
}

// The program at the screen's resolution: 96 to the inch in the tests' Wine prefix, 144 and
// 192 in the prefix of program_dpi_wine_test.sh, which sets DUDUZIV_TEST_DPI to what it gave
// Wine. The main window's client area is its layout's at that resolution, and its heading is
// Tahoma drawn at that resolution's size, not the 96-pixel text nor that text stretched.
TEST(ProgramTest, TheMainWindowIsItsLayoutAtTheScreensResolutionWithItsTextDrawnThere) {
    if (!test::have_display()) GTEST_SKIP() << "no display (DISPLAY is not set)";
    // This test sees the windows' pixels as they are: a program that does not take the
    // screen's resolution is shown every window at 96 to the inch.
    SetProcessDPIAware();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (const char* asked = std::getenv("DUDUZIV_TEST_DPI")) {
        ASSERT_EQ(dpi, std::atoi(asked)) << "Wine does not show the resolution it was given";
    }
    auto at_dpi = [dpi](int layout) { return MulDiv(layout, dpi, 96); };

    Process program(kProgram);
    HWND main = test::wait_for_top_level(program.id(), L"DuduzivForm", kMainCaption);
    ASSERT_TRUE(main);
    RECT client;
    GetClientRect(main, &client);
    EXPECT_EQ(client.right, at_dpi(550));
    EXPECT_EQ(client.bottom, at_dpi(299));

    // The heading, yellow on the dark picture, in its band above the top line.
    const std::wstring heading =
        L"Изменение имени персонажа в игре Kelvaran (только для версии от фирмы 1С)";
    const Ink expected = tahoma_ink(heading, at_dpi(13));
    Ink shown;
    EXPECT_TRUE(test::wait_until([&] {
        const test::ClientPicture p = test::screen_client(main);
        shown = Ink{};
        for (int y = at_dpi(8); y < std::min(at_dpi(24), p.height); ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint32_t c = p.at(x, y);
                const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
                if (r >= 128 && g >= 128 && b < 96) shown.add(x, y);
            }
        return shown.any();
    })) << "no heading drawn";
    test::save_screenshot(main,
                          test::screenshot_path("main_form_" + std::to_string(dpi) + "_dpi.bmp"));
    EXPECT_NEAR(shown.width(), expected.width(), 2) << "Tahoma of " << at_dpi(13) << " pixels";
    EXPECT_NEAR(shown.height(), expected.height(), 1);
    EXPECT_NEAR(shown.left, at_dpi(16) + expected.left, 1);

    PostMessageW(GetWindow(main, GW_OWNER), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exit_code(), 0);
}

}  // namespace
}  // namespace duduziv
