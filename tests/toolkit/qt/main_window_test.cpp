// The program's own windows on the Qt backend: the main window's layout as drawn, and a load,
// the new-name dialog, the help message and the about window worked with real input.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <filesystem>

#include "forms/about.h"
#include "forms/main.h"
#include "forms/program_icon.h"
#include "forms/query.h"
#include "qt_test_support.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/qt/speed_button.h"

namespace duduziv::qt {
namespace {

class MainWindowTest : public QtWindowTest {
  protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        Application.Icon = program_icon();
        main = &Application.CreateForm<TMainForm>();
        Application.ShowMainForm();
        ASSERT_TRUE(wait_active(form_widget(*main)));
    }
    QString label_text(const char* name) {
        return QString::fromStdString(main->FindControl(name)->Caption());
    }
    TMainForm* main = nullptr;
};

TEST_F(MainWindowTest, LayoutAsDrawn) {
    QWidget& window = form_widget(*main);
    save_screenshot(window, "main_form");
    EXPECT_EQ(window.size(), QSize(550, 299));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    struct Button {
        const char* name;
        QPoint at;
    };
    for (const Button& b :
         {Button{"SB_Choose_File", {16, 48}}, Button{"SB_Rules", {504, 48}},
          Button{"SB_Choose_Name", {16, 96}}, Button{"SB_Save_Changes", {16, 144}},
          Button{"SB_Exit", {16, 192}}, Button{"SB_Author", {504, 192}}})
        EXPECT_EQ(control_widget(*main, b.name).geometry(), QRect(b.at, QSize(33, 33))) << b.name;
    if (QFontInfo(control_widget(*main, "Label_Enter").font()).family() == "Tahoma") {
        // Tahoma's lines are as high as the layout's labels.
        EXPECT_EQ(control_widget(*main, "Label_Enter").height(), 16);
        EXPECT_EQ(control_widget(*main, "Label_Note").height(), 14);
    }
    // The bevel lines at window rows 30-31 and 240-241.
    const QImage image = grab(window);
    const QRgb shadow = QApplication::palette().color(QPalette::Dark).rgb();
    const QRgb light = QApplication::palette().color(QPalette::Light).rgb();
    for (int x : {16, 200, 535}) {
        EXPECT_EQ(image.pixel(x, 30), shadow);
        EXPECT_EQ(image.pixel(x, 31), light);
        EXPECT_EQ(image.pixel(x, 240), shadow);
        EXPECT_EQ(image.pixel(x, 241), light);
    }
}

TEST_F(MainWindowTest, WholeRenameHelpAndAboutWithRealInput) {
    const std::string sample = test::sample_path("Kendo0000.ess");
    if (sample.empty()) GTEST_SKIP() << "the real saved games are not beside the project";
    test::TempDir folder;
    const std::string save = folder.write("Kendo0000.ess", test::read_file(sample));
    const test::Bytes original = test::read_file(save);

    when_modal([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        name->setText(QString::fromStdString(save));
        QTest::keyClick(name, Qt::Key_Return);
    });
    system_click(control_widget(*main, "SB_Choose_File"));
    EXPECT_EQ(label_text("Label_Filename"), "Kendo0000.ess");
    EXPECT_FALSE(label_text("Label_Old_Name").isEmpty());
    EXPECT_NE(label_text("Label_Old_Name"), "(имени нет)");
    EXPECT_TRUE(wait_active(form_widget(*main)));

    // The new-name dialog: typed with the keyboard, confirmed with the mouse.
    when_modal([&](QWidget& modal) {
        ASSERT_NE(QueryForm, nullptr);
        EXPECT_EQ(&modal, &form_widget(*QueryForm));
        auto& edit = static_cast<QLineEdit&>(control_widget(*QueryForm, "Edit_Query"));
        EXPECT_EQ(QApplication::focusWidget(), &edit);
        save_screenshot(modal, "query_form");
        edit.selectAll();
        type_text(edit, "Ol");
        QTest::keyClick(&edit, Qt::Key_Return);  // does not end the dialog
        system_click(control_widget(*QueryForm, "Button_Ok"));
    });
    system_click(control_widget(*main, "SB_Choose_Name"));
    EXPECT_TRUE(label_text("Label_Old_Name").endsWith(" -> Ol"))
        << label_text("Label_Old_Name").toStdString();
    EXPECT_TRUE(wait_active(form_widget(*main)));

    // The save, answered Yes: "Ol" and zero bytes over "Kendo" at both places, nothing else.
    when_modal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Запись нового имени");
        system_click(*box->button(QMessageBox::Yes));
    });
    system_click(control_widget(*main, "SB_Save_Changes"));
    EXPECT_EQ(label_text("Label_Save_Changes"), "Сохранить изменения (уже сохранено)");
    test::Bytes expected = original;
    expected.replace(0x219, 5, std::string("Ol\0\0\0", 5));
    expected.replace(0x131d0, 5, std::string("Ol\0\0\0", 5));
    const test::Bytes after = test::read_file(save);
    EXPECT_TRUE(after == expected) << "changed: " << test::differing_offsets(original, after);
    EXPECT_TRUE(wait_active(form_widget(*main)));

    when_modal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Помощь");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        QTest::keyClick(box, Qt::Key_Return);
    });
    system_click(control_widget(*main, "SB_Rules"));
    EXPECT_TRUE(wait_active(form_widget(*main)));

    when_modal([&](QWidget& modal) {
        ASSERT_NE(AboutForm, nullptr);
        EXPECT_EQ(&modal, &form_widget(*AboutForm));
        save_screenshot(modal, "about_form");
        system_click(control_widget(*AboutForm, "SB_About_Close"));
    });
    system_click(control_widget(*main, "SB_Author"));
    EXPECT_EQ(AboutForm, nullptr);
    EXPECT_TRUE(wait_active(form_widget(*main)));

    // Nothing of this came back as a first activation: the loaded name and the new one stand.
    EXPECT_TRUE(label_text("Label_Old_Name").endsWith(" -> Ol"));
}

}  // namespace
}  // namespace duduziv::qt
