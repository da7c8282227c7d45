// One suite for every backend, with literal expected values: the flat button's states and
// glyph, pictures and bevels, texts fitted to their ink and centred in fixed boxes, no frame
// left by a window that took the pointer, errors shown by the one guard and the modal
// showings they crossed, the tab order and the default and cancel keys, the placement, the
// children's fonts, tooltips, changes made after the window is shown, a window released
// before its controls, and the program's own windows: the main window's fitted labels, the
// about window and the prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../sample_form.h"
#include "../test_pictures.h"
#include "drawn_controls.h"
#include "driver.h"
#include "forms/about.h"
#include "forms/file_label.h"
#include "forms/main.h"
#include "forms/query.h"
#include "forms/renaming.h"
#include "main_window_scenarios.h"
#include "reader_scenarios.h"
#include "savefile/locate_name.h"
#include "saves_rename.h"
#include "saves_window_scenarios.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/popup_menu.h"
#include "whole_rename.h"

namespace duduziv {
namespace {

using test::Grab;
using test::Key;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xC80000;
constexpr std::uint32_t kBlue = 0x0000C8;

using test::coordinate_picture;
using test::square_glyph;

using test::SampleForm;

// A modal form that only waits to be closed.
struct WaitForm : TForm {
    WaitForm() : TForm("WaitForm") {
        Caption = "Ожидание";
        ClientWidth = 200;
        ClientHeight = 80;
        BorderStyle = TBorderStyle::bsSingle;
        BorderIcons = TBorderIcons{.biSystemMenu = true};
        Position = TPosition::poMainFormCenter;
    }
};

// The columns within rows top..bottom-1 and left..right-1 that are not the black ground: a
// text's ink, its softened edges included.
struct InkSpan {
    int first = INT_MAX, last = -1;
    bool any() const { return last >= first; }
    double middle() const { return (first + last) / 2.0; }
};
InkSpan ink_of(const Grab& g, int left, int top, int right, int bottom) {
    InkSpan span;
    for (int y = std::max(top, 0); y < std::min(bottom, g.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, g.width); ++x)
            if (g.at(x, y) != kBlack) {
                span.first = std::min(span.first, x);
                span.last = std::max(span.last, x);
            }
    return span;
}

// The top-left pixel of the colour within the control's bounds.
TPoint first_of(const Grab& g, const TControl& c, std::uint32_t colour) {
    for (int y = c.Top; y < c.Top + c.Height; ++y)
        for (int x = c.Left; x < c.Left + c.Width; ++x)
            if (g.at(x, y) == colour) return {x, y};
    return {-1, -1};
}

class ConformanceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { driver = test::make_driver().release(); }
    static void TearDownTestSuite() {
        delete driver;
        driver = nullptr;
    }
    void SetUp() override {
        if (const std::string why = driver->unavailable(); !why.empty()) GTEST_SKIP() << why;
        Application.Initialize(driver->backend());
        Application.ShowHint = true;
        form = &Application.CreateForm<SampleForm>();
        driver->show(*form);
    }
    void TearDown() override {
        Application.Shutdown();
        driver->settle();
    }
    Grab grab() { return driver->grab(*form); }
    void move_to_middle(const TControl& c) {
        driver->move_to(*form, c.Left + c.Width / 2, c.Top + c.Height / 2);
    }
    // The tip that shows within the time; empty when none does.
    std::string tip_within(int ms) {
        for (int waited = 0;; waited += 20) {
            if (std::string tip = driver->tooltip(*form); !tip.empty() || waited >= ms) return tip;
            driver->wait(20);
        }
    }
    bool gone_within(int ms) {
        for (int waited = 0;; waited += 20) {
            if (driver->tooltip(*form).empty()) return true;
            if (waited >= ms) return false;
            driver->wait(20);
        }
    }
    // The tip after the pointer came onto the control from clear ground and rested there.
    std::string rest_on(const TControl& c) {
        driver->leave(*form);
        driver->wait(200);
        move_to_middle(c);
        driver->wait(500);
        const std::string shown = tip_within(1000);
        driver->leave(*form);
        return shown;
    }

    static test::Driver* driver;
    SampleForm* form = nullptr;
};

test::Driver* ConformanceTest::driver = nullptr;

// Named after the backend (HeadlessConformance, QtConformance, Win32Conformance), so that
// each backend's results stand apart.
class DUDUZIV_CONFORMANCE : public ConformanceTest {};
#define DUDUZIV_CONFORMANCE_DRAWN DUDUZIV_CONFORMANCE_DRAWN_(DUDUZIV_CONFORMANCE)
#define DUDUZIV_CONFORMANCE_DRAWN_(base) DUDUZIV_CONFORMANCE_DRAWN__(base)
#define DUDUZIV_CONFORMANCE_DRAWN__(base) base##Drawn

TEST_F(DUDUZIV_CONFORMANCE, FlatButtonFramesUnderThePointerSinksWhileHeldAndClicksOnRelease) {
    const TSpeedButton& b = form->SB_Glyph;
    const std::uint32_t light = driver->rgb(clBtnHighlight), dark = driver->rgb(clBtnShadow);
    struct Look {
        std::uint32_t top_left, bottom_right;
        TPoint square;
    };
    // A 28-pixel glyph in a 33-pixel button stands at 3, 3: the odd pixel goes right and down.
    const TPoint rest{200 + 3 + 8, 8 + 3 + 8};
    auto look = [&] {
        const Grab g = grab();
        return Look{g.at(200, 8), g.at(232, 40), first_of(g, b, kRed)};
    };
    auto expect = [&](const Look& want, const char* state) {
        const Look got = look();
        EXPECT_EQ(got.top_left, want.top_left) << state;
        EXPECT_EQ(got.bottom_right, want.bottom_right) << state;
        EXPECT_EQ(got.square, want.square) << state;
    };
    EXPECT_EQ(grab().at(203, 11), kBlack) << "the glyph's ground is transparent";
    expect({kBlack, kBlack, rest}, "at rest");
    move_to_middle(b);
    expect({light, dark, rest}, "under the pointer");
    driver->leave(*form);
    expect({kBlack, kBlack, rest}, "the pointer gone");
    move_to_middle(b);
    driver->press(*form, 216, 24);
    expect({dark, light, {rest.x + 1, rest.y + 1}}, "held");
    driver->move_to(*form, 100, 150);
    driver->release(*form, 100, 150);
    expect({kBlack, kBlack, rest}, "released away from it");
    EXPECT_EQ(form->clicks, 0);
    move_to_middle(b);
    driver->press(*form, 216, 24);
    driver->release(*form, 216, 24);
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(DUDUZIV_CONFORMANCE, PicturesAtNaturalSizeAndBevelsAsTwoRows) {
    const Grab g = grab();
    struct Case {
        int x, y;
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {0, 0, 0x010140},     // 103 x 53 in 100 x 50: offset -1 (not -2)
        {99, 49, 0x643240},   // the control's last pixel shows picture pixel 100, 50
        {100, 10, kBlack},    // clipped at the control's edge
        {115, 5, 0x000040},   // 10 x 10 in 21 x 21: offset 5 (not 6)
        {114, 5, kBlack},     // left of it the form's ground
        {124, 14, 0x090940},  // its last pixel
        {125, 14, kBlack},
        {5, 60, driver->rgb(clBtnShadow)},  // a top line: rows 0 and 1
        {5, 61, driver->rgb(clBtnHighlight)},
        {5, 62, kBlack},
        {5, 75, kBlack},  // a bottom line: rows Height-2 and Height-1
        {5, 76, driver->rgb(clBtnShadow)},
        {299, 77, driver->rgb(clBtnHighlight)},
        {300, 77, kBlack},
    };
    for (const Case& c : cases) EXPECT_EQ(g.at(c.x, c.y), c.pixel) << "at " << c.x << ", " << c.y;
}

TEST_F(DUDUZIV_CONFORMANCE, AFittedTextHoldsAllItsInkAndThePromptEndsInItsColon) {
    for (const char* length : {"1", "2", "31"}) {
        const std::string prompt =
            std::string("Введите новое имя персонажа (символов не более ") + length + "):";
        form->Label_Fitted.SetCaption(prompt);
        form->Label_Wide.SetCaption(prompt);
        const Grab g = grab();
        const TLabel& fitted = form->Label_Fitted;
        const InkSpan drawn = ink_of(g, 0, fitted.Top, g.width, fitted.Top + fitted.Height);
        const InkSpan roomy = ink_of(g, 0, 104, g.width, 124);
        ASSERT_TRUE(roomy.any()) << length;
        EXPECT_EQ(drawn.last, roomy.last) << "the prompt for " << length << " ends in its \":\"";
        EXPECT_EQ(drawn.first, roomy.first) << length;
        EXPECT_LT(drawn.last, fitted.Left + fitted.Width) << "its width holds its ink";
    }
    // Every text that sizes itself: a static text keeps two pixels round its ink's box.
    const TStaticText& s = form->Static_Auto;
    const InkSpan ink = ink_of(grab(), 0, s.Top, 134, s.Top + s.Height);
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.first, s.Left);
    EXPECT_LT(ink.last, s.Left + s.Width);
}

TEST_F(DUDUZIV_CONFORMANCE, ATextCentredInAFixedBoxIsCentredWithinAPixel) {
    const TStaticText& s = form->Static_Boxed;
    EXPECT_EQ(s.Width, 56) << "a text of fixed size keeps it";
    const InkSpan ink = ink_of(grab(), s.Left, s.Top, s.Left + s.Width, s.Top + s.Height);
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR(ink.middle(), 135 + 56 / 2.0, 1.0) << ink.first << ".." << ink.last;
}

TEST_F(DUDUZIV_CONFORMANCE, NoFrameStaysOnceABoxTheFileDialogOrAModalFormTookThePointer) {
    auto& waiting = Application.CreateForm<WaitForm>();
    TOpenDialog dialog("Open_File");
    struct Case {
        const char* what;
        std::function<void()> action;
    };
    const Case cases[] = {
        {"message box", [] { Application.MessageBox("Текст", "Помощь", MB_OK); }},
        {"file dialog", [&] { dialog.Execute(); }},
        {"modal form", [&] { waiting.ShowModal(); }},
    };
    for (const Case& c : cases) {
        form->SB_Glyph.OnClick = c.action;
        move_to_middle(form->SB_Glyph);
        ASSERT_NE(grab().at(200, 8), kBlack) << "framed before the " << c.what;
        driver->while_modal([&] {
            driver->press(*form, 216, 24);
            driver->release(*form, 216, 24);
        });
        EXPECT_EQ(grab().at(200, 8), kBlack) << "no frame once the " << c.what << " has gone";
        EXPECT_EQ(form->SB_Glyph.State(), TButtonState::bsUp) << c.what;
    }
}

// Errors that escape a handler run from the window's events (through the backend's event loop
// or window procedure): the one guard shows each, unknown ones too, as the error display does,
// and the program goes on.
TEST_F(DUDUZIV_CONFORMANCE, EveryErrorEscapingAnEventIsShownByTheOneGuardAndTheProgramGoesOn) {
    Application.Title = "Проба";
#if defined(_WIN32)
    const std::string file = "D:\\save Ω.ess";
#else
    const std::string file = "/tmp/save Ω.ess";
#endif
    auto click = [&] {
        driver->press(*form, 216, 24);
        driver->release(*form, 216, 24);
    };
    struct Case {
        const char* where;
        std::function<void()> arm;  // puts the failing handler in place
        std::function<void()> act;  // the user's input that runs it
        const char* shown;
    };
    const Case cases[] = {
        {"Enter on the default button, an int",
         [&] {
             form->Button_Next.Default = true;
             form->Button_Next.OnClick = [] { throw 42; };
         },
         [&] { driver->key(*form, Key::Enter); }, "Unknown error."},
        {"a click on a drawn button, a standard error",
         [&] { form->SB_Glyph.OnClick = [] { throw std::runtime_error("Disk full"); }; }, click,
         "Disk full."},
        {"a click, a message that ends in its own mark",
         [&] { form->SB_Glyph.OnClick = [] { throw std::runtime_error("Name missing!"); }; }, click,
         "Name missing!"},
        {"a drop, a thrown std::string",
         [&] {
             form->OnDropFiles = [](const std::vector<std::string>&) {
                 throw std::string("not an exception class");
             };
         },
         [&] { driver->drop(*form, {file}); }, "Unknown error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.arm();
        EXPECT_EQ(driver->close_windows(1, c.act), (std::vector<test::Shown>{{"Проба", c.shown}}));
    }
    form->SB_Glyph.OnClick = [this] { ++form->clicks; };
    EXPECT_EQ(driver->close_windows(1, click), std::vector<test::Shown>{}) << "no box any more";
    EXPECT_EQ(form->clicks, 1);
    EXPECT_FALSE(Application.Terminated());
}

// An error in a handler that the modal form's window runs, shown over the form: the showing
// ends when the form is closed, by its handler or by the user, and leaves no modal state
// behind; the form under it has the focus again, without a new activation, and takes the
// pointer. A form shown modally is not destroyed.
TEST_F(DUDUZIV_CONFORMANCE, AModalShowingThatAnErrorCrossedLeavesNoModalStateBehind) {
    Application.Title = "Проба";
    auto& waiting = Application.CreateForm<WaitForm>();
    int main_activations = 0;
    form->OnActivate = [&] { ++main_activations; };
    struct Case {
        const char* how;
        std::function<void()> on_activate;
        std::vector<test::Shown> shown;  // in the order the user closed them
    };
    const Case cases[] = {
        {"its handler closes it, then fails",
         [&] {
             waiting.Close();
             throw std::runtime_error("Окно закрылось с ошибкой");
         },
         {{"Проба", "Окно закрылось с ошибкой."}}},
        {"its handler fails, the user closes it",
         [] { throw 7; },
         {{"Проба", "Unknown error."}, {"Ожидание", ""}}},
        {"its handler destroys it",
         [&] { Application.DestroyForm(waiting); },
         {{"Проба", "the form WaitForm is shown modally."}, {"Ожидание", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        waiting.OnActivate = c.on_activate;
        int result = -1;
        EXPECT_EQ(driver->close_windows(int(c.shown.size()), [&] { result = waiting.ShowModal(); }),
                  c.shown);
        EXPECT_EQ(result, mrCancel);
        EXPECT_FALSE(waiting.Modal());
        EXPECT_FALSE(waiting.Visible());
        EXPECT_FALSE(Application.ModalUp());
        EXPECT_EQ(Application.FocusedForm(), form);
        EXPECT_EQ(main_activations, 0);
        move_to_middle(form->SB_Glyph);
        EXPECT_NE(grab().at(200, 8), kBlack) << "the main form takes the pointer";
        driver->leave(*form);
    }
    Application.DestroyForm(waiting);  // once its showing has ended
}

TEST_F(DUDUZIV_CONFORMANCE, TheFocusGoesInTabOrderAndEnterAndEscapeOnlyThroughTheirButtons) {
    EXPECT_EQ(driver->focus(*form), "Edit_Box") << "the first in the tab order";
    for (const char* next : {"Button_Next", "Button_Last", "Edit_Box"}) {
        driver->key(*form, Key::Tab);
        EXPECT_EQ(driver->focus(*form), next);
    }
    driver->key(*form, Key::Enter);
    driver->key(*form, Key::Escape);
    EXPECT_EQ(form->nexts + form->lasts, 0) << "neither is the default or the cancel button";
    form->Button_Next.Default = true;
    form->Button_Last.Cancel = true;
    driver->key(*form, Key::Enter);
    EXPECT_EQ(form->nexts, 1);
    driver->key(*form, Key::Escape);
    EXPECT_EQ(form->lasts, 1);
    driver->type(form->Edit_Box, "Вениамин Bob");
    EXPECT_EQ(form->Edit_Box.Text(), "Вениамин Bob");
    form->Edit_Box.SetText("Marina");
    EXPECT_EQ(form->Edit_Box.Text(), "Marina");
}

// F2 and F5 reach the form's own keys from an edit box and from a push button alike, every
// move of the focus is told, and an edit box tells each change of its text, typed or set.
TEST_F(DUDUZIV_CONFORMANCE, TheFormsKeysFocusAndAnEditBoxsChangesAreTold) {
    std::vector<std::string> keys;
    int focus_changes = 0, changes = 0;
    form->OnKey = [&](const TEvent& event) {
        if (event.key != TKey::F2 && event.key != TKey::F5) return false;
        keys.push_back((event.key == TKey::F2 ? "F2 in " : "F5 in ") + driver->focus(*form));
        return true;
    };
    form->OnFocusChange = [&] { ++focus_changes; };
    form->Edit_Box.OnChange = [&] { ++changes; };
    EXPECT_EQ(driver->focus(*form), "Edit_Box");
    driver->key(*form, Key::F2);
    driver->key(*form, Key::Tab);
    EXPECT_EQ(focus_changes, 1);
    driver->key(*form, Key::F5);
    EXPECT_EQ(keys, (std::vector<std::string>{"F2 in Edit_Box", "F5 in Button_Next"}));
    driver->key(*form, Key::BackTab);
    EXPECT_EQ(focus_changes, 2);
    driver->type(form->Edit_Box, "Bo");
    EXPECT_GE(changes, 1);
    const int typed = changes;
    form->Edit_Box.SetText("Marina");
    EXPECT_EQ(changes, typed + 1);
    EXPECT_EQ(form->Edit_Box.Text(), "Marina");
    form->OnKey = nullptr;
    form->OnFocusChange = nullptr;
    form->Edit_Box.OnChange = nullptr;
}

// A sizeable form learns its new client size when the user sizes its window.
TEST_F(DUDUZIV_CONFORMANCE, ASizedWindowTellsItsFormTheNewClientSize) {
    auto& sized = Application.CreateForm<SampleForm>();
    sized.BorderStyle = TBorderStyle::bsSizeable;
    std::vector<TSize> told;
    sized.OnResize = [&] { told.push_back({sized.ClientWidth, sized.ClientHeight}); };
    driver->show(sized);
    driver->resize(sized, 400, 300);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().width, 400);
    EXPECT_EQ(told.back().height, 300);
    EXPECT_EQ(sized.ClientWidth, 400);
    EXPECT_EQ(sized.ClientHeight, 300);
    Application.DestroyForm(sized);
}

// A disabled push button is passed over by Tab and is no default button; enabled again, it
// is both again.
TEST_F(DUDUZIV_CONFORMANCE, ADisabledButtonTakesNeitherTheFocusNorEnter) {
    form->Button_Next.Default = true;
    form->Button_Next.Enabled = false;
    EXPECT_EQ(driver->focus(*form), "Edit_Box");
    driver->key(*form, Key::Tab);
    EXPECT_EQ(driver->focus(*form), "Button_Last");
    driver->key(*form, Key::BackTab);
    driver->key(*form, Key::Enter);
    EXPECT_EQ(form->nexts, 0);
    form->Button_Next.Enabled = true;
    driver->key(*form, Key::Enter);
    EXPECT_EQ(form->nexts, 1);
    driver->key(*form, Key::Tab);
    EXPECT_EQ(driver->focus(*form), "Button_Next");
    form->Button_Next.Default = false;
}

TEST_F(DUDUZIV_CONFORMANCE, CentredOnTheDesktopByTheOuterSizeAndChildrenInTheirOwnFont) {
    const TRect outer = driver->outer(*form);
    const TSize desktop = driver->desktop();
    EXPECT_EQ(outer.left, std::max((desktop.width - outer.width) / 2, 0));
    EXPECT_EQ(outer.top, std::max((desktop.height - outer.height) / 2, 0));
    EXPECT_EQ(driver->child_font_height(form->Edit_Box), 13) << "its own, not the form's 11";
    EXPECT_EQ(driver->child_font_height(form->Button_Next), 11);
}

// Tooltips on the core's timer: none before the pointer has rested, the control's tip once it
// has, gone after its pause, the next at once when the pointer moves straight on; what shows is
// asked of the control as the tip is about to show.
TEST_F(DUDUZIV_CONFORMANCE, TooltipsFollowShowHintAsTheyAreAboutToShow) {
    EXPECT_EQ(rest_on(form->SB_Glyph), "Подсказка кнопки");
    EXPECT_EQ(rest_on(form->SB_Text), "") << "ShowHint is off";
    form->SB_Text.ShowHint = true;
    EXPECT_EQ(rest_on(form->SB_Text), "без подсказки: ShowHint не задан");
    form->SB_Glyph.Hint = "Новая подсказка";
    EXPECT_EQ(rest_on(form->SB_Glyph), "Новая подсказка");
    EXPECT_EQ(rest_on(form->Label_Fitted), "") << "no hint";
    Application.ShowHint = false;
    EXPECT_EQ(rest_on(form->SB_Glyph), "");
}

// The times are the program's, written here as the user sees them: a rest of half a second, a
// tip up for two and a half, the next at once within a tenth of leaving one.
TEST_F(DUDUZIV_CONFORMANCE, ATipWaitsForTheRestGoesAfterItsPauseAndTheNextComesAtOnce) {
    form->SB_Text.ShowHint = true;
    driver->leave(*form);
    driver->wait(200);
    move_to_middle(form->SB_Glyph);
    driver->wait(250);
    EXPECT_EQ(driver->tooltip(*form), "") << "not before the rest";
    EXPECT_EQ(tip_within(1000), "Подсказка кнопки");
    // Straight on to the next button: its tip at once, well within the rest.
    move_to_middle(form->SB_Text);
    EXPECT_EQ(tip_within(250), "без подсказки: ShowHint не задан");
    driver->wait(1750);
    EXPECT_EQ(driver->tooltip(*form), "без подсказки: ShowHint не задан") << "still up";
    EXPECT_TRUE(gone_within(2000)) << "gone after its pause";
    // A press takes a tip away, and none comes while the pointer stays on its control.
    driver->leave(*form);
    driver->wait(200);
    move_to_middle(form->SB_Glyph);
    ASSERT_EQ(tip_within(1000), "Подсказка кнопки");
    driver->press(*form, 216, 24);
    EXPECT_TRUE(gone_within(500));
    driver->wait(750);
    EXPECT_EQ(driver->tooltip(*form), "") << "none again while held";
    driver->move_to(*form, 100, 150);
    driver->release(*form, 100, 150);
}

TEST_F(DUDUZIV_CONFORMANCE, FontColourAndGlyphSetAfterTheWindowIsShownAreDrawn) {
    form->Label_Fitted.Font = TFont{"MS Sans Serif", 11, clYellow};
    form->SB_Glyph.Glyph = square_glyph(kBlue);
    const Grab g = grab();
    const TLabel& l = form->Label_Fitted;
    bool yellow = false;
    for (int y = l.Top; y < l.Top + l.Height; ++y)
        for (int x = l.Left; x < l.Left + l.Width; ++x) yellow = yellow || g.at(x, y) == 0xFFFF00;
    EXPECT_TRUE(yellow);
    EXPECT_EQ(first_of(g, form->SB_Glyph, kBlue), (TPoint{211, 19}));
    EXPECT_EQ(first_of(g, form->SB_Glyph, kRed), (TPoint{-1, -1}));
    // A larger font makes a larger label.
    const int narrow = l.Width;
    form->Label_Fitted.Font = TFont{"Tahoma", 13, clYellow};
    EXPECT_GT(l.Width, narrow);
}

// A label that tells, as it goes, whether its form's window was still there.
bool g_window_outlived_a_control = false;
struct WatchingKind : LabelKind {
    using LabelKind::LabelKind;
    ~WatchingKind() override { g_window_outlived_a_control = Owner().Native() != nullptr; }
};
using WatchingLabel = Leaving<WatchingKind>;

// A second window with controls of its own; the watching label, declared first, goes last.
struct OtherForm : TForm {
    OtherForm() : TForm("OtherForm") {
        Caption = "Другое окно";
        ClientWidth = 200;
        ClientHeight = 100;
        BorderStyle = TBorderStyle::bsSingle;
        Color = clBlack;
        Label_Other.SetBounds(60, 10, 5, 5);
        Label_Other.SetCaption("Метка");
        Edit_Other.SetBounds(60, 40, 100, 21);
        Edit_Other.TabOrder = 0;
        SB_Other.SetBounds(10, 10, 33, 33);
        SB_Other.Glyph = square_glyph(kRed);
        SB_Other.Hint = "Подсказка";
        SB_Other.ShowHint = true;
    }
    WatchingLabel Label_Other{*this, "Label_Other"};
    TEdit Edit_Other{*this, "Edit_Other"};
    TSpeedButton SB_Other{*this, "SB_Other"};
};
// The files of a drop, with names beyond ASCII, reach the form as they were named, in their
// order, once per drop.
TEST_F(DUDUZIV_CONFORMANCE, DroppedFilesReachTheFormInTheirOrderWithTheirNames) {
#if defined(_WIN32)
    const std::vector<std::string> files = {"C:\\Игры\\Сохранение 1.ess", "D:\\save Ω.ess"};
#else
    const std::vector<std::string> files = {"/home/игрок/Сохранение 1.ess", "/tmp/save Ω.ess"};
#endif
    EXPECT_TRUE(driver->drop(*form, files));
    EXPECT_TRUE(driver->drop(*form, {files[1]}));
    EXPECT_EQ(form->drops, (std::vector<std::vector<std::string>>{files, {files[1]}}));
}

TEST_F(DUDUZIV_CONFORMANCE, AFormDestroyedWhileShownLetsItsWindowGoBeforeItsControls) {
    struct Case {
        const char* how;
        std::function<OtherForm&()> make;
        std::function<void(OtherForm&)> destroy;
    };
    std::unique_ptr<OtherForm> owned;
    const Case cases[] = {
        {"through the application",
         []() -> OtherForm& { return Application.CreateForm<OtherForm>(); },
         [](OtherForm& other) { Application.DestroyForm(other); }},
        {"by its owner",
         [&]() -> OtherForm& {
             owned = std::make_unique<OtherForm>();
             return *owned;
         },
         [&](OtherForm&) { owned.reset(); }},
    };
    auto& waiting = Application.CreateForm<WaitForm>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        OtherForm& other = c.make();
        driver->show(other);
        driver->move_to(other, 26, 26);
        ASSERT_EQ(other.SB_Other.State(), TButtonState::bsHover);
        ASSERT_EQ(Application.FocusedForm(), &other);
        // Its window goes with the pointer over its button and the focus in its edit box:
        // whatever the window reports as it goes reaches a form whose controls are all still
        // there.
        g_window_outlived_a_control = true;
        const TForm* gone = &other;
        c.destroy(other);
        driver->settle();
        EXPECT_FALSE(g_window_outlived_a_control);
        EXPECT_NE(Application.FocusedForm(), gone);
        // The main form goes on: framed under the pointer, and a modal showing over it gives
        // it the focus back.
        driver->show(*form);
        move_to_middle(form->SB_Glyph);
        EXPECT_NE(grab().at(200, 8), kBlack) << "the main form goes on";
        form->SB_Glyph.OnClick = [&] { waiting.ShowModal(); };
        driver->while_modal([&] {
            driver->press(*form, 216, 24);
            driver->release(*form, 216, 24);
        });
        EXPECT_EQ(Application.FocusedForm(), form);
    }
}

// The columns within rows top..bottom-1 where two pictures differ: what one text put there.
InkSpan changed_columns(const Grab& before, const Grab& after, int top, int bottom) {
    InkSpan span;
    for (int y = std::max(top, 0); y < std::min(bottom, after.height); ++y)
        for (int x = 0; x < after.width; ++x)
            if (before.at(x, y) != after.at(x, y)) {
                span.first = std::min(span.first, x);
                span.last = std::max(span.last, x);
            }
    return span;
}

// The main window's labels that size themselves, with long texts of wide letters: each is as
// wide as the ink it paints. Over the background picture, its ink is what the text changes,
// drawn in a box with room to spare; then it takes its own size. The window is narrower than
// the longest names, so the name's label stands further left for them, in its own row, where
// nothing is drawn over it.
TEST_F(DUDUZIV_CONFORMANCE, TheMainWindowsFittedLabelsAreAsWideAsTheirInk) {
    auto& window = Application.CreateForm<TMainForm>();
    driver->show(window);
    struct Case {
        const char* what;
        TLabel& label;
        int left;
        int clear;  // where the first thing drawn over the label's row begins
        std::string text;
    };
    const Case cases[] = {
        {"a base name of 32 Cyrillic characters", window.Label_Filename, 192, 504,
         file_label("Сохранение перед боем с Шамашем.ess")},
        {"a stored name of 31 wide letters", window.Label_Old_Name, 56, 550,
         "ЖШЩЮWMЖШЩЮWMЖШЩЮWMЖШЩЮWMЖШЩЮWMЖ"},
        {"the stored name and the new one", window.Label_Old_Name, 56, 550,
         "ЖШЩЮWMЖШЩЮWMЖШЩ -> ЮWMЖШЩЮWMЖШЩЮW"},
        {"a short stored name in place", window.Label_Old_Name, 192, 550, "Жмых"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLabel& label = c.label;
        label.AutoSize = false;
        label.SetBounds(c.left, label.Top, 550 - c.left, label.Height);
        label.SetCaption("");
        const Grab ground = driver->grab(window);
        label.SetCaption(c.text);
        const InkSpan ink =
            changed_columns(ground, driver->grab(window), label.Top, label.Top + label.Height);
        label.AutoSize = true;
        label.SetCaption(c.text);
        ASSERT_TRUE(ink.any());
        ASSERT_LT(ink.last, c.clear - 1) << "the whole text shows";
        EXPECT_GE(ink.first, label.Left);
        EXPECT_LT(ink.last, label.Left + label.Width)
            << "ink " << ink.first << ".." << ink.last << ", label " << label.Left << " + "
            << label.Width;
    }
}

// The program's own windows, on every backend: the about window's texts each within its box
// and its fixed "freeware" centred; the dialog's prompt whole for short and long names.
TEST_F(DUDUZIV_CONFORMANCE, TheAboutWindowsTextsStandInTheirBoxesAndFreewareIsCentred) {
    auto& about = Application.CreateForm<TAboutForm>();
    driver->show(about);
    const Grab g = driver->grab(about);
    for (const TControl* c : about.Controls()) {
        if (c->Kind() != ControlKind::StaticText) continue;
        SCOPED_TRACE(c->Name());
        // Right of the picture, in the text's rows: nothing else is drawn there.
        const InkSpan ink = ink_of(g, 130, c->Top, g.width, c->Top + c->Height);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.first, c->Left);
        EXPECT_LT(ink.last, c->Left + c->Width);
    }
    const TStaticText& freeware = about.StaticText7;
    EXPECT_EQ(freeware.Width, 56);
    EXPECT_NEAR(ink_of(g, 130, 192, g.width, 212).middle(), 135 + 56 / 2.0, 1.0);
}

// The new-name dialog opened over a loaded name and typed into at once, with nothing selected
// or deleted first: the focus is in the box with its whole text selected, so the typed name
// replaces the offered one. Without AutoSelect the caret stands at the text's end.
TEST_F(DUDUZIV_CONFORMANCE, ANameTypedAtOnceIntoTheNewNameDialogReplacesTheOfferedOne) {
    struct Case {
        bool auto_select;
        const char* box;       // what the box holds after the typing
        const char* new_name;  // what "Готово" leaves in New_Name (cut to the stored length)
    };
    const Case cases[] = {{true, "Dain", "Dain"}, {false, "KendoDain", "Kendo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auto_select ? "AutoSelect" : "no AutoSelect");
        Renaming.Old_Name.assign("Kendo");
        Renaming.Name_Length = 5;
        Renaming.New_Name.clear();
        auto& query = Application.CreateForm<TQueryForm>();
        query.Edit_Query.AutoSelect = c.auto_select;
        driver->show(query);
        EXPECT_EQ(driver->focus(query), "Edit_Query");
        EXPECT_EQ(query.Edit_Query.Text(), "Kendo") << "the stored name is offered";
        driver->type(query.Edit_Query, "Dain");
        EXPECT_EQ(query.Edit_Query.Text(), c.box);
        query.Button_Ok.Click();
        EXPECT_EQ(Renaming.New_Name.str(), c.new_name);
        Application.DestroyForm(query);
    }
    Renaming.New_Name.clear();
}

// The dialog's first focus and its whole selection come with its first activation only:
// after switching to another program and back, the focus and the caret stand where the user
// left them.
TEST_F(DUDUZIV_CONFORMANCE, TheDialogsFirstFocusAndSelectionComeWithItsFirstActivationOnly) {
    Renaming.Old_Name.assign("Kendo");
    Renaming.Name_Length = 5;
    auto& query = Application.CreateForm<TQueryForm>();
    driver->show(query);
    driver->type(query.Edit_Query, "Da");
    driver->switch_away_and_back(query);
    EXPECT_EQ(driver->focus(query), "Edit_Query");
    driver->type(query.Edit_Query, "in");
    EXPECT_EQ(query.Edit_Query.Text(), "Dain") << "typed on at the caret, nothing selected again";
    driver->key(query, Key::Tab);
    EXPECT_EQ(driver->focus(query), "Button_Ok");
    driver->switch_away_and_back(query);
    EXPECT_EQ(driver->focus(query), "Button_Ok");
    Application.DestroyForm(query);
}

// A box that ends without one of its buttons (the program told to quit while it is up): a
// question answers No, a message OK; and the save whose question ended so leaves the file as
// it was.
TEST_F(DUDUZIV_CONFORMANCE, ABoxEndedWithoutAButtonAnswersNoAndTheSaveLeavesTheFileAlone) {
    struct Case {
        unsigned flags;
        int answer;
    };
    for (const Case& c :
         {Case{MB_YESNO, IDNO}, Case{MB_YESNO | MB_ICONSTOP, IDNO}, Case{MB_OK, IDOK}}) {
        SCOPED_TRACE(c.flags);
        int answer = -1;
        EXPECT_EQ(driver->work_windows(
                      {{test::UserStep::Unanswered, "", "", 0}},
                      [&] { answer = Application.MessageBox("Вопрос", "Проба", c.flags); }),
                  (std::vector<test::Shown>{{"Проба", "Вопрос"}}));
        EXPECT_EQ(answer, c.answer);
    }
    test::save_question_left_unanswered(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, TheNewNamePromptEndsInItsColonForShortAndLongNames) {
    for (int length : {1, 2, 31}) {
        SCOPED_TRACE(length);
        Renaming.Name_Length = std::uint8_t(length);
        auto& query = Application.CreateForm<TQueryForm>();
        driver->show(query);
        TLabel& prompt = query.Label_Query;
        ASSERT_NE(prompt.Caption().find("):"), std::string::npos);
        // The prompt's rows hold nothing but the prompt: its ink is what differs from the
        // face colour there. Fitted, then in a box with room to spare.
        const std::uint32_t face = driver->rgb(clBtnFace);
        auto ink = [&] {
            const Grab g = driver->grab(query);
            InkSpan span;
            for (int y = prompt.Top; y < prompt.Top + prompt.Height; ++y)
                for (int x = 0; x < g.width; ++x)
                    if (g.at(x, y) != face) {
                        span.first = std::min(span.first, x);
                        span.last = std::max(span.last, x);
                    }
            return span;
        };
        const InkSpan fitted = ink();
        const int width = prompt.Width;
        prompt.AutoSize = false;
        prompt.SetBounds(prompt.Left, prompt.Top, 330, prompt.Height);
        const InkSpan roomy = ink();
        ASSERT_TRUE(roomy.any());
        EXPECT_EQ(fitted.last, roomy.last) << "nothing of \"):\" is cut off";
        EXPECT_LT(roomy.last, prompt.Left + width) << "the fitted width holds the ink";
        Application.DestroyForm(query);
    }
}

// The decisions that the core makes and every backend applies, with literal values, those
// that no window of the program meets among them: a maximise box on a single border, a limit
// on an edit box, a dialog centred while the main window is not shown, a question with the
// stop icon.
TEST_F(DUDUZIV_CONFORMANCE, TheFramesButtonsAreThoseTheBorderStyleAndIconsGive) {
    struct Case {
        const char* what;
        TBorderStyle style;
        TBorderIcons icons;
        TFrameButtons buttons;
    };
    const Case cases[] = {
        {"a single border, no icons", TBorderStyle::bsSingle, {}, {}},
        {"a single border, the system menu",
         TBorderStyle::bsSingle,
         {true, false, false},
         {true, false, false, false}},
        {"a single border, every icon",
         TBorderStyle::bsSingle,
         {true, true, true},
         {true, true, true, false}},
        {"sizeable, the maximise box",
         TBorderStyle::bsSizeable,
         {true, false, true},
         {true, false, true, true}},
        {"sizeable, icons without the system menu",
         TBorderStyle::bsSizeable,
         {false, true, true},
         {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& other = Application.CreateForm<OtherForm>();
        other.BorderStyle = c.style;
        other.BorderIcons = c.icons;
        driver->show(other);
        EXPECT_EQ(other.FrameButtons(), c.buttons);
        EXPECT_EQ(driver->frame_buttons(other), c.buttons);
        const Grab client = driver->grab(other);
        EXPECT_EQ((TSize{client.width, client.height}), (TSize{200, 100})) << "its client size";
        Application.DestroyForm(other);
    }
}

TEST_F(DUDUZIV_CONFORMANCE, AnEditBoxTakesItsMaxLengthOrAsManyAsTheSystemHolds) {
    struct Case {
        int max_length, limit;
        const char* typed;
        const char* held;
    };
    const Case cases[] = {
        {0, 2147483646, "Вениамин", "Вениамин"},
        {5, 5, "Вениамин", "Вениа"},
        {1, 1, "Ян", "Я"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_length);
        form->Edit_Box.MaxLength = c.max_length;
        form->Edit_Box.SetText("");
        EXPECT_EQ(form->Edit_Box.EffectiveMaxLength(), c.limit);
        EXPECT_EQ(driver->edit_limit(form->Edit_Box), c.limit);
        driver->type(form->Edit_Box, c.typed);
        EXPECT_EQ(form->Edit_Box.Text(), c.held);
    }
}

// A form placed over the main form is centred over its window while the main form is shown,
// and on the desktop once it is not (closed: the program is ending).
TEST_F(DUDUZIV_CONFORMANCE, ADialogCentresOverTheShownMainWindowElseOnTheDesktop) {
    auto centred = [](const TRect& area, const TRect& outer) {
        return TPoint{std::max(area.left + (area.width - outer.width) / 2, 0),
                      std::max(area.top + (area.height - outer.height) / 2, 0)};
    };
    auto& over_main = Application.CreateForm<WaitForm>();
    EXPECT_EQ(over_main.CentredOver(), form);
    driver->show(over_main);
    const TRect main = driver->outer(*form), first = driver->outer(over_main);
    EXPECT_EQ((TPoint{first.left, first.top}), centred(main, first));
    form->Close();
    auto& on_desktop = Application.CreateForm<WaitForm>();
    EXPECT_EQ(on_desktop.CentredOver(), nullptr);
    driver->show(on_desktop);
    const TSize desktop = driver->desktop();
    const TRect second = driver->outer(on_desktop);
    EXPECT_EQ((TPoint{second.left, second.top}),
              centred({0, 0, desktop.width, desktop.height}, second));
}

TEST_F(DUDUZIV_CONFORMANCE, AMessageBoxOffersTheButtonsDefaultEscapeAndIconOfItsFlags) {
    struct Case {
        unsigned flags;
        test::BoxSeen seen;
    };
    const Case cases[] = {
        {MB_OK, {{IDOK}, IDOK, false, true, IDOK, IDOK}},
        {MB_OK | MB_ICONSTOP, {{IDOK}, IDOK, true, true, IDOK, IDOK}},
        // No Cancel button: Escape leaves the box up, and it has no close box.
        {MB_YESNO, {{IDYES, IDNO}, IDYES, false, false, 0, IDYES}},
        {MB_YESNO | MB_ICONSTOP, {{IDYES, IDNO}, IDYES, true, false, 0, IDYES}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(driver->message_box(c.flags), c.seen);
        EXPECT_FALSE(Application.ModalUp());
    }
}

// A form that a modal showing or a box returns to is the focused one again without a new
// activation; a form shown anew is activated each time.
TEST_F(DUDUZIV_CONFORMANCE, TheWindowAModalShowingReturnsToIsNotActivatedAnew) {
    auto& waiting = Application.CreateForm<WaitForm>();
    int main_activations = 0, waiting_activations = 0;
    form->OnActivate = [&] { ++main_activations; };
    waiting.OnActivate = [&] { ++waiting_activations; };
    for (int round = 0; round < 2; ++round) {
        driver->close_windows(1, [&] { waiting.ShowModal(); });
        driver->close_windows(1, [] { Application.MessageBox("Текст", "Помощь", MB_OK); });
    }
    EXPECT_EQ(waiting_activations, 2);
    EXPECT_EQ(main_activations, 0);
    EXPECT_EQ(Application.FocusedForm(), form);
}

// The drawn controls that take input and the folder dialog, on every backend.
class DUDUZIV_CONFORMANCE_DRAWN : public ConformanceTest {};

TEST_F(DUDUZIV_CONFORMANCE_DRAWN, AListRowIsChosenByClicksKeysAndTheWheelAtLiteralPlaces) {
    test::list_rows_by_clicks_keys_and_wheel(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE_DRAWN, TabGoesThroughTheNativeAndTheDrawnControlsAlike) {
    test::tab_through_native_and_drawn_controls(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE_DRAWN, TheScrollBarsThumbStandsByItsPositionAndFollowsThePointer) {
    test::scroll_bar_by_thumb_track_and_arrows(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE_DRAWN, AHeldArrowOrTrackGoesOnScrollingWhileThePointerStaysOnIt) {
    test::scroll_bar_held_goes_on(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE_DRAWN, TheProgressBarFillsItsShareOfTheWidthInsideItsFrame) {
    test::progress_bar_filled_width(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE_DRAWN, TheFolderDialogGivesTheFolderChosenAndNothingOnCancel) {
    test::folder_chosen_and_cancelled(*driver);
}

// The main window started with a file named, and files dropped on it, on every backend.
TEST_F(DUDUZIV_CONFORMANCE, AFileNamedAtStartLoadsAsAfterTheDialogOrShowsItsBox) {
    test::file_named_at_start(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, DroppedFilesLoadTheFirstAndNothingWhileAModalWindowIsUp) {
    test::files_dropped_on_the_main_window(*driver);
}

// The whole rename as the user does it, on every backend.
TEST_F(DUDUZIV_CONFORMANCE, AWholeRenameThroughTheMainWindowAsTheUserDoesIt) {
    test::rename_through_the_main_window(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, AWholeRenameThroughTheSavesWindowAsTheUserDoesIt) {
    test::rename_through_the_saves_window(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, ARestoreThatCannotBeIsRefusedInTheSavesWindowWithoutAQuestion) {
    test::refused_restores_through_the_saves_window(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, EachTabInTheSavesWindowShowsWhereTheFocusWent) {
    test::each_tab_shows_the_focus(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, TheSavesWindowKeepsToItsLeastSizeAndLaysOutAsDesigned) {
    test::the_saves_window_keeps_its_least_size(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, TheSavesBoxesLongestTextsStandInsideTheirBoxes) {
    test::the_longest_texts_stand_inside_their_boxes(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, TheBackupsDialogsTextsFitTheirButtonsAndRows) {
    test::the_backups_dialog_fits_its_texts(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, EverySavesWindowTextHasItsGlyphsInItsFont) {
    test::every_saves_text_has_its_glyphs(*driver);
}

TEST_F(DUDUZIV_CONFORMANCE, TheSavesWindowSortsSearchesAndOpensAFolderByTheKeys) {
    test::the_saves_window_sorts_searches_and_opens_by_keys(*driver);
}

// The system's popup menu shows the items as given, a line and a disabled item among them;
// the keys move over the line and choose with Enter, whose item's handler runs once the menu
// has gone; Escape chooses none. (Whether the keys stop on a disabled item is the system's.)
TEST_F(DUDUZIV_CONFORMANCE, APopupMenuShowsItsItemsAndTakesTheKeys) {
    std::vector<std::string> clicked;
    TPopupMenu menu("Menu_Sample");
    const auto item = [&](const char* caption, bool enabled) {
        return TMenuItem{caption, enabled, false,
                         [&clicked, caption] { clicked.push_back(caption); }};
    };
    menu.Items = {item("&Первый", true), item("-", true), item("&Второй", true),
                  item("&Третий", false)};
    struct Case {
        std::vector<test::Key> keys;
        int chosen;
    };
    using test::Key;
    const Case cases[] = {
        {{Key::Down, Key::Enter}, 0},
        {{Key::Down, Key::Down, Key::Enter}, 2},  // past the line
        {{Key::Down, Key::Escape}, -1},
        {{Key::Escape}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        clicked.clear();
        int chosen = -2;
        const std::vector<std::string> shown = driver->work_menu(c.keys, [&] {
            chosen = menu.Popup(*form, {10, 10});
        });
        EXPECT_EQ(shown, (std::vector<std::string>{"&Первый", "-", "&Второй", "&Третий"}));
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(clicked, c.chosen < 0 ? std::vector<std::string>{}
                                        : std::vector<std::string>{menu.Items[c.chosen].Caption});
    }
}

TEST_F(DUDUZIV_CONFORMANCE, EveryWindowReadsItsControlsByRoleNameAndAction) {
    test::every_window_reads_its_controls(*driver);
}

}  // namespace
}  // namespace duduziv
