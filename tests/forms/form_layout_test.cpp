// The three forms as created, against their layout tables; the pictures; the program icon.
#include <gtest/gtest.h>

#include <optional>

#include "forms/about.h"
#include "forms/main.h"
#include "forms/program_icon.h"
#include "forms/query.h"
#include "layout_tables.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/pictures.h"

namespace duduziv {
namespace {

using enum ControlKind;

using test::kSans;

void expect_layout(const TForm& form, const test::Layout& layout) {
    const test::LayoutWindow& window = layout.window;
    const std::vector<test::LayoutRow>& rows = layout.rows;
    EXPECT_EQ(form.Caption, std::string(window.caption));
    EXPECT_EQ(form.ClientWidth, window.width);
    EXPECT_EQ(form.ClientHeight, window.height);
    EXPECT_EQ(form.BorderStyle, TBorderStyle::bsSingle);
    EXPECT_EQ(form.BorderIcons, window.icons);
    EXPECT_EQ(form.Position, window.position);
    EXPECT_EQ(form.Color, window.color);
    EXPECT_EQ(form.Font, kSans);
    ASSERT_EQ(form.Controls().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const test::LayoutRow& row = rows[i];
        const TControl& control = *form.Controls()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(control.Name(), row.name);
        EXPECT_EQ(control.Kind(), row.kind);
        EXPECT_EQ(control.Left, row.left);
        EXPECT_EQ(control.Top, row.top);
        EXPECT_EQ(control.Width, row.width);
        EXPECT_EQ(control.Height, row.height);
        EXPECT_EQ(control.Caption(), std::string(row.text));
        if (row.font) {
            EXPECT_EQ(control.Font, *row.font);
        }
        EXPECT_EQ(control.Hint, std::string(row.hint));
        EXPECT_EQ(control.ShowHint, *row.hint != '\0');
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
    expect_layout(form, test::main_window_layout());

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
    expect_layout(form, test::new_name_dialog_layout());
    EXPECT_EQ(form.Edit_Query.MaxLength, 0);
    for (const TButton* button : {&form.Button_Ok, &form.Button_Cancel}) {
        EXPECT_FALSE(button->Default) << button->Name();
        EXPECT_FALSE(button->Cancel) << button->Name();
    }
}

TEST_F(FormLayoutTest, AboutWindow) {
    const auto& form = Application.CreateForm<TAboutForm>();
    expect_layout(form, test::about_window_layout());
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
