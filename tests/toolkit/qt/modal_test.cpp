// Modal forms in real windows: the activation rule through real activations, keys that must
// not end a dialog, the close box, and the other windows blocked meanwhile.
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "qt_test_support.h"
#include "sample_forms.h"
#include "toolkit/application.h"

namespace duduziv::qt {
namespace {

class ModalTest : public SampleFormTest {};

void click(const TForm& form, const std::string& name) {
    click_control(form, name);
}

TEST_F(ModalTest, MainFormActivatesOnceThroughModalFormsBoxesDialogsAndSwitching) {
    EXPECT_EQ(main->activations, 1);
    QWidget& main_window = form_widget(*main);
    click(*main, "SB_Glyph");
    ASSERT_EQ(main->clicks, 1);  // clicks do arrive while no modal window is up

    for (int showing = 1; showing <= 2; ++showing) {
        auto& modal = Application.CreateForm<ModalForm>();
        when_modal([&](QWidget& window) {
            EXPECT_EQ(&window, &form_widget(modal));
            EXPECT_EQ(modal.activations, 1);
            // The main window takes no clicks meanwhile.
            click(*main, "SB_Glyph");
            EXPECT_EQ(main->clicks, 1);
            if (showing == 1) save_screenshot(window, "modal_form");
            click(modal, "Button_Cancel");
        });
        EXPECT_EQ(modal.ShowModal(), mrCancel);
        EXPECT_EQ(modal.activations, 1);
        Application.DestroyForm(modal);
        EXPECT_TRUE(wait_active(main_window)) << "after the modal form, showing " << showing;
        EXPECT_EQ(main->activations, 1);
    }

    when_modal([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_EQ(Application.MessageBox("Помощь", "Помощь", MB_OK), IDOK);
    EXPECT_TRUE(wait_active(main_window)) << "after the message box";

    TOpenDialog dialog("Open_File");
    when_modal([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(wait_active(main_window)) << "after the file dialog";

    // Another program's window, then back.
    QWidget other;
    other.setWindowTitle("другая программа");
    other.show();
    other.activateWindow();
    ASSERT_TRUE(wait_active(other));
    EXPECT_EQ(Application.FocusedForm(), main);
    main_window.activateWindow();
    EXPECT_TRUE(wait_active(main_window));
    EXPECT_EQ(main->activations, 1);
}

TEST_F(ModalTest, EnterAndEscapeDoNotEndTheDialogAndTypedTextComesBack) {
    auto& modal = Application.CreateForm<ModalForm>();
    modal.Edit_Name.SetText("Marina");
    bool still_open = false;
    when_modal([&](QWidget& window) {
        auto& edit = static_cast<QLineEdit&>(control_widget(modal, "Edit_Name"));
        EXPECT_EQ(QApplication::focusWidget(), &edit);  // first in tab order, all selected
        type_text(edit, "Вениамин");
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(&edit, key);
            QTest::keyClick(&window, key);
        }
        QTest::qWait(50);
        still_open = window.isVisible() && modal.Modal();
        click(modal, "Button_Ok");
    });
    modal.ShowModal();
    EXPECT_TRUE(still_open);
    EXPECT_EQ(modal.confirmed, "Вениамин");
}

TEST_F(ModalTest, CloseBoxEndsAModalShowingAndTheMainFormEndsTheProgram) {
    auto& modal = Application.CreateForm<ModalForm>();
    when_modal([](QWidget& window) { window.close(); });
    EXPECT_EQ(modal.ShowModal(), mrCancel);
    EXPECT_TRUE(modal.confirmed.empty());  // no handler ran
    EXPECT_FALSE(Application.Terminated());

    form_widget(*main).close();
    EXPECT_TRUE(Application.Terminated());
}

}  // namespace
}  // namespace duduziv::qt
