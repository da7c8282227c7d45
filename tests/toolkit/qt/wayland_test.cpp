// The program's windows on Wayland, under weston's headless backend (no keyboard, no pointer:
// the compositor never activates a window there), worked from inside with QTest: the whole
// rename that every backend goes through, a tooltip, a dropped save, the new-name dialog, the
// help message and the about window; every window left where the compositor puts it.
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolTip>

#include "../conformance/drawn_controls.h"
#include "../conformance/main_window_scenarios.h"
#include "../conformance/whole_rename.h"
#include "forms/about.h"
#include "forms/main.h"
#include "forms/program_icon.h"
#include "forms/query.h"
#include "qt_test_support.h"
#include "savefile/locate_name.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "weston_session.h"

namespace duduziv::qt {
namespace {

class WaylandTest : public QtWindowTest {
  protected:
    void SetUp() override {
        if (wayland_failure() == WestonSession::kNotInstalled) GTEST_SKIP() << "no weston";
        ASSERT_TRUE(on_wayland()) << (wayland_failure().empty() ? "Qt has no wayland platform"
                                                                : wayland_failure());
        QtWindowTest::SetUp();
    }
};

std::string text_of(const TControl& control) {
    return control.Caption();
}

// The whole rename as on every backend, the windows never activated.
TEST_F(WaylandTest, AWholeRenameThroughTheMainWindowAsTheUserDoesIt) {
    test::rename_through_the_main_window(*test::make_driver());
}

// The list, the scroll bar, the progress bar and the folder dialog as on every backend.
TEST_F(WaylandTest, TheDrawnControlsAndTheFolderDialogAsOnEveryBackend) {
    test::drive_the_drawn_controls(*test::make_driver());
}

// A tooltip, a real save dropped on the window, a Cyrillic name typed at once into the new-name
// dialog and saved, the help message and the about window, every window where the compositor
// puts it.
TEST_F(WaylandTest, TooltipsDialogsAndBoxesWhereTheCompositorPutsThem) {
    test::TempDir folder;
    const std::string sample = test::sample_path("Kendo0000.ess");
    const test::Bytes original =
        sample.empty() ? test::make_save({.name = "Kendo"}) : test::read_file(sample);
    const std::string save = folder.write("Kendo0000.ess", original);
    RenamingState found;
    ASSERT_EQ(Locate_Name(save, found).outcome, LoadOutcome::Name_Found);

    Application.Icon = program_icon();
    auto& main = Application.CreateForm<TMainForm>();
    Application.ShowMainForm();
    QWidget& window = form_widget(main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The program works with the window it showed, activated by the compositor or not; it
    // left the window's place to the compositor.
    EXPECT_EQ(Application.FocusedForm(), &main);
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));

    // A button's tooltip after the pointer has rested on it.
    QTest::mouseMove(window.windowHandle(), QPoint(300, 180));
    QTest::mouseMove(window.windowHandle(), control_rect(main, "SB_Choose_File").center());
    EXPECT_TRUE(QTest::qWaitFor([] {
        return QToolTip::isVisible() && QToolTip::text() == "Выбор файла загрузки для изменения";
    }));
    QTest::mouseMove(window.windowHandle(), QPoint(300, 180));

    // A save dropped on the window loads as after the file dialog.
    EXPECT_TRUE(drop_files(window, {save}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text_of(main.Label_Old_Name) == "Kendo"; }));
    EXPECT_EQ(text_of(main.Label_Filename), "Kendo0000.ess");

    // The new-name dialog, activated as it comes up: its prompt and the stored name are set,
    // and a Cyrillic name typed at once replaces the offered one.
    when_modal([&](QWidget& modal) {
        ASSERT_NE(QueryForm, nullptr);
        EXPECT_EQ(&modal, &form_widget(*QueryForm));
        EXPECT_FALSE(modal.testAttribute(Qt::WA_Moved));
        EXPECT_EQ(text_of(QueryForm->Label_Query),
                  "Введите новое имя персонажа (символов не более 5):");
        auto& edit = static_cast<QLineEdit&>(control_widget(*QueryForm, "Edit_Query"));
        EXPECT_EQ(edit.text(), "Kendo");
        type_text(edit, "Ол");
        click_control(*QueryForm, "Button_Ok");
    });
    click_control(main, "SB_Choose_Name");
    EXPECT_EQ(text_of(main.Label_Old_Name), "Kendo -> Ол");

    // The question, answered Yes with the mouse: the Cyrillic name in both places of the save.
    std::string question;
    when_modal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        question = box->text().toStdString();
        system_click(*box->button(QMessageBox::Yes));
    });
    click_control(main, "SB_Save_Changes");
    EXPECT_EQ(question, "Сохранить новое имя в этом же файле?");
    EXPECT_EQ(text_of(main.Label_Save_Changes), "Сохранить изменения (уже сохранено)");
    test::Bytes expected = original;
    const std::string written("\xCE\xEB\0\0\0", 5);
    expected.replace(std::size_t(found.Name_Offset), written.size(), written);
    expected.replace(std::size_t(found.Copy_Offset), written.size(), written);
    const test::Bytes after = test::read_file(save);
    EXPECT_TRUE(after == expected) << "changed: " << test::differing_offsets(original, after);

    // The help message and the about window come and go; the state stands.
    std::string help_title;
    when_modal([&](QWidget& modal) {
        help_title = modal.windowTitle().toStdString();
        QTest::keyClick(&modal, Qt::Key_Return);
    });
    click_control(main, "SB_Rules");
    EXPECT_EQ(help_title, "Помощь");
    bool about_shown = false;
    when_modal([&](QWidget& modal) {
        ASSERT_NE(AboutForm, nullptr);
        about_shown = &modal == &form_widget(*AboutForm);
        click_control(*AboutForm, "SB_About_Close");
    });
    click_control(main, "SB_Author");
    EXPECT_TRUE(about_shown);
    EXPECT_EQ(Application.FocusedForm(), &main);
    EXPECT_EQ(text_of(main.Label_Old_Name), "Kendo -> Ол");
}

// Started with a file named, the window comes up with it loaded, or with the load's box, though
// the compositor never activates it; files dropped on it, as on every backend.
TEST_F(WaylandTest, AFileNamedAtStartLoadsOrShowsItsBox) {
    test::file_named_at_start(*test::make_driver());
}

TEST_F(WaylandTest, DroppedFilesLoadTheFirstAndNothingWhileAModalWindowIsUp) {
    test::files_dropped_on_the_main_window(*test::make_driver());
}

}  // namespace
}  // namespace duduziv::qt
