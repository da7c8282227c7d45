// Message boxes and the open-file dialog in real windows: icons, buttons and answers, the line
// breaks of the help text, Russian button texts, the filter and the remembered path.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "forms/main.h"
#include "qt_test_support.h"
#include "sample_forms.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/qt/file_dialog.h"
#include "toolkit/qt/message_box.h"

namespace duduziv::qt {
namespace {

TEST(MessageLinesTest, HelpTextStandsOneItemALineWithABlankLineAfterTheHeading) {
    const QStringList lines = message_lines(std::string(kHelpText)).split('\n');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], "Рекомендуется внимательно запомнить следующее:");
    EXPECT_EQ(lines[1], "");
    const char* numbers = "1234567890";
    for (int rule = 0; rule < 10; ++rule)
        EXPECT_TRUE(lines[2 + rule].startsWith(QString(numbers[rule]) + ". "))
            << lines[2 + rule].toStdString();
    EXPECT_TRUE(lines[12].startsWith("\t\t\t\t\t\t\t\t"));
    EXPECT_TRUE(lines[12].endsWith("."));
}

class DialogsTest : public SampleFormTest {};

enum class Act { CloseBox, ClickYes, ClickNo, ClickOk };

void act_on(QMessageBox& box, Act act) {
    switch (act) {
        case Act::CloseBox:
            box.close();
            break;
        case Act::ClickYes:
            system_click(*box.button(QMessageBox::Yes));
            break;
        case Act::ClickNo:
            system_click(*box.button(QMessageBox::No));
            break;
        case Act::ClickOk:
            system_click(*box.button(QMessageBox::Ok));
            break;
    }
}

TEST_F(DialogsTest, MessageBoxIconsButtonsAndAnswers) {
    struct Case {
        unsigned flags;
        Act act;
        int answer;
    };
    // The keys, the icon and the close box are the conformance suite's; here the clicks.
    const Case cases[] = {
        {MB_OK, Act::ClickOk, IDOK},
        {MB_OK | MB_ICONSTOP, Act::CloseBox, IDOK},
        {MB_YESNO, Act::ClickYes, IDYES},
        {MB_YESNO, Act::ClickNo, IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", act " << int(c.act));
        when_modal([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->parentWidget(), &form_widget(*main));
            EXPECT_EQ(box->windowTitle(), "Запись нового имени");
            EXPECT_EQ(box->icon(),
                      c.flags & MB_ICONSTOP ? QMessageBox::Critical : QMessageBox::NoIcon);
            const bool question = (c.flags & kButtonsMask) == MB_YESNO;
            EXPECT_EQ(box->buttons().size(), question ? 2 : 1);
            if (question) {
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            }
            for (QAbstractButton* button : box->buttons()) EXPECT_TRUE(button->icon().isNull());
            act_on(*box, c.act);
        });
        EXPECT_EQ(Application.MessageBox("Сохранить новое имя в этом же файле?",
                                         "Запись нового имени", c.flags),
                  c.answer);
        EXPECT_TRUE(wait_active(form_widget(*main)));
    }
    EXPECT_EQ(main->activations, 1);
}

TEST_F(DialogsTest, HelpTextInTheBoxAndRussianButtonTexts) {
    ASSERT_TRUE(test_backend().use_language(QLocale(QLocale::Russian, QLocale::Russia)));
    QString shown, ok_text, yes_text, no_text;
    bool wrapped = true;
    when_modal([&](QWidget& modal) {
        auto& box = static_cast<QMessageBox&>(modal);
        shown = box.text();
        // Every line fits the label's width: none is wrapped.
        auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics(label->font());
        wrapped = false;
        for (const QString& line : shown.split('\n'))
            wrapped = wrapped || metrics.horizontalAdvance(line) > label->contentsRect().width();
        ok_text = box.button(QMessageBox::Ok)->text();
        save_screenshot(box, "help_message");
        QTest::keyClick(&box, Qt::Key_Return);
    });
    Application.MessageBox(std::string(kHelpText), "Помощь", MB_OK);
    when_modal([&](QWidget& modal) {
        auto& box = static_cast<QMessageBox&>(modal);
        yes_text = box.button(QMessageBox::Yes)->text();
        no_text = box.button(QMessageBox::No)->text();
        save_screenshot(box, "question_message");
        QTest::keyClick(&box, Qt::Key_Return);
    });
    Application.MessageBox("Сохранить новое имя в этом же файле?", "Запись нового имени", MB_YESNO);
    test_backend().use_language(QLocale::c());

    // The same lines, the signature's tabs drawn as room in front of it.
    const QStringList lines = shown.split('\n');
    const QStringList given = message_lines(std::string(kHelpText)).split('\n');
    ASSERT_EQ(lines.size(), given.size());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], given[i]);
    EXPECT_TRUE(lines.last().startsWith("        "));
    EXPECT_EQ(lines.last().trimmed(), given.last().trimmed());
    EXPECT_FALSE(wrapped);
    EXPECT_EQ(ok_text.remove('&'), "OK");  // Qt writes it in Latin letters in Russian too
    EXPECT_EQ(yes_text.remove('&'), "Да");
    EXPECT_EQ(no_text.remove('&'), "Нет");
}

TEST(NameFiltersTest, PairsBecomeQtFilters) {
    EXPECT_EQ(name_filters("Файлы сохранненых игр *.ess|*.ess"),
              QStringList{"Файлы сохранненых игр *.ess (*.ess)"});
    EXPECT_EQ(name_filters("Pictures|*.jpg;*.bmp|All|*"),
              (QStringList{"Pictures (*.jpg *.bmp)", "All (*)"}));
    EXPECT_TRUE(name_filters("").isEmpty());
}

TEST_F(DialogsTest, OpenFileDialogFilterRememberedPathAndFilesThatDoNotExist) {
    test::TempDir folder;
    const QString dir = QString::fromStdString(folder.path().string());
    for (const char* name : {"first.ess", "second.ess", "notes.txt"}) folder.write(name, "TES3");
    TOpenDialog dialog("Open_File");
    dialog.Filter = "Файлы сохранненых игр *.ess|*.ess";

    // First showing: nothing offered; the list shows the description as given.
    when_modal([&](QWidget& modal) {
        auto* box = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(box, nullptr);
        auto* types = box->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->count(), 1);
        EXPECT_EQ(types->itemText(0), "Файлы сохранненых игр *.ess");
        auto* name = box->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "");
        EXPECT_TRUE(box->isSizeGripEnabled());
        EXPECT_FALSE(box->windowTitle().isEmpty());  // Qt's own title
        box->setDirectory(dir);
        // Only the saved games are listed (the folder is read in the background).
        auto* list = box->findChild<QListView*>("listView");
        ASSERT_NE(list, nullptr);
        auto listed = [list] {
            QStringList names;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                names << list->model()->index(row, 0, list->rootIndex()).data().toString();
            names.sort();
            return names;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return listed() == QStringList{"first.ess", "second.ess"};
        })) << listed().join(", ").toStdString();
        name->setFocus();
        name->setText("");
        type_text(*name, "новая.ess");
        save_screenshot(*box, "open_file_dialog");
        QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_TRUE(dialog.Execute());  // the typed file need not exist
    EXPECT_EQ(QString::fromStdString(dialog.FileName), dir + "/новая.ess");
    EXPECT_TRUE(wait_active(form_widget(*main)));

    // Second showing: the path last chosen is offered; cancelling keeps it.
    when_modal([&](QWidget& modal) {
        auto& box = static_cast<QFileDialog&>(modal);
        EXPECT_EQ(box.directory().absolutePath(), dir);
        EXPECT_EQ(box.findChild<QLineEdit*>("fileNameEdit")->text(), "новая.ess");
        auto* buttons = box.findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Open) ? 1 : 0, 1);
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(QString::fromStdString(dialog.FileName), dir + "/новая.ess");
    EXPECT_EQ(main->activations, 1);
}

}  // namespace
}  // namespace duduziv::qt
