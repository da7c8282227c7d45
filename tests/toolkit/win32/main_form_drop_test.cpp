// The program's main window on the Win32 backend, under the display, with files dropped on it
// as the shell drops them (a real WM_DROPFILES with an HDROP): the first file loads as if
// chosen in the dialog, a wrong one shows its box, a missing one changes nothing, and a drop
// while the help box or the about window is up is ignored.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/about.h"
#include "forms/main.h"
#include "runtime/utf16.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/win32_backend.h"
#include "window_driver.h"

namespace duduziv {
namespace {

struct Labels {
    std::string file, name;
    bool operator==(const Labels&) const = default;
};

void PrintTo(const Labels& labels, std::ostream* out) {
    *out << "{" << labels.file << " | " << labels.name << "}";
}

const Labels kStart{"(файл не выбран)", "(имени нет)"};

// Starts the main window, runs its loop while the script works it from a second thread, and
// gives the labels once the script has closed the window.
Labels run_main_window(const std::function<void(HWND main)>& script) {
    auto backend = create_backend();
    Application.Initialize(*backend);
    auto& main = Application.CreateForm<TMainForm>();
    Application.ShowMainForm();
    HWND hwnd = static_cast<FormWindow*>(main.Native())->hwnd();
    test::run_with_script([&] { Application.backend().run(); },
                          [&] {
                              script(hwnd);
                              PostMessageW(hwnd, WM_CLOSE, 0, 0);
                          });
    Labels labels{main.Label_Filename.Caption(), main.Label_Old_Name.Caption()};
    Application.Shutdown();
    return labels;
}

// The process's message box with this caption: its text, and it is closed with OK.
std::wstring answer_box(const wchar_t* caption) {
    HWND box = test::wait_for_top_level(GetCurrentProcessId(), L"#32770", caption);
    if (!box) return L"(no box)";
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    test::wait_until([&] { return !IsWindow(box); });
    return text;
}

class MainFormDropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::have_display()) GTEST_SKIP() << "no display (DISPLAY is not set)";
        // A real save where the samples are there, else one of the same name made here.
        const std::string sample = test::sample_path("Kendo0000.ess");
        save = dir.write("Копия.ess", sample.empty() ? test::make_save({.name = "Kendo"})
                                                     : test::read_file(sample));
        other = dir.write("other.ess", test::make_save({.name = "Olga"}));
        wrong = dir.write("wrong.ess", "tes3 and more");
    }
    test::TempDir dir;
    std::string save, other, wrong;
};

TEST_F(MainFormDropTest, TheFirstFileDroppedLoadsAsIfChosenInTheDialog) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        Labels labels;
        const wchar_t* box;  // the text of the box it shows, if any
    };
    const Case cases[] = {
        {"a save, then another", {save, other}, {"Копия.ess", "Kendo"}, nullptr},
        {"not a saved game", {wrong, save}, kStart, L"Файл не является сохранной игрой!"},
        {"no such file", {dir.file("missing.ess"), save}, kStart, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring box;
        const Labels labels = run_main_window([&](HWND main) {
            // Open to the shell's drops (DragAcceptFiles).
            EXPECT_TRUE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
            std::vector<std::wstring> wide;
            for (const std::string& file : c.files) wide.push_back(utf8_to_wide(file));
            test::drop_files(main, wide);
            if (c.box) box = answer_box(L"Внимание");
        });
        EXPECT_EQ(labels, c.labels);
        if (c.box) {
            EXPECT_EQ(box, c.box);
        }
    }
}

TEST_F(MainFormDropTest, ADropWhileTheHelpBoxOrTheAboutWindowIsUpIsIgnored) {
    const std::wstring file = utf8_to_wide(save);
    const Labels during_help = run_main_window([&](HWND main) {
        test::click_at(main, 504 + 16, 48 + 16);  // the help button
        HWND box = test::wait_for_top_level(GetCurrentProcessId(), L"#32770", L"Помощь");
        ASSERT_TRUE(box);
        test::drop_files(main, {file});
        // Posted after the drop to the same thread: the drop has been handled when it closes.
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(test::wait_until([&] { return !IsWindow(box); }));
        EXPECT_TRUE(test::wait_until([&] { return IsWindowEnabled(main) != FALSE; }));
    });
    EXPECT_EQ(during_help, kStart);
    const Labels during_about = run_main_window([&](HWND main) {
        test::click_at(main, 504 + 16, 192 + 16);  // the about button
        HWND about =
            test::wait_for_top_level(GetCurrentProcessId(), L"DuduzivForm", L"О программе");
        ASSERT_TRUE(about);
        test::drop_files(main, {file});
        test::click_at(about, 308 + 27, 224 + 15);  // its close button
        ASSERT_TRUE(test::wait_until([&] { return !IsWindowVisible(about); }));
        EXPECT_TRUE(test::wait_until([&] { return IsWindowEnabled(main) != FALSE; }));
    });
    EXPECT_EQ(during_about, kStart);
    // Once the window takes input again, the same drop loads.
    EXPECT_EQ(run_main_window([&](HWND main) { test::drop_files(main, {file}); }),
              (Labels{"Копия.ess", "Kendo"}));
}

}  // namespace
}  // namespace duduziv
