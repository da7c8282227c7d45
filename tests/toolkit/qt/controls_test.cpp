// The controls of a real window: where they stand, how they are drawn, the flat button's
// frames and clicks, and the tooltips.
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "qt_test_support.h"
#include "sample_forms.h"
#include "toolkit/application.h"
#include "toolkit/qt/control_widgets.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/speed_button.h"

namespace duduziv::qt {
namespace {

class ControlsTest : public QtWindowTest {
  protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        form = &Application.CreateForm<SampleForm>();
        form->Show();
        ASSERT_TRUE(wait_active(form_widget(*form)));
    }
    QWidget& widget(const std::string& name) { return control_widget(*form, name); }
    QColor pixel(const std::string& name, int x, int y) {
        return QColor(grab(widget(name)).pixel(x, y));
    }
    SampleForm* form = nullptr;
};

// At the 8 bits a channel that the drawing has.
QColor palette_color(QPalette::ColorRole role) {
    return QColor(QApplication::palette().color(role).rgb());
}

// Pixels of the image in the colour, counted.
int count_of(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += QColor(image.pixel(x, y)) == color;
    return n;
}

TEST_F(ControlsTest, EveryControlStandsAtItsBoundsAndTextsTakeTheirTextsSize) {
    save_screenshot(form_widget(*form), "sample_form");
    EXPECT_EQ(form_widget(*form).size(), QSize(400, 240));
    for (TControl* control : form->Controls()) {
        SCOPED_TRACE(control->Name());
        EXPECT_EQ(widget(control->Name()).geometry(),
                  QRect(control->Left, control->Top, control->Width, control->Height));
    }
    struct Case {
        const char* name;
        int extra;  // static texts keep two pixels round their text
    };
    for (const Case& c : {Case{"Label_Tall", 0}, Case{"Label_Small", 0}, Case{"Label_Long", 0},
                          Case{"Static_Auto", 4}}) {
        SCOPED_TRACE(c.name);
        const TControl& control = *form->FindControl(c.name);
        const QFont font = widget(c.name).font();
        EXPECT_EQ(control.Width,
                  QFontMetrics(font).horizontalAdvance(QString::fromStdString(control.Caption())) +
                      c.extra);
        EXPECT_EQ(control.Height, line_metrics(font).height() + c.extra);
    }
    EXPECT_EQ(form->Static_Centred.Width, 120);  // not auto-sized
    EXPECT_EQ(form->Label_Small.Caption(), "Примечание");
    // A label past the window's edge keeps its width: the window cuts it.
    EXPECT_GT(form->Label_Long.Left + form->Label_Long.Width, 400);
    EXPECT_EQ(form_widget(*form).size(), QSize(400, 240));

    // A new text resizes the label.
    const int before = form->Label_Tall.Width;
    form->Label_Tall.SetCaption("Ё");
    EXPECT_LT(form->Label_Tall.Width, before);
    EXPECT_EQ(widget("Label_Tall").width(), form->Label_Tall.Width);
}

TEST_F(ControlsTest, TahomaIsUsedAndTallLettersAreNotCut) {
    if (QFile::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        EXPECT_EQ(QFontInfo(widget("Label_Tall").font()).family(), "Tahoma");
    }
    EXPECT_EQ(widget("Label_Tall").font().pixelSize(), 13);
    if (QFontInfo(widget("Label_Tall").font()).family() == "Tahoma") {
        // Tahoma's lines are as high as the layouts have them: 16, 14 and 13 pixels.
        struct Case {
            int pixels, line;
        };
        for (const Case& c : {Case{13, 16}, Case{12, 14}, Case{11, 13}})
            EXPECT_EQ(line_metrics(to_qfont(TFont{"Tahoma", c.pixels, clBlack})).height(), c.line)
                << c.pixels;
    }
    EXPECT_EQ(QFontInfo(widget("Edit_Text").font()).pixelSize(), 11);

    // The label's own drawing holds as much of the text's ink as the same text drawn with room
    // to spare: nothing of Ё or Й is cut off at the top or bottom.
    const QWidget& label = widget("Label_Tall");
    const QString text = QString::fromStdString(form->Label_Tall.Caption());
    QImage roomy(label.width() + 20, label.height() + 20, QImage::Format_RGB32);
    roomy.fill(palette_color(QPalette::Window));
    {
        QPainter painter(&roomy);
        painter.setFont(label.font());
        painter.setPen(QColor(255, 255, 0));
        painter.drawText(QPoint(10, 10 + line_metrics(label.font()).ascent), text);
    }
    const QColor background = palette_color(QPalette::Window);
    const int ink_roomy = roomy.width() * roomy.height() - count_of(roomy, background);
    const QImage drawn = grab(label);
    const int ink_drawn = drawn.width() * drawn.height() - count_of(drawn, background);
    EXPECT_GT(ink_drawn, 0);
    EXPECT_EQ(ink_drawn, ink_roomy);
}

TEST_F(ControlsTest, TextsInTheirColoursOnTheFormsBackground) {
    const QColor face = palette_color(QPalette::Window);
    EXPECT_EQ(QColor(grab(form_widget(*form)).pixel(395, 60)), face);
    // Labels have no box of their own: their corners show the form.
    EXPECT_EQ(pixel("Label_Tall", 0, 0), face);
    EXPECT_GT(count_of(grab(widget("Label_Tall")), QColor(255, 255, 0)), 0);
    EXPECT_GT(count_of(grab(widget("Label_Small")), QColor(0, 0, 0)), 0);
    EXPECT_GT(count_of(grab(widget("Static_Centred")), QColor(255, 255, 255)), 0);
    EXPECT_GT(count_of(grab(widget("SB_Caption")), QColor(255, 255, 0)), 0);

    // The centred static text stands in the middle of its fixed width.
    const QImage centred = grab(widget("Static_Centred"));
    int first = centred.width(), last = -1;
    for (int y = 0; y < centred.height(); ++y)
        for (int x = 0; x < centred.width(); ++x)
            if (QColor(centred.pixel(x, y)) != face)
                first = std::min(first, x), last = std::max(last, x);
    ASSERT_GE(last, first);
    EXPECT_LE(std::abs(first - (centred.width() - 1 - last)), 2);
}

TEST_F(ControlsTest, BevelIsTwoRowsOfShadowOverHighlightAtItsEdge) {
    const QColor shadow = palette_color(QPalette::Dark);
    const QColor light = palette_color(QPalette::Light);
    const QColor face = palette_color(QPalette::Window);
    ASSERT_NE(shadow, light);
    struct Case {
        const char* name;
        int first_row;
    };
    for (const Case& c : {Case{"Bevel_Top", 0}, Case{"Bevel_Bottom", 6}}) {
        SCOPED_TRACE(c.name);
        const QImage image = grab(widget(c.name));
        ASSERT_EQ(image.size(), QSize(200, 8));
        for (int y = 0; y < 8; ++y) {
            const QColor want = y == c.first_row ? shadow : y == c.first_row + 1 ? light : face;
            for (int x : {0, 100, 199}) EXPECT_EQ(QColor(image.pixel(x, y)), want) << x << "," << y;
        }
    }
}

TEST_F(ControlsTest, PictureAtNaturalSizeFromTheFormsCornerAndClipped) {
    const QImage window = grab(form_widget(*form));
    // Pixel (x, y) of the picture is red x, green y.
    for (QPoint p : {QPoint(0, 0), QPoint(57, 31), QPoint(99, 59)})
        EXPECT_EQ(QColor(window.pixel(p)), QColor(p.x(), p.y(), 200)) << p.x() << "," << p.y();
    // The 101st column and 61st row are cut off.
    EXPECT_NE(QColor(window.pixel(100, 10)), QColor(100, 10, 200));
    EXPECT_NE(QColor(window.pixel(10, 60)), QColor(10, 60, 200));
    // 15 x 16 in 10 x 10: offset (-5 / 2, -6 / 2) = (-2, -3), rounded toward zero.
    EXPECT_EQ(pixel("Small_Frame", 0, 0), QColor(2, 3, 200));
}

TEST_F(ControlsTest, PictureOffsetIsHalfTheDifferenceRoundedTowardZero) {
    struct Case {
        QSize control, picture;
        QPoint offset;
    };
    const Case cases[] = {
        {{550, 300}, {551, 301}, {0, 0}}, {{107, 250}, {108, 250}, {0, 0}},
        {{40, 30}, {20, 11}, {10, 9}},    {{10, 10}, {15, 16}, {-2, -3}},
        {{10, 10}, {13, 10}, {-1, 0}},    {{33, 33}, {28, 28}, {2, 2}},
    };
    for (const Case& c : cases) {
        form->Small_Frame.Picture = coordinate_picture(c.picture.width(), c.picture.height());
        form->Small_Frame.SetBounds(0, 0, c.control.width(), c.control.height());
        auto& image = static_cast<ImageWidget&>(widget("Small_Frame"));
        EXPECT_EQ(image.picture_offset(), c.offset);
        // The drawing agrees: the control's first visible pixel is the picture's.
        const QPoint first(std::max(0, c.offset.x()), std::max(0, c.offset.y()));
        const QPoint source = first - c.offset;
        EXPECT_EQ(QColor(grab(image).pixel(first)), QColor(source.x(), source.y(), 200));
    }
}

TEST_F(ControlsTest, FlatButtonFramesAndGlyphShift) {
    auto& button = static_cast<SpeedButtonWidget&>(widget("SB_Glyph"));
    const QColor face = palette_color(QPalette::Window);
    const QColor shadow = palette_color(QPalette::Dark);
    const QColor light = palette_color(QPalette::Light);
    // Where the red square's top-left corner is drawn.
    auto red_corner = [&] {
        const QImage image = grab(button);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == QColor(255, 0, 0)) return QPoint(x, y);
        return QPoint(-1, -1);
    };
    struct Edges {
        QColor top_left, bottom_right;
    };
    auto edges = [&] {
        const QImage image = grab(button);
        return Edges{QColor(image.pixel(0, 0)), QColor(image.pixel(32, 32))};
    };
    QTest::mouseMove(&form_widget(*form), QPoint(395, 230));
    // At rest: no frame, the glyph's black is transparent, the square centred inside the frame.
    EXPECT_EQ(edges().top_left, face);
    EXPECT_EQ(edges().bottom_right, face);
    EXPECT_EQ(QColor(grab(button).pixel(5, 5)), face);  // on the glyph's black background
    const QPoint rest = red_corner();
    EXPECT_EQ(rest, QPoint(3 + 9, 3 + 9));
    save_screenshot(button, "speed_button_rest");

    QTest::mouseMove(&button, centre_of(button));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return button.frame() == SpeedButtonWidget::Frame::Raised; }));
    EXPECT_EQ(edges().top_left, light);
    EXPECT_EQ(edges().bottom_right, shadow);
    EXPECT_EQ(red_corner(), rest);
    save_screenshot(button, "speed_button_hover");

    QTest::mousePress(&button, Qt::LeftButton, {}, centre_of(button));
    EXPECT_EQ(edges().top_left, shadow);
    EXPECT_EQ(edges().bottom_right, light);
    EXPECT_EQ(red_corner(), rest + QPoint(1, 1));
    save_screenshot(button, "speed_button_down");
    QTest::mouseRelease(&button, Qt::LeftButton, {}, centre_of(button));
    EXPECT_EQ(red_corner(), rest);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlsTest, FlatButtonClicksOnReleaseOverIt) {
    auto& button = widget("SB_Glyph");
    QTest::mousePress(&button, Qt::LeftButton, {}, centre_of(button));
    EXPECT_EQ(form->glyph_clicks, 0);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, centre_of(button));
    EXPECT_EQ(form->glyph_clicks, 1);

    // Pressed, then released away from it: no click.
    QTest::mousePress(&button, Qt::LeftButton, {}, centre_of(button));
    QTest::mouseMove(&button, QPoint(60, 60));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(form->glyph_clicks, 1);
    // The right mouse button does nothing.
    QTest::mouseClick(&button, Qt::RightButton, {}, centre_of(button));
    EXPECT_EQ(form->glyph_clicks, 1);
    QTest::mouseClick(&button, Qt::LeftButton, {}, centre_of(button));
    EXPECT_EQ(form->glyph_clicks, 2);
}

TEST_F(ControlsTest, TooltipsOnlyWhereAHintIsShownAfterTheWakeUpAndAtOnceNext) {
    QWidget& window = form_widget(*form);
    auto tip_shown = [](const char* text) {
        return QToolTip::isVisible() && QToolTip::text() == QString::fromUtf8(text);
    };
    QTest::mouseMove(&window, QPoint(395, 230));
    QTest::mouseMove(&widget("SB_Glyph"), QPoint(16, 16));
    EXPECT_FALSE(QToolTip::isVisible());  // not yet: the pointer has to rest first
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip_shown("Первая подсказка"); }, 3000));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) save_screenshot(*top, "tooltip");

    // Straight to the next button: its tooltip comes at once.
    QTest::mouseMove(&widget("SB_Second"), QPoint(16, 16));
    QCoreApplication::processEvents();
    EXPECT_TRUE(tip_shown("Вторая"));

    // The caption button's hint is not shown (ShowHint off), nor the label's, nor none at all.
    for (const char* name : {"SB_Caption", "Label_Small", "Edit_Text"}) {
        SCOPED_TRACE(name);
        QTest::mouseMove(&widget(name), QPoint(5, 5));
        QTest::qWait(HintController::kWakeUpMs * 2);
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    }
    // A label shows its hint too once ShowHint is set: the pointer stops at it then.
    form->Label_Small.ShowHint = true;
    form->Label_Small.SetCaption(form->Label_Small.Caption());
    QTest::mouseMove(&widget("Label_Small"), QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip_shown("у метки подсказки нет"); }, 3000));
    // A tooltip goes away by itself.
    QTest::mouseMove(&widget("SB_Glyph"), QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip_shown("Первая подсказка"); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 10000));
}

TEST_F(ControlsTest, EditAndButtonsTakeTheFocusInTabOrder) {
    auto& edit = static_cast<QLineEdit&>(widget("Edit_Text"));
    EXPECT_EQ(QApplication::focusWidget(), &edit);  // the first in tab order
    EXPECT_EQ(edit.text(), "начало");
    EXPECT_EQ(edit.maxLength(), 32767);
    QTest::keyClick(&edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &widget("Button_First"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &widget("Button_Second"));
    for (const char* name : {"Button_First", "Button_Second"}) {
        auto& button = static_cast<QPushButton&>(widget(name));
        EXPECT_FALSE(button.autoDefault()) << name;
        EXPECT_FALSE(button.isDefault()) << name;
    }
    // Typed text reaches the form; a text set by the form replaces it.
    edit.clear();
    type_text(edit, "Вениамин Bob");
    EXPECT_EQ(form->Edit_Text.Text(), "Вениамин Bob");
    form->Edit_Text.SetText("Marina");
    EXPECT_EQ(edit.text(), "Marina");
    EXPECT_EQ(form->Edit_Text.Text(), "Marina");
}

}  // namespace
}  // namespace duduziv::qt
