// A form at its window's resolution on the scripted backend: the layout's pixels and the
// window's correspond; the layout, its pictures and its frames grow with the resolution while
// its texts are drawn in their fonts at that resolution; the pointer in the window's pixels
// reaches the control under it; and a window moved to another monitor's resolution takes its
// texts' sizes again and comes back to the first one pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "sample_form.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/scaling.h"

namespace duduziv {
namespace {

TEST(DpiScaleTest, EachWindowPixelBelongsToTheOneLayoutPixelThatCoversIt) {
    for (const int ppi : {96, 120, 144, 168, 192, 240, 288}) {
        SCOPED_TRACE(ppi);
        const DpiScale s{ppi};
        for (int v = -40; v < 700; ++v) {
            ASSERT_EQ(s.layout(s.device(v)), v);
            ASSERT_EQ(s.layout(s.device(TSize{v, v})), (TSize{v, v})) << "a size of " << v;
        }
        for (int d = -60; d < 1400; ++d) {
            const int l = s.layout(d);
            ASSERT_LE(s.device(l), d) << d;
            ASSERT_LT(d, s.device(l + 1)) << d;
        }
        // Rectangles that meet in the layout meet on the window, without a gap or an overlap.
        const TRect a = s.device(TRect{3, 5, 7, 9}), b = s.device(TRect{10, 14, 5, 5});
        EXPECT_EQ(a.left + a.width, b.left);
        EXPECT_EQ(a.top + a.height, b.top);
    }
}

TEST(DpiScaleTest, TheMainWindowsClientAreaAndFontsAtCommonResolutions) {
    struct Case {
        int ppi;
        TSize client;                  // of 550 x 299
        int heading, note, form_font;  // characters of 13, 12 and 11 pixels
    };
    const Case cases[] = {
        {96, {550, 299}, 13, 12, 11},
        {120, {688, 374}, 16, 15, 14},
        {144, {825, 449}, 20, 18, 17},
        {192, {1100, 598}, 26, 24, 22},
    };
    for (const Case& c : cases) {
        const DpiScale s{c.ppi};
        EXPECT_EQ(s.device(TSize{550, 299}), c.client) << c.ppi;
        EXPECT_EQ(s.device(TFont{"Tahoma", 13, clYellow}), (TFont{"Tahoma", c.heading, clYellow}))
            << c.ppi;
        EXPECT_EQ(s.device(12), c.note) << c.ppi;
        EXPECT_EQ(s.device(11), c.form_font) << c.ppi;
    }
}

// Where a colour's pixels lie in a part of the picture: their columns' and rows' span.
struct Ink {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right, bottom: last
    bool any() const { return left <= right; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};
Ink ink_of(const Pixels& p, std::uint32_t colour, const TRect& part) {
    Ink ink;
    for (int y = std::max(part.top, 0); y < std::min(part.top + part.height, p.height); ++y)
        for (int x = std::max(part.left, 0); x < std::min(part.left + part.width, p.width); ++x)
            if (p.at(x, y) == colour) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

constexpr std::uint32_t kWhite = 0xFFFFFF;

class ScalingTest : public ::testing::Test {
  protected:
    void SetUp() override { Application.Initialize(backend); }
    void TearDown() override { Application.Shutdown(); }
    // A sample form, shown on a monitor of that resolution.
    test::SampleForm& show_at(int ppi) {
        backend.pixels_per_inch = ppi;
        auto& form = Application.CreateForm<test::SampleForm>();
        form.Show();
        return form;
    }
    HeadlessBackend backend;
};

// The controls that show text: where the layout grows but its texts are drawn anew.
bool in_a_text(const test::SampleForm& form, int x, int y) {
    const TControl* texts[] = {&form.Label_Fitted, &form.Label_Wide, &form.Static_Boxed,
                               &form.Static_Auto, &form.SB_Text};
    for (const TControl* c : texts) {
        if (x >= c->Left && x < c->Left + c->Width && y >= c->Top && y < c->Top + c->Height)
            return true;
    }
    return false;
}

TEST_F(ScalingTest, AtTwiceTheResolutionTheLayoutDoublesAndItsTextsAreDrawnInTheirFontThere) {
    const Pixels at_96 = headless_picture(show_at(96));
    test::SampleForm& form = show_at(192);
    const Pixels at_192 = headless_picture(form);
    ASSERT_EQ(at_192.width, 640);
    ASSERT_EQ(at_192.height, 440);
    EXPECT_EQ(form.ClientWidth, 320) << "the layout keeps its size";

    // Pictures, bevels, the glyph and the ground: each pixel of the layout is two by two.
    int differing = 0;
    for (int y = 0; y < at_192.height; ++y)
        for (int x = 0; x < at_192.width; ++x)
            if (!in_a_text(form, x / 2, y / 2) && at_192.at(x, y) != at_96.at(x / 2, y / 2))
                ++differing;
    EXPECT_EQ(differing, 0);

    // The fitted label's text in the font of 22 pixels, not that of 11 stretched: the
    // scripted font's ink is a line less two rows high and a cell less one column wide.
    const TLabel& label = form.Label_Fitted;
    const TextMetrics big = headless_text_metrics(TFont{"MS Sans Serif", 22}, label.Caption());
    const Ink ink = ink_of(at_192, kWhite, DpiScale{192}.device(label.BoundsRect()));
    ASSERT_TRUE(ink.any());
    EXPECT_EQ(ink.height(), big.height - 2) << "stretched it would be " << 2 * (13 - 2);
    EXPECT_EQ(ink.width(), big.ink_width());
    EXPECT_EQ(ink.left, 2 * label.Left + big.ink_left);
    EXPECT_EQ(label.Width, (big.width + 1) / 2) << "the label holds its text at this size";
    EXPECT_EQ(label.Height, (big.height + 1) / 2);
}

TEST_F(ScalingTest, ThePointerInTheWindowsPixelsReachesTheControlUnderIt) {
    // At 144 the glyph button (200, 8, 33 x 33) covers the window's 300..349 and 12..61.
    test::SampleForm& form = show_at(144);
    struct Case {
        int x, y;
        bool clicks;
    };
    const Case cases[] = {
        {300, 12, true}, {349, 61, true}, {299, 30, false}, {350, 30, false}, {320, 62, false},
    };
    for (const Case& c : cases) {
        const int before = form.clicks;
        form.NativeInput(TEvent::pointer(TEvent::Type::PointerMove, c.x, c.y));
        form.NativeInput(TEvent::pointer(TEvent::Type::PointerDown, c.x, c.y));
        form.NativeInput(TEvent::pointer(TEvent::Type::PointerUp, c.x, c.y));
        EXPECT_EQ(form.clicks - before, c.clicks ? 1 : 0) << c.x << ", " << c.y;
    }
    // Its frame under the pointer stands on the window's pixels of its edges.
    form.NativeInput(TEvent::pointer(TEvent::Type::PointerMove, 320, 30));
    const Pixels p = headless_picture(form);
    EXPECT_EQ(p.at(300, 12), kWhite) << "the raised frame's light corner";
    EXPECT_EQ(p.at(301, 13), kWhite) << "a layout pixel's line is two of the window's here";
    EXPECT_NE(p.at(302, 14), kWhite);
}

TEST_F(ScalingTest, MovedToAnotherResolutionTheWindowRefitsItsTextsAndComesBackAsItWas) {
    test::SampleForm& form = show_at(96);
    int resizes = 0;
    form.OnResize = [&] { ++resizes; };
    const Pixels before = headless_picture(form);
    const int fitted = form.Label_Fitted.Width, boxed = form.Static_Auto.Width;

    headless_move_to_dpi(form, 192);
    EXPECT_EQ(headless_picture(form).width, 640);
    EXPECT_EQ(
        form.Label_Fitted.Width,
        (headless_text_metrics(TFont{"MS Sans Serif", 22}, form.Label_Fitted.Caption()).width + 1) /
            2);
    EXPECT_EQ(form.Static_Boxed.Width, 56) << "a text of fixed size keeps its box";
    EXPECT_EQ(resizes, 0) << "the layout's client area is the same";

    headless_move_to_dpi(form, 96);
    const Pixels after = headless_picture(form);
    EXPECT_TRUE(after.rgb == before.rgb);
    EXPECT_EQ(form.Label_Fitted.Width, fitted);
    EXPECT_EQ(form.Static_Auto.Width, boxed);

    // A size given in the window's pixels is the layout's at the window's resolution.
    headless_move_to_dpi(form, 144);
    headless_resize(form, 900, 601);
    EXPECT_EQ(form.ClientWidth, 600);
    EXPECT_EQ(form.ClientHeight, 401);
    EXPECT_EQ(resizes, 1);
}

}  // namespace
}  // namespace duduziv
