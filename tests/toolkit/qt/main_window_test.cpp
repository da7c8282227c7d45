// The program's own windows on the Qt backend: the three windows' layouts, fonts and colours as
// drawn, the main window's tooltips, and a load, the new-name dialog, the help message and the
// about window worked with real input.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolTip>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "forms/about.h"
#include "forms/layout_tables.h"
#include "forms/main.h"
#include "forms/program_icon.h"
#include "forms/query.h"
#include "qt_test_support.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "texts/window_texts.h"
#include "toolkit/application.h"
#include "toolkit/qt/colors.h"
#include "toolkit/qt/fonts.h"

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

// One control of a window as its layout table gives it. A text control sized to its text
// keeps the height of its font's line, and its width is that of the same text in the layout's
// own font; Wine's Tahoma measures a little narrower than the system's on long lines, so the
// width is held to a twentieth. The texts of our own (the names, the author) set no width.
struct Placed {
    const char* name;
    QRect bounds;
    const char* family = nullptr;  // for the controls that show text
    int pixels = 0;
    std::optional<QColor> ink = std::nullopt;  // the colour of the text as drawn
    enum Size { Exact, TextWidth, OwnText } size = Exact;
};

// The colours of the window's pixels within the rectangle.
std::set<QRgb> colours_in(const QImage& picture, const QRect& r) {
    std::set<QRgb> colours;
    for (int y = r.top(); y <= r.bottom() && y < picture.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours;
}

bool tahoma_installed() {
    return QFile::exists("/usr/share/wine/fonts/tahoma.ttf") ||
           QFontInfo(QFont("Tahoma")).family() == "Tahoma";
}

void expect_placed(const TForm& form, QSize client, const std::vector<Placed>& table) {
    SCOPED_TRACE(form.Name());
    EXPECT_EQ(form_widget(form).size(), client);
    ASSERT_EQ(form.Controls().size(), table.size());
    const bool tahoma =
        QFontInfo(to_qfont(form.FindControl(table.front().name)->Font)).family() == "Tahoma";
    EXPECT_EQ(tahoma, tahoma_installed());
    const QImage picture = grab(form_widget(form));
    for (const Placed& p : table) {
        SCOPED_TRACE(p.name);
        const TControl& control = *form.FindControl(p.name);
        const QRect at = control_rect(form, p.name);
        EXPECT_EQ(at.topLeft(), p.bounds.topLeft());
        if (p.size == Placed::Exact || tahoma) {
            EXPECT_EQ(at.height(), p.bounds.height());
        }
        if (p.size == Placed::Exact) {
            EXPECT_EQ(at.width(), p.bounds.width());
        } else if (p.size == Placed::TextWidth && tahoma) {
            EXPECT_LE(std::abs(at.width() - p.bounds.width()), p.bounds.width() / 20)
                << at.width() << " for " << p.bounds.width();
        }
        if (p.family) {
            // What the window draws the text in, or the native child shows it in.
            const QFontInfo font(control.Drawn() ? to_qfont(control.Font)
                                                 : control_widget(form, p.name).font());
            EXPECT_EQ(font.pixelSize(), p.pixels);
            if (tahoma) {
                EXPECT_EQ(font.family().toStdString(), p.family);
            }
        }
        if (p.ink) {
            EXPECT_TRUE(colours_in(picture, at).count(p.ink->rgb()))
                << "no pixel in the text's colour";
        }
    }
}

// The rows of a window's layout table as the window shows them: in their places, the texts in
// their font and colour, those that size themselves as wide as their text.
std::vector<Placed> placed_from(const TForm& form, const test::Layout& layout) {
    using enum ControlKind;
    std::vector<Placed> placed;
    for (const test::LayoutRow& row : layout.rows) {
        Placed p{row.name, QRect(row.left, row.top, row.width, row.height)};
        const TControl& control = *form.FindControl(row.name);
        if (row.font) {
            p.family = "Tahoma";
            p.pixels = row.font->Height;
        }
        const bool text = row.kind == Label || row.kind == StaticText;
        if (row.font && control.Drawn() && (text || *row.text != '\0'))
            p.ink = to_qcolor(row.font->Color);
        const bool sized =
            row.kind == Label
                ? static_cast<const LabelKind&>(control).AutoSize
                : row.kind == StaticText && static_cast<const StaticTextKind&>(control).AutoSize;
        if (sized) p.size = row.own_text ? Placed::OwnText : Placed::TextWidth;
        placed.push_back(p);
    }
    return placed;
}

TEST_F(MainWindowTest, EveryControlInItsPlaceFontAndColourOverTheBackground) {
    QWidget& window = form_widget(*main);
    save_screenshot(window, "main_form");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    expect_placed(*main, {550, 299}, placed_from(*main, test::main_window_layout()));

    const QImage image = grab(window);
    // The background picture from the window's top-left corner, pixel for pixel, wherever no
    // other control stands over it.
    const Bitmap& picture = main->Back_Image.Picture;
    ASSERT_EQ(picture.width, 551);
    for (QPoint p : {QPoint(0, 0), QPoint(15, 7), QPoint(5, 150), QPoint(300, 180), QPoint(549, 0),
                     QPoint(549, 298), QPoint(0, 298), QPoint(520, 120)}) {
        const std::uint8_t* want = picture.pixel(p.x(), p.y());
        EXPECT_EQ(QColor(image.pixel(p)), QColor(want[0], want[1], want[2]))
            << p.x() << "," << p.y();
    }
    // The bevel lines at window rows 30-31 and 240-241, across their full width, and nothing
    // of them in the rows next to them.
    const QRgb shadow = QApplication::palette().color(QPalette::Dark).rgb();
    const QRgb light = QApplication::palette().color(QPalette::Light).rgb();
    for (int x : {16, 17, 200, 534, 535}) {
        EXPECT_EQ(image.pixel(x, 30), shadow) << x;
        EXPECT_EQ(image.pixel(x, 31), light) << x;
        EXPECT_EQ(image.pixel(x, 240), shadow) << x;
        EXPECT_EQ(image.pixel(x, 241), light) << x;
        for (int y : {29, 32, 242}) {
            const std::uint8_t* want = picture.pixel(x, y);
            EXPECT_EQ(QColor(image.pixel(x, y)), QColor(want[0], want[1], want[2]))
                << x << "," << y;
        }
    }
    for (int y : {30, 31, 240, 241}) {
        const std::uint8_t* want = picture.pixel(15, y);
        EXPECT_EQ(QColor(image.pixel(15, y)), QColor(want[0], want[1], want[2])) << "x 15 y " << y;
        want = picture.pixel(536, y);
        EXPECT_EQ(QColor(image.pixel(536, y)), QColor(want[0], want[1], want[2]))
            << "x 536 y " << y;
    }
}

TEST_F(MainWindowTest, DialogAndAboutWindowInTheirPlacesFontsAndColours) {
    // The dialog as it opens with nothing loaded: its prompt ends in 0.
    Renaming.Old_Name.clear();
    Renaming.Name_Length = 0;
    auto& query = Application.CreateForm<TQueryForm>();
    query.Show();
    ASSERT_TRUE(wait_active(form_widget(query)));
    EXPECT_EQ(query.Label_Query.Caption(), "Введите новое имя персонажа (символов не более 0):");
    expect_placed(query, {345, 120}, placed_from(query, test::new_name_dialog_layout()));
    // The prompt as created, before the dialog set its own: the width of the layout's text.
    query.Label_Query.SetCaption("Введите новое имя персонажа");
    if (tahoma_installed()) {
        EXPECT_LE(std::abs(query.Label_Query.Width - 157), 157 / 20);
    }
    EXPECT_EQ(QColor(grab(form_widget(query)).pixel(300, 10)),
              QApplication::palette().color(QPalette::Button).rgb());
    save_screenshot(form_widget(query), "query_form_layout");
    Application.DestroyForm(query);

    auto& about = Application.CreateForm<TAboutForm>();
    about.Show();
    ASSERT_TRUE(wait_active(form_widget(about)));
    save_screenshot(form_widget(about), "about_form_layout");
    expect_placed(about, {372, 263}, placed_from(about, test::about_window_layout()));
    // The picture from the control's corner; its last column is cut off; black round it.
    const QImage image = grab(form_widget(about));
    const Bitmap& hero = about.HeroImage.Picture;
    for (QPoint p : {QPoint(0, 0), QPoint(54, 125), QPoint(106, 249), QPoint(106, 0)}) {
        const std::uint8_t* want = hero.pixel(p.x(), p.y());
        EXPECT_EQ(QColor(image.pixel(p + QPoint(8, 8))), QColor(want[0], want[1], want[2]))
            << p.x() << "," << p.y();
    }
    for (QPoint p : {QPoint(115, 100), QPoint(3, 3), QPoint(370, 5), QPoint(200, 260)})
        EXPECT_EQ(QColor(image.pixel(p)), QColor(Qt::black)) << p.x() << "," << p.y();
}

TEST_F(MainWindowTest, TooltipsOnTheSixButtonsAndNowhereElse) {
    QWidget& window = form_widget(*main);
    struct Tip {
        const char* button;
        const char* text;
    };
    const Tip tips[] = {
        {"SB_Choose_File", "Выбор файла загрузки для изменения"},
        {"SB_Rules", "Помощь"},
        {"SB_Choose_Name", "Ввод нового имени персонажа"},
        {"SB_Save_Changes", "Сохранение - перезапись файла загрузки"},
        {"SB_Exit", "Выход: без запросов и без сохранения"},
        {"SB_Author", "О программе"},
    };
    // Over the window's clear background first; then the first button after the wake-up, and
    // the others at once as the pointer goes straight from one to the next.
    QTest::mouseMove(window.windowHandle(), QPoint(300, 180));
    for (const Tip& tip : tips) {
        SCOPED_TRACE(tip.button);
        QTest::mouseMove(window.windowHandle(), control_rect(*main, tip.button).center());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return QToolTip::isVisible() && QToolTip::text() == QString::fromUtf8(tip.text);
        }));
    }
    // Every other control: going straight onto it from a shown tooltip, as a button's tooltip
    // would show at once, brings no tooltip of its own (the button's one fades out).
    const QString exit_tip = QString::fromUtf8(tips[4].text);
    const QPoint exit = control_rect(*main, "SB_Exit").center();
    std::set<std::string> buttons;
    for (const Tip& tip : tips) buttons.insert(tip.button);
    for (const TControl* control : main->Controls()) {
        if (buttons.count(control->Name())) continue;
        SCOPED_TRACE(control->Name());
        QTest::mouseMove(window.windowHandle(), exit);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == exit_tip; }));
        // A point of the control that no later control covers.
        QPoint at = control_rect(*main, control->Name()).center();
        if (control->Name() == "Back_Image") at = {300, 180};
        if (control->Name() == "Bevel_Up") at = {520, 30};
        if (control->Name() == "Bevel_Down") at = {530, 244};
        QTest::mouseMove(window.windowHandle(), at);
        QCoreApplication::processEvents();
        EXPECT_TRUE(!QToolTip::isVisible() || QToolTip::text() == exit_tip)
            << QToolTip::text().toStdString();
    }
    // Nor after resting there past the wake-up.
    for (QPoint at : {QPoint(300, 180), control_rect(*main, "Label_Old_Name").center()}) {
        QTest::mouseMove(window.windowHandle(), at);
        QTest::qWait(1000);
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    }
}

TEST_F(MainWindowTest, TheDialogIgnoresEnterAndEscapeAndTakesAnUnwritableLetterAsAQuestionMark) {
    test::TempDir folder;
    const std::string save = folder.write("Marina.ess", test::make_save({.name = "Marina"}));
    when_modal([&](QWidget& modal) {
        auto* name = modal.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(save));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click_control(*main, "SB_Choose_File");
    ASSERT_EQ(label_text("Label_Old_Name"), "Marina");
    ASSERT_TRUE(wait_active(form_widget(*main)));

    bool still_open = false;
    when_modal([&](QWidget& modal) {
        auto& edit = static_cast<QLineEdit&>(control_widget(*QueryForm, "Edit_Query"));
        EXPECT_EQ(edit.text(), "Marina");
        // Enter and Escape, in the box and on the window, with the box's text as it is and
        // with a new one: the dialog stays, and nothing is taken.
        for (const char* text : {"", "Ωлга"}) {
            if (*text) {
                edit.selectAll();
                type_text(edit, QString::fromUtf8(text));
            }
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(&edit, key);
                QTest::keyClick(&modal, key);
            }
        }
        QTest::qWait(50);
        still_open = modal.isVisible() && QueryForm && QueryForm->Modal();
        EXPECT_TRUE(Renaming.New_Name.str().empty());
        EXPECT_EQ(edit.text(), "Ωлга");
        click_control(*QueryForm, "Button_Ok");
    });
    click_control(*main, "SB_Choose_Name");
    EXPECT_TRUE(still_open);
    // Omega has no Windows-1251 byte: it is stored as '?', the Cyrillic letters as theirs.
    EXPECT_EQ(Renaming.New_Name.str(), "?\xEB\xE3\xE0");
    EXPECT_EQ(label_text("Label_Old_Name"), "Marina -> ?лга");
}

// The help box and the about window with real input (the whole rename is the conformance
// suite's, on every backend).
TEST_F(MainWindowTest, HelpAndAboutWithRealInput) {
    when_modal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Помощь");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        QTest::keyClick(box, Qt::Key_Return);
    });
    click_control(*main, "SB_Rules");
    EXPECT_TRUE(wait_active(form_widget(*main)));

    when_modal([&](QWidget& modal) {
        ASSERT_NE(AboutForm, nullptr);
        EXPECT_EQ(&modal, &form_widget(*AboutForm));
        save_screenshot(modal, "about_form");
        click_control(*AboutForm, "SB_About_Close");
    });
    click_control(*main, "SB_Author");
    EXPECT_EQ(AboutForm, nullptr);
    EXPECT_TRUE(wait_active(form_widget(*main)));

    EXPECT_EQ(main->FindControl("Label_Old_Name")->Caption(), "(имени нет)");
}

}  // namespace
}  // namespace duduziv::qt
