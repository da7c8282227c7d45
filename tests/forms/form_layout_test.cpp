// The three forms as created: window settings and every control's name, kind, bounds, text,
// font, hint and tab order, in declared order; the pictures; the program icon.
#include <gtest/gtest.h>

#include <optional>

#include "forms/about.h"
#include "forms/main.h"
#include "forms/program_icon.h"
#include "forms/query.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/pictures.h"

namespace duduziv {
namespace {

using enum ControlKind;

const TFont kSans{"MS Sans Serif", 11, clWindowText};
const TFont kRow{"Tahoma", 13, clYellow};
const TFont kNote{"Tahoma", 12, clYellow};

struct Row {
    const char* name;
    ControlKind kind;
    int left, top, width, height;
    std::string text;
    std::optional<TFont> font;  // for the controls that show text
    std::string hint;           // shown when not empty
    int tab_order = -1;
};

struct Window {
    std::string caption;
    int width, height;
    TBorderIcons icons;
    TPosition position;
    TColor color;
};

void expect_layout(const TForm& form, const Window& window, const std::vector<Row>& rows) {
    EXPECT_EQ(form.Caption, window.caption);
    EXPECT_EQ(form.ClientWidth, window.width);
    EXPECT_EQ(form.ClientHeight, window.height);
    EXPECT_EQ(form.BorderStyle, TBorderStyle::bsSingle);
    EXPECT_EQ(form.BorderIcons, window.icons);
    EXPECT_EQ(form.Position, window.position);
    EXPECT_EQ(form.Color, window.color);
    EXPECT_EQ(form.Font, kSans);
    ASSERT_EQ(form.Controls().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const TControl& control = *form.Controls()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(control.Name(), row.name);
        EXPECT_EQ(control.Kind(), row.kind);
        EXPECT_EQ(control.Left, row.left);
        EXPECT_EQ(control.Top, row.top);
        EXPECT_EQ(control.Width, row.width);
        EXPECT_EQ(control.Height, row.height);
        EXPECT_EQ(control.Caption(), row.text);
        if (row.font) {
            EXPECT_EQ(control.Font, *row.font);
        }
        EXPECT_EQ(control.Hint, row.hint);
        EXPECT_EQ(control.ShowHint, !row.hint.empty());
        EXPECT_EQ(control.TabOrder, row.tab_order);
    }
}

class FormLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { Application.Initialize(backend); }
    void TearDown() override { Application.Shutdown(); }
    HeadlessBackend backend;
};

TEST_F(FormLayoutTest, MainWindow) {
    const auto& form = Application.CreateForm<TMainForm>();
    expect_layout(
        form,
        {"Kelvaran Duduziv, release 1.0, for 1C:Kelvaran save files, version 1.2.0722.", 550, 299,
         TBorderIcons{true, false, false}, TPosition::poDesktopCenter, clBlack},
        {
            {"Back_Image", Image, 0, 0, 550, 300, "", {}, ""},
            {"Label_Input", Label, 56, 56, 125, 16, "Файл загрузки *.ess:", kRow, ""},
            {"Label_Filename", Label, 192, 56, 107, 16, "(файл не выбран)", kRow, ""},
            {"SB_Choose_Name", SpeedButton, 16, 96, 33, 33, "", {}, "Ввод нового имени персонажа"},
            {"Label_Prev_Name", Label, 56, 104, 97, 16, "Имя персонажа:", kRow, ""},
            {"Label_Old_Name", Label, 192, 104, 70, 16, "(имени нет)", kRow, ""},
            {"SB_Save_Changes",
             SpeedButton,
             16,
             144,
             33,
             33,
             "",
             {},
             "Сохранение - перезапись файла загрузки"},
            {"Label_Save_Changes", Label, 56, 152, 129, 16, "Сохранить изменения", kRow, ""},
            {"SB_Exit",
             SpeedButton,
             16,
             192,
             33,
             33,
             "",
             {},
             "Выход: без запросов и без сохранения"},
            {"Label_Exit", Label, 56, 200, 36, 16, "Выход", kRow, ""},
            // The letter after the digit is the Cyrillic capital Es (D0 A1).
            {"Label_Enter", Label, 16, 8, 484, 16,
             "Изменение имени персонажа в игре Kelvaran (только для версии от фирмы 1\xD0\xA1)",
             kRow, ""},
            {"Bevel_Up", Bevel, 16, 24, 520, 8, "", {}, ""},
            {"Bevel_Down", Bevel, 16, 240, 520, 8, "", {}, ""},
            {"Label_Note", Label, 16, 248, 503, 14,
             "Примечание: автор не несет вообще никакой ответственности за внесение изменений",
             kNote, ""},
            {"Label1", Label, 16, 264, 494, 14,
             "в файлы сохраненных игр. Программа бесплатна, работает правильно и последствия",
             kNote, ""},
            {"Label2", Label, 16, 280, 480, 14,
             "за их использование целиком на совести пользователя. © Команда Duduziv, 2003", kNote,
             ""},
            {"SB_Rules", SpeedButton, 504, 48, 33, 33, "", {}, "Помощь"},
            {"SB_Author", SpeedButton, 504, 192, 33, 33, "", {}, "О программе"},
            {"SB_Choose_File",
             SpeedButton,
             16,
             48,
             33,
             33,
             "",
             {},
             "Выбор файла загрузки для изменения"},
        });

    EXPECT_EQ(form.Bevel_Up.Shape, TBevelShape::bsBottomLine);
    EXPECT_EQ(form.Bevel_Down.Shape, TBevelShape::bsTopLine);
    EXPECT_EQ(form.Back_Image.Picture->width, 551);
    EXPECT_EQ(form.Back_Image.Picture->height, 301);
    EXPECT_EQ(form.Open_File.Filter, "");  // set by the choose-file button
    EXPECT_EQ(form.Open_File.Title, "");
    EXPECT_EQ(form.Open_File.InitialDir, "");

    struct Glyph {
        const TSpeedButton& button;
        int size;
        int background;  // the grey of its bottom-left pixel
    };
    const Glyph glyphs[] = {
        {form.SB_Choose_File, 28, 0},  {form.SB_Rules, 28, 0}, {form.SB_Choose_Name, 32, 0},
        {form.SB_Save_Changes, 28, 0}, {form.SB_Exit, 28, 0},  {form.SB_Author, 30, 8},
    };
    for (const auto& g : glyphs) {
        SCOPED_TRACE(g.button.Name());
        EXPECT_TRUE(g.button.Flat);
        ASSERT_EQ(g.button.Glyph->width, g.size);
        ASSERT_EQ(g.button.Glyph->height, g.size);
        const std::uint8_t* corner = g.button.Glyph->pixel(0, g.size - 1);
        EXPECT_EQ(corner[0], g.background);
        EXPECT_EQ(corner[1], g.background);
        EXPECT_EQ(corner[2], g.background);
    }
}

TEST_F(FormLayoutTest, NewNameDialog) {
    const auto& form = Application.CreateForm<TQueryForm>();
    expect_layout(
        form,
        {"Введите новое имя персонажа ", 345, 120, TBorderIcons{}, TPosition::poMainFormCenter,
         clBtnFace},
        {
            {"Edit_Query", Edit, 8, 40, 329, 21, "", kSans, "", 0},
            {"Label_Query", Label, 8, 16, 157, 13, "Введите новое имя персонажа", kSans, ""},
            {"Button_Ok", Button, 216, 80, 57, 25, "Готово", kSans, "", 1},
            {"Button_Cancel", Button, 280, 80, 57, 25, "Отмена", kSans, "", 2},
        });
    EXPECT_EQ(form.Edit_Query.MaxLength, 0);
    for (const TButton* button : {&form.Button_Ok, &form.Button_Cancel}) {
        EXPECT_FALSE(button->Default) << button->Name();
        EXPECT_FALSE(button->Cancel) << button->Name();
    }
}

TEST_F(FormLayoutTest, AboutWindow) {
    const auto& form = Application.CreateForm<TAboutForm>();
    const TFont white{"Tahoma", 13, clWhite};
    expect_layout(
        form, {"О программе", 372, 263, TBorderIcons{}, TPosition::poDesktopCenter, clBlack},
        {
            {"HeroImage", Image, 8, 8, 107, 250, "", {}, ""},
            {"SB_About_Close", SpeedButton, 308, 224, 55, 30, "Ok", kRow, ""},
            {"StaticText1", StaticText, 135, 16, 121, 20, "Kelvaran Duduziv", white, ""},
            {"StaticText2", StaticText, 135, 40, 142, 20, "release 1.0, 18/02/2003", kRow, ""},
            {"StaticText3", StaticText, 135, 80, 44, 20, "Автор:", white, ""},
            {"StaticText4", StaticText, 135, 104, 140, 20, "Команда Duduziv", kRow, ""},
            {"StaticText5", StaticText, 135, 128, 87, 20, "duduziv@example.org", kRow, ""},
            {"StaticText6", StaticText, 135, 168, 157, 20, "Способ распространения:", white, ""},
            {"StaticText7", StaticText, 135, 192, 56, 20, "freeware", kRow, ""},
        });
    EXPECT_TRUE(form.SB_About_Close.Flat);
    EXPECT_TRUE(form.SB_About_Close.Glyph->empty());
    EXPECT_EQ(form.HeroImage.Picture->width, 108);
    EXPECT_EQ(form.HeroImage.Picture->height, 250);

    using enum TAlignment;
    struct Text {
        const TStaticText& text;
        TAlignment alignment;
        bool auto_size;
    };
    const Text texts[] = {
        {form.StaticText1, taCenter, true},  {form.StaticText2, taLeftJustify, true},
        {form.StaticText3, taCenter, true},  {form.StaticText4, taCenter, true},
        {form.StaticText5, taCenter, true},  {form.StaticText6, taCenter, true},
        {form.StaticText7, taCenter, false},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text.Name());
        EXPECT_EQ(t.text.Alignment, t.alignment);
        EXPECT_EQ(t.text.AutoSize, t.auto_size);
        EXPECT_EQ(t.text.Color, clBlack);
    }
}

// Decoded from the icon file: bottom-up rows, the palette, and the mask all in place. The
// yellow "R." stands in the upper right corner, where the PNG twin of the icon has it.
TEST(ProgramIconTest, TheKnifeWithItsYellowLetterUpperRight) {
    const Bitmap icon = program_icon();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    EXPECT_EQ(icon.pixel(0, 0)[3], 0);  // the corners are transparent
    EXPECT_EQ(icon.pixel(31, 31)[3], 0);
    int left = 32, right = -1, top = 32, bottom = -1, opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t* p = icon.pixel(x, y);
            if (p[3] == 0) continue;
            ++opaque;
            if (p[0] == 255 && p[1] == 255 && p[2] == 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(opaque, 100);
    EXPECT_EQ(left, 22);
    EXPECT_EQ(right, 30);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 10);
    EXPECT_THROW(decode_ico("not an icon"), std::runtime_error);
}

}  // namespace
}  // namespace duduziv
