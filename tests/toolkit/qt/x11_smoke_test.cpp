// A smoke run on a real X display (an Xvfb of the test's own): the main window through
// Application.Run, drawn, clicked and closed, and placed by its outer size under whatever
// window manager runs, and the drawn controls' conformance cases; skipped when there is no
// display.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "../conformance/drawn_controls.h"
#include "../conformance/driver.h"
#include "forms/about.h"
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
        click_control(main, "SB_Rules");
        click_control(main, "SB_Exit");
    });
    Application.Run();  // returns once the exit button has closed the main window
    EXPECT_TRUE(active);
    EXPECT_TRUE(help_shown);
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(Application.MainForm(), nullptr);
}

// Where the frame's top-left corner belongs: the outer size centred on the area of all screens,
// each half rounded toward zero and never negative.
QPoint desktop_centre_for(const QSize& outer) {
    const QSize desktop = QGuiApplication::primaryScreen()->virtualGeometry().size();
    return {std::max(0, (desktop.width() - outer.width()) / 2),
            std::max(0, (desktop.height() - outer.height()) / 2)};
}

TEST_F(X11SmokeTest, MainWindowIsCentredByItsFrameOnceAndThenStaysWhereItIsMoved) {
    auto& main = Application.CreateForm<TMainForm>();
    Application.ShowMainForm();
    QWidget& window = form_widget(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(wait_active(window));
    // A window manager's frame arrives a little after the window is shown; the window is then
    // moved once, so that the frame stands in the middle.
    const auto centred = [&] {
        return window.frameGeometry().topLeft() ==
               desktop_centre_for(window.frameGeometry().size());
    };
    (void)QTest::qWaitFor(centred, 3000);
    const QMargins frame = window.windowHandle()->frameMargins();
    RecordProperty("frame", QString("%1 %2 %3 %4")
                                .arg(frame.left())
                                .arg(frame.top())
                                .arg(frame.right())
                                .arg(frame.bottom())
                                .toStdString());
    EXPECT_EQ(window.frameGeometry().topLeft(), desktop_centre_for(window.frameGeometry().size()))
        << "frame margins " << frame.left() << " " << frame.top() << " " << frame.right() << " "
        << frame.bottom();
    EXPECT_EQ(window.size(), QSize(550, 299));  // the frame is round the client area

    // The about window, also centred on the desktop, by its own frame.
    QPoint about_at, about_wanted;
    when_modal([&](QWidget& modal) {
        (void)QTest::qWaitFor([&] {
            return modal.frameGeometry().topLeft() ==
                   desktop_centre_for(modal.frameGeometry().size());
        });
        about_at = modal.frameGeometry().topLeft();
        about_wanted = desktop_centre_for(modal.frameGeometry().size());
        click_control(*AboutForm, "SB_About_Close");
    });
    click_control(main, "SB_Author");
    EXPECT_EQ(about_at, about_wanted);
    ASSERT_TRUE(wait_active(window));

    // Moved by the user, the window stays there through later activations.
    window.move(40, 30);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == QPoint(40, 30); }));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(wait_active(other));
    window.activateWindow();
    ASSERT_TRUE(wait_active(window));
    QTest::qWait(100);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(40, 30));
}

// The list, the scroll bar, the progress bar and the folder dialog as on every backend, on
// the X display.
TEST_F(X11SmokeTest, TheDrawnControlsAndTheFolderDialogAsOnEveryBackend) {
    test::drive_the_drawn_controls(*test::make_driver());
}

}  // namespace
}  // namespace duduziv::qt
