// A smoke run on a real X display (Xvfb in ./test): the main window through Application.Run,
// drawn, clicked and closed; skipped when there is no display.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "forms/main.h"
#include "forms/program_icon.h"
#include "qt_test_support.h"
#include "toolkit/application.h"

namespace duduziv::qt {
namespace {

class X11SmokeTest : public QtWindowTest {
  protected:
    void SetUp() override {
        if (!on_x11()) GTEST_SKIP() << "no X display";
        QtWindowTest::SetUp();
    }
};

TEST_F(X11SmokeTest, MainWindowRunsShowsTheHelpAndEndsWithItsExitButton) {
    Application.Icon = program_icon();
    auto& main = Application.CreateForm<TMainForm>();
    bool help_shown = false;
    bool active = false;
    QTimer::singleShot(0, [&] {
        QWidget& window = form_widget(main);
        active = QTest::qWaitForWindowExposed(&window) && wait_active(window);
        save_screenshot(window, "main_form_x11");
        when_modal([&](QWidget& box) {
            help_shown = true;
            QTest::keyClick(&box, Qt::Key_Return);
        });
        system_click(control_widget(main, "SB_Rules"));
        system_click(control_widget(main, "SB_Exit"));
    });
    Application.Run();  // returns once the exit button has closed the main window
    EXPECT_TRUE(active);
    EXPECT_TRUE(help_shown);
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(Application.MainForm(), nullptr);
}

}  // namespace
}  // namespace duduziv::qt
