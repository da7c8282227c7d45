// Real windows of the Win32 backend under the display: styles, sizes and placement, the
// painting of the drawn controls, the flat buttons' mouse states, the activation rule with
// modal showings, the dialog keys, message boxes, the open-file dialog, tooltips, and the
// application's window that carries the taskbar entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "runtime/utf16.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/win32/form_painter.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/win32_backend.h"
#include "window_driver.h"

#include <commctrl.h>

namespace duduziv {
namespace {

using test::ClientPicture;
using test::rgb_of;

// Each pixel tells where it lies in the picture: red = column, green = row.
Bitmap coordinate_picture(int width, int height) {
    Bitmap b{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &b.rgba[(std::size_t(y) * width + x) * 4];
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = 0x40;
            p[3] = 255;
        }
    return b;
}

// A 28 x 28 glyph: near-black ground (its bottom-left pixel) with a red square 8..19.
Bitmap square_glyph() {
    Bitmap b{28, 28, std::vector<std::uint8_t>(28 * 28 * 4)};
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
            std::uint8_t* p = &b.rgba[(std::size_t(y) * 28 + x) * 4];
            const bool inside = x >= 8 && x < 20 && y >= 8 && y < 20;
            p[0] = inside ? 200 : 10;
            p[1] = inside ? 0 : 10;
            p[2] = inside ? 0 : 10;
            p[3] = 255;
        }
    return b;
}

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xC80000;

struct SampleForm : TForm {
    SampleForm() : TForm("SampleForm") {
        Caption = "Проба всех элементов";
        ClientWidth = 320;
        ClientHeight = 200;
        BorderStyle = TBorderStyle::bsSingle;
        BorderIcons = TBorderIcons{.biSystemMenu = true};
        Position = TPosition::poDesktopCenter;
        Color = clBlack;
        OnActivate = [this] { ++activations; };

        Picture.SetBounds(0, 0, 100, 50);
        Picture.Picture = coordinate_picture(103, 53);
        Small_Picture.SetBounds(110, 0, 21, 21);
        Small_Picture.Picture = coordinate_picture(10, 10);
        Line_Top.SetBounds(0, 60, 300, 8);
        Line_Top.Shape = TBevelShape::bsTopLine;
        Line_Bottom.SetBounds(0, 70, 300, 8);
        Label_Text.SetBounds(10, 84, 5, 5);
        Label_Text.Font = TFont{"Tahoma", 13, clYellow};
        Label_Text.SetCaption("Метка");
        Label_Wide.SetBounds(250, 84, 5, 5);
        Label_Wide.Font = Label_Text.Font;
        Label_Wide.SetCaption("Длинный текст за правым краем окна");
        Static_Centred.SetBounds(140, 100, 50, 20);
        Static_Centred.AutoSize = false;
        Static_Centred.Alignment = TAlignment::taCenter;
        Static_Centred.Font = TFont{"Tahoma", 13, clWhite};
        Static_Centred.SetCaption("i");
        SB_Glyph.SetBounds(200, 100, 33, 33);
        SB_Glyph.Glyph = square_glyph();
        SB_Glyph.Hint = "Подсказка кнопки";
        SB_Glyph.ShowHint = true;
        SB_Glyph.OnClick = [this] { ++glyph_clicks; };
        SB_Text.SetBounds(250, 150, 55, 30);
        SB_Text.Font = TFont{"Tahoma", 13, clYellow};
        SB_Text.SetCaption("Ok");
        SB_Text.Hint = "no tooltip: ShowHint is off";
        SB_Text.OnClick = [this] { Close(); };
        Edit_Box.SetBounds(10, 140, 100, 21);
        Edit_Box.TabOrder = 0;
        Button_Push.SetBounds(120, 140, 60, 25);
        Button_Push.SetCaption("Нажать");
        Button_Push.TabOrder = 1;
        Button_Push.OnClick = [this] { ++pushes; };
    }
    TImage Picture{*this, "Picture"};
    TImage Small_Picture{*this, "Small_Picture"};
    TBevel Line_Top{*this, "Line_Top"};
    TBevel Line_Bottom{*this, "Line_Bottom"};
    TLabel Label_Text{*this, "Label_Text"};
    TLabel Label_Wide{*this, "Label_Wide"};
    TStaticText Static_Centred{*this, "Static_Centred"};
    TSpeedButton SB_Glyph{*this, "SB_Glyph"};
    TSpeedButton SB_Text{*this, "SB_Text"};
    TEdit Edit_Box{*this, "Edit_Box"};
    TButton Button_Push{*this, "Button_Push"};
    int activations = 0, glyph_clicks = 0, pushes = 0;
};

// A dialog as the program's new-name dialog is made: no border icons, centred over the main
// window, an edit box and two buttons that are neither default nor cancel.
struct AskForm : TForm {
    AskForm() : TForm("AskForm") {
        Caption = "Вопрос формы ";
        ClientWidth = 345;
        ClientHeight = 120;
        BorderStyle = TBorderStyle::bsSingle;
        BorderIcons = TBorderIcons{};
        Position = TPosition::poMainFormCenter;
        OnActivate = [this] {
            ++activations;
            Edit_Text.SetText("Марина");
        };
        Edit_Text.SetBounds(8, 40, 329, 21);
        Edit_Text.TabOrder = 0;
        Button_Ok.SetBounds(216, 80, 57, 25);
        Button_Ok.SetCaption("Готово");
        Button_Ok.TabOrder = 1;
        Button_Ok.OnClick = [this] {
            answer = Edit_Text.Text();
            Close();
        };
        Button_Cancel.SetBounds(280, 80, 57, 25);
        Button_Cancel.SetCaption("Отмена");
        Button_Cancel.TabOrder = 2;
        Button_Cancel.OnClick = [this] { Close(); };
    }
    TEdit Edit_Text{*this, "Edit_Text"};
    TButton Button_Ok{*this, "Button_Ok"};
    TButton Button_Cancel{*this, "Button_Cancel"};
    int activations = 0;
    std::string answer;
};

FormWindow& window_of(TForm& form) {
    return dynamic_cast<FormWindow&>(*form.Native());
}

HWND hwnd_of(TForm& form) {
    return window_of(form).hwnd();
}

HWND child_of(TForm& form, const char* name) {
    return window_of(form).child_of(*form.FindControl(name));
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class Win32WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::have_display()) GTEST_SKIP() << "no display (DISPLAY is not set)";
        backend = std::make_unique<Win32Backend>();
        Application.Initialize(*backend);
    }
    void TearDown() override {
        Application.Shutdown();
        pump();
    }
    std::unique_ptr<Win32Backend> backend;
};

TEST_F(Win32WindowTest, FormWindowsHaveTheirStylesExactClientSizesAndPlaces) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    HWND hwnd = hwnd_of(main);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(test::window_text(hwnd), L"Проба всех элементов");
    RECT client, outer;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    EXPECT_EQ(outer.left, std::max((GetSystemMetrics(SM_CXVIRTUALSCREEN) - w) / 2, 0) +
                              GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(outer.top, std::max((GetSystemMetrics(SM_CYVIRTUALSCREEN) - h) / 2, 0) +
                             GetSystemMetrics(SM_YVIRTUALSCREEN));
    test::save_screenshot(hwnd, test::screenshot_path("sample_form.bmp"));

    // The edit box and the push button are system controls at their places.
    HWND edit = child_of(main, "Edit_Box");
    HWND push = child_of(main, "Button_Push");
    EXPECT_EQ(test::class_of(edit), L"Edit");
    EXPECT_EQ(test::class_of(push), L"Button");
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_AUTOHSCROLL);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);  // no limit
    EXPECT_EQ(GetWindowLongW(push, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(test::window_text(push), L"Нажать");
    EXPECT_TRUE(IsWindowVisible(push));
    RECT at;
    GetWindowRect(push, &at);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&at), 2);
    EXPECT_EQ(at.left, 120);
    EXPECT_EQ(at.top, 140);
    EXPECT_EQ(at.right - at.left, 60);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), edit) << "the first control in the tab order has the focus";

    // Labels take the size of their text, and follow it when it changes.
    EXPECT_GT(main.Label_Text.Width, 20);
    EXPECT_GE(main.Label_Text.Height, 13);
    const int short_width = main.Label_Text.Width;
    main.Label_Text.SetCaption("Метка подлиннее");
    EXPECT_GT(main.Label_Text.Width, short_width);
    EXPECT_EQ(main.Static_Centred.Width, 50) << "a static text of fixed size keeps it";
    main.Label_Wide.SetCaption(main.Label_Wide.Caption() + " и ещё длиннее");
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 320) << "a wide label is clipped, the window does not grow";

    // The dialog: caption only, framed as a dialog, centred over the main window.
    auto& ask = Application.CreateForm<AskForm>();
    test::run_with_script([&] { ask.ShowModal(); },
                          [&] {
                              HWND dialog = test::wait_for_top_level(
                                  GetCurrentProcessId(), L"DuduzivForm", L"Вопрос формы ");
                              ASSERT_TRUE(dialog);
                              test::save_screenshot(dialog, test::screenshot_path("ask_form.bmp"));
                              PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                          });
    HWND dialog = hwnd_of(ask);
    EXPECT_EQ(GetWindowLongW(dialog, GWL_STYLE) & (WS_CAPTION | WS_SYSMENU), WS_CAPTION);
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), GetWindow(hwnd, GW_OWNER))
        << "owned by the application's window, as the main window is";
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 345);
    EXPECT_EQ(client.bottom, 120);
    RECT d;
    GetWindowRect(dialog, &d);
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(d.left, std::max(outer.left + (w - (d.right - d.left)) / 2, 0L));
    EXPECT_EQ(d.top, std::max(outer.top + (h - (d.bottom - d.top)) / 2, 0L));
}

TEST_F(Win32WindowTest, PicturesBevelsAndLabelsArePaintedInPlace) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    const ClientPicture p = test::paint_client(hwnd_of(main));
    ASSERT_EQ(p.width, 320);

    // (control size - picture size) / 2, rounded toward zero, clipped to the control.
    struct Case {
        int x, y;
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {0, 0, 0x010140},     // 103 x 53 in 100 x 50: offset -1 (not -2)
        {99, 49, 0x643240},   // the control's last pixel shows picture pixel 100, 50
        {115, 5, 0x000040},   // 10 x 10 in 21 x 21: offset 5 (not 6)
        {114, 5, kBlack},     // left of it the form's background
        {124, 14, 0x090940},  // its last pixel
        {125, 14, kBlack},
        {100, 10, kBlack},  // the large picture is clipped at its control's edge
        {5, 60, rgb_of(GetSysColor(COLOR_BTNSHADOW))},  // top line: rows 0 and 1
        {5, 61, rgb_of(GetSysColor(COLOR_BTNHIGHLIGHT))},
        {5, 62, kBlack},
        {5, 75, kBlack},  // bottom line: rows Height-2 and Height-1
        {5, 76, rgb_of(GetSysColor(COLOR_BTNSHADOW))},
        {299, 77, rgb_of(GetSysColor(COLOR_BTNHIGHLIGHT))},
        {300, 77, kBlack},
        {202, 102, kBlack},  // the glyph's ground is transparent
        {210, 110, kRed},    // its square at offset (33 - 28) / 2 = 2
        {200, 100, kBlack},  // no frame at rest
    };
    for (const Case& c : cases) EXPECT_EQ(p.at(c.x, c.y), c.pixel) << "at " << c.x << ", " << c.y;

    // Transparent text: yellow letters, no box behind them.
    int yellow = 0, black = 0;
    const TLabel& label = main.Label_Text;
    for (int y = label.Top; y < label.Top + label.Height; ++y)
        for (int x = label.Left; x < label.Left + label.Width; ++x) {
            yellow += p.at(x, y) == 0xFFFF00;
            black += p.at(x, y) == kBlack;
        }
    EXPECT_GT(yellow, 10);
    EXPECT_GT(black, yellow);

    // The centred static text: its letter's white columns lie about the middle of its box.
    const TStaticText& centred = main.Static_Centred;
    int first = INT_MAX, last = -1;
    for (int y = centred.Top; y < centred.Top + centred.Height; ++y)
        for (int x = centred.Left; x < centred.Left + centred.Width; ++x)
            if (p.at(x, y) == 0xFFFFFF) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GE(last, first) << "no text drawn in the static text";
    EXPECT_NEAR((first + last) / 2.0, centred.Left + centred.Width / 2.0, 2.0);
    test::save_screenshot(hwnd_of(main), test::screenshot_path("sample_form_painted.bmp"));
}

TEST_F(Win32WindowTest, FlatButtonsFrameUnderThePointerSinkWhileHeldAndClickOnRelease) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    HWND hwnd = hwnd_of(main);
    const std::uint32_t light = rgb_of(GetSysColor(COLOR_BTNHIGHLIGHT));
    const std::uint32_t shadow = rgb_of(GetSysColor(COLOR_BTNSHADOW));

    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(210, 110));
    ClientPicture p = test::paint_client(hwnd);
    EXPECT_EQ(p.at(200, 100), light) << "raised frame: light top-left";
    EXPECT_EQ(p.at(232, 132), shadow) << "raised frame: dark bottom-right";
    EXPECT_EQ(p.at(210, 110), kRed);
    EXPECT_EQ(p.at(222, 122), kBlack);
    // The pointer leaving the window is tracked, and takes the frame away.
    TRACKMOUSEEVENT track{sizeof track, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    EXPECT_TRUE(track.dwFlags & TME_LEAVE);
    EXPECT_EQ(track.hwndTrack, hwnd);
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(test::paint_client(hwnd).at(200, 100), kBlack);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(210, 110));
    EXPECT_EQ(test::paint_client(hwnd).at(200, 100), light);

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(210, 110));
    p = test::paint_client(hwnd);
    EXPECT_EQ(p.at(200, 100), shadow) << "sunken frame: dark top-left";
    EXPECT_EQ(p.at(232, 132), light);
    EXPECT_EQ(p.at(210, 110), kBlack) << "the glyph moved one pixel right and down";
    EXPECT_EQ(p.at(222, 122), kRed);
    EXPECT_EQ(GetCapture(), hwnd);

    // Released outside: no click, and the frame is gone.
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 190));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 190));
    EXPECT_EQ(main.glyph_clicks, 0);
    p = test::paint_client(hwnd);
    EXPECT_EQ(p.at(200, 100), kBlack);

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(201, 101));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(232, 132));
    EXPECT_EQ(main.glyph_clicks, 1);

    // The captioned button ends the program's main window, as the about window's Ok does.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(260, 160));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(260, 160));
    EXPECT_TRUE(Application.Terminated());
}

TEST_F(Win32WindowTest, TooltipsOnlyForHintedControlsWithTheDelays) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    HWND tip = test::wait_for_window([&](HWND h) {
        return test::class_of(h) == TOOLTIPS_CLASSW && GetWindow(h, GW_OWNER) == hwnd_of(main);
    });
    ASSERT_TRUE(tip);
    ASSERT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_STREQ(text, L"Подсказка кнопки");
    EXPECT_EQ(tool.rect.left, 200);
    EXPECT_EQ(tool.rect.bottom, 133);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 0);
}

TEST_F(Win32WindowTest, ModalFormsKeepTheActivationRuleAndIgnoreEnterAndEscape) {
    auto& main = Application.CreateForm<SampleForm>();
    auto& ask = Application.CreateForm<AskForm>();
    Application.ShowMainForm();
    EXPECT_EQ(main.activations, 1);
    HWND main_hwnd = hwnd_of(main);

    for (int showing = 1; showing <= 2; ++showing) {
        int result = -1;
        test::run_with_script(
            [&] { result = ask.ShowModal(); },
            [&] {
                HWND dialog = test::wait_for_top_level(GetCurrentProcessId(), L"DuduzivForm",
                                                       L"Вопрос формы ");
                ASSERT_TRUE(dialog);
                EXPECT_FALSE(IsWindowEnabled(main_hwnd)) << "the main window is disabled";
                HWND edit = GetWindow(dialog, GW_CHILD);
                ASSERT_TRUE(test::wait_until([&] { return test::focus_of(dialog) == edit; }));
                EXPECT_EQ(test::window_text(edit), L"Марина");
                // Enter and Escape in the edit box; the typed x arrives after them.
                test::press_key(edit, VK_RETURN);
                test::press_key(edit, VK_ESCAPE);
                PostMessageW(edit, EM_SETSEL, 6, 6);
                test::type_text(edit, L" Ёж");
                ASSERT_TRUE(
                    test::wait_until([&] { return test::window_text(edit) == L"Марина Ёж"; }));
                EXPECT_TRUE(IsWindowVisible(dialog)) << "Enter and Escape do not end the dialog";
                HWND ok = FindWindowExW(dialog, nullptr, L"Button", L"Готово");
                HWND cancel = FindWindowExW(dialog, nullptr, L"Button", L"Отмена");
                // Tab goes through the tab order and round again.
                for (HWND next : {ok, cancel, edit}) {
                    test::press_key(test::focus_of(dialog), VK_TAB);
                    EXPECT_TRUE(test::wait_until([&] { return test::focus_of(dialog) == next; }));
                }
                if (showing == 1) {
                    PostMessageW(ok, BM_CLICK, 0, 0);
                } else {
                    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);  // as Alt+F4 does
                }
            });
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(ask.activations, showing) << "once per showing";
        EXPECT_EQ(main.activations, 1) << "coming back is no new activation";
        EXPECT_FALSE(IsWindowVisible(hwnd_of(ask)));
        EXPECT_TRUE(IsWindowEnabled(main_hwnd));
        EXPECT_EQ(GetActiveWindow(), main_hwnd);
        EXPECT_EQ(Application.FocusedForm(), &main);
    }
    EXPECT_EQ(ask.answer, "Марина Ёж") << "only the first showing ended through Готово";

    // Another program's window and back: no new activation either.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    pump();
    EXPECT_NE(GetActiveWindow(), main_hwnd);
    SetActiveWindow(main_hwnd);
    pump();
    EXPECT_EQ(GetActiveWindow(), main_hwnd);
    DestroyWindow(other);
    EXPECT_EQ(main.activations, 1);
}

TEST_F(Win32WindowTest, ApplicationWindowHasTheTaskbarEntryOwnsTheFormsAndPassesThemOn) {
    auto& main = Application.CreateForm<SampleForm>();
    auto& ask = Application.CreateForm<AskForm>();
    Application.ShowMainForm();
    HWND main_hwnd = hwnd_of(main);
    HWND app = GetWindow(main_hwnd, GW_OWNER);
    ASSERT_TRUE(app) << "the main window is owned, so it has no taskbar button of its own";
    EXPECT_EQ(test::window_text(app), utf8_to_wide(Application.Title));
    EXPECT_FALSE(Application.Title.empty());
    EXPECT_FALSE(GetWindow(app, GW_OWNER));
    EXPECT_TRUE(IsWindowVisible(app)) << "a visible unowned window: the taskbar shows it";
    const LONG style = GetWindowLongW(app, GWL_STYLE);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_FALSE(GetWindowLongW(app, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongW(main_hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    ASSERT_TRUE(backend->program_icon()) << "this test program carries the MAINICON resource";
    for (WPARAM size : {ICON_BIG, ICON_SMALL})
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(app, WM_GETICON, size, 0)),
                  backend->program_icon());
    RECT r;
    GetClientRect(app, &r);
    EXPECT_TRUE(IsRectEmpty(&r)) << "nothing of it shows";
    EXPECT_EQ(GetActiveWindow(), main_hwnd) << "showing it did not take the activation";

    // Activating it (as its taskbar button does) activates the main window, which counts as no
    // new activation.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    pump();
    ASSERT_EQ(GetActiveWindow(), other);
    SetActiveWindow(app);
    pump();
    EXPECT_EQ(GetActiveWindow(), main_hwnd);
    DestroyWindow(other);
    pump();

    // Minimised through it, the forms go; restored, they come back and the main window is
    // active again, still without a new activation.
    SendMessageW(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(app));
    EXPECT_FALSE(IsWindowVisible(main_hwnd));
    SendMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    pump();
    EXPECT_FALSE(IsIconic(app));
    EXPECT_TRUE(IsWindowVisible(main_hwnd));
    EXPECT_EQ(GetActiveWindow(), main_hwnd);
    EXPECT_EQ(main.activations, 1);

    // While a modal form is up it is disabled with the main window, and closing it does
    // nothing.
    test::run_with_script([&] { ask.ShowModal(); },
                          [&] {
                              HWND dialog = test::wait_for_top_level(
                                  GetCurrentProcessId(), L"DuduzivForm", L"Вопрос формы ");
                              ASSERT_TRUE(dialog);
                              EXPECT_EQ(GetWindow(dialog, GW_OWNER), app);
                              EXPECT_FALSE(IsWindowEnabled(app));
                              SendMessageW(app, WM_CLOSE, 0, 0);
                              EXPECT_FALSE(Application.Terminated());
                              EXPECT_TRUE(IsWindowVisible(dialog));
                              PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                          });
    EXPECT_TRUE(IsWindowEnabled(app));
    EXPECT_EQ(GetActiveWindow(), main_hwnd);
    EXPECT_EQ(main.activations, 1);

    // Its close command closes the main window, which ends the run.
    SendMessageW(app, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(Application.Terminated());
}

TEST_F(Win32WindowTest, MessageBoxesAreTheSystemsOwnedByTheActiveForm) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    HWND main_hwnd = hwnd_of(main);
    struct Case {
        unsigned flags;
        int press;
        bool icon;
    };
    const Case cases[] = {{MB_OK, IDOK, false},
                          {MB_YESNO, IDYES, false},
                          {MB_YESNO, IDNO, false},
                          {MB_OK | MB_ICONSTOP, IDOK, true}};
    const std::string text = "Заголовок:\n\r\r1. правило\n\r0. последнее\r\n\t\tподпись.";
    for (const Case& c : cases) {
        int answer = 0;
        test::run_with_script(
            [&] { answer = backend->message_box(text, "Помощь", c.flags); },
            [&] {
                HWND box = test::wait_for_top_level(GetCurrentProcessId(), L"#32770", L"Помощь");
                ASSERT_TRUE(box);
                EXPECT_EQ(GetWindow(box, GW_OWNER), main_hwnd);
                EXPECT_FALSE(IsWindowEnabled(main_hwnd));
                EXPECT_FALSE(IsWindowEnabled(GetWindow(main_hwnd, GW_OWNER)))
                    << "the application's window, whose close would end the run";
                wchar_t shown[512] = {};
                GetDlgItemTextW(box, 0xFFFF, shown, 512);
                EXPECT_EQ(std::wstring(shown), utf8_to_wide(text)) << "CR and LF as they are";
                const bool yes_no = (c.flags & 0xF) == MB_YESNO;
                EXPECT_EQ(GetDlgItem(box, IDYES) != nullptr, yes_no);
                EXPECT_EQ(GetDlgItem(box, IDNO) != nullptr, yes_no);
                HWND icon = GetDlgItem(box, 0x0440);
                EXPECT_EQ(icon && SendMessageW(icon, STM_GETICON, 0, 0) != 0, c.icon);
                PostMessageW(GetDlgItem(box, c.press), BM_CLICK, 0, 0);
            });
        EXPECT_EQ(answer, c.press);
        EXPECT_TRUE(IsWindowEnabled(main_hwnd));
    }
    EXPECT_EQ(main.activations, 1);
}

TEST_F(Win32WindowTest, OpenFileDialogIsExplorerStyleAndKeepsTheLastPath) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    test::TempDir dir;
    const std::string chosen = dir.write("Сохранение.ess", "TES3");
    TOpenDialog dialog("Open_File");
    dialog.Filter = "Файлы сохранненых игр *.ess|*.ess";

    struct Step {
        std::string type;     // typed into the file name box; empty: Cancel
        std::string offered;  // what the box offers at the start
        bool chosen;
    };
    const Step steps[] = {
        {chosen, "", true}, {"", chosen, false}, {dir.file("нет такого.ess"), chosen, true}};
    for (const Step& step : steps) {
        bool result = false;
        test::run_with_script(
            [&] { result = dialog.Execute(); },
            [&] {
                HWND box = test::wait_for_dialog(GetCurrentProcessId());
                ASSERT_TRUE(box);
                EXPECT_EQ(GetWindow(box, GW_OWNER), hwnd_of(main));
                EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & WS_THICKFRAME) << "resizable";
                HWND read_only = GetDlgItem(box, 0x410);  // chx1
                EXPECT_FALSE(read_only && IsWindowVisible(read_only));
                wchar_t text[1024] = {};
                GetDlgItemTextW(box, 0x470, text, 1024);  // cmb1: the filter
                EXPECT_STREQ(text, L"Файлы сохранненых игр *.ess");
                // cmb13: the file name; the dialog opens the folder of the path it is offered
                GetDlgItemTextW(box, 0x47C, text, 1024);
                const std::wstring offered = utf8_to_wide(step.offered);
                EXPECT_EQ(std::wstring(text), offered.substr(offered.find_last_of(L'\\') + 1));
                if (step.type.empty()) {
                    PostMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
                } else {
                    SetDlgItemTextW(box, 0x47C, utf8_to_wide(step.type).c_str());
                    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                }
            });
        EXPECT_EQ(result, step.chosen);
        EXPECT_EQ(dialog.FileName, step.type.empty() ? step.offered : step.type);
    }
    EXPECT_EQ(main.activations, 1);
}

}  // namespace
}  // namespace duduziv

namespace duduziv {
namespace {

// The first and last columns within rows top..bottom-1 that are not the black background: the
// text's ink, its softened edges included.
struct InkSpan {
    int first = INT_MAX, last = -1;
    double middle() const { return (first + last) / 2.0; }
};
InkSpan ink_of(const ClientPicture& p, int top, int bottom) {
    InkSpan span;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) != kBlack) {
                span.first = std::min(span.first, x);
                span.last = std::max(span.last, x);
            }
    return span;
}

// The new-name prompt fitted to its text above the same text in a box wide enough for any,
// and the about window's fixed, centred "freeware".
struct TextForm : TForm {
    TextForm() : TForm("TextForm") {
        ClientWidth = 400;
        ClientHeight = 140;
        Color = clBlack;
        Fitted.SetBounds(8, 16, 5, 5);
        Fitted.Font = TFont{"MS Sans Serif", 11, clWhite};
        Wide.SetBounds(8, 60, 390, 20);
        Wide.AutoSize = false;
        Wide.Font = Fitted.Font;
        Boxed.SetBounds(135, 100, 56, 20);
        Boxed.AutoSize = false;
        Boxed.Alignment = TAlignment::taCenter;
        Boxed.Font = TFont{"Tahoma", 13, clYellow};
        Boxed.SetCaption("freeware");
    }
    TLabel Fitted{*this, "Fitted"};
    TLabel Wide{*this, "Wide"};
    TStaticText Boxed{*this, "Boxed"};
};

TEST_F(Win32WindowTest, FittedTextsShowAllTheirInkAndCentredTextsSitMidBox) {
    auto& form = Application.CreateForm<TextForm>();
    Application.ShowMainForm();
    for (const char* length : {"1", "2", "5", "10", "31"}) {
        const std::string prompt =
            std::string("Введите новое имя персонажа (символов не более ") + length + "):";
        form.Fitted.SetCaption(prompt);
        form.Wide.SetCaption(prompt);
        const ClientPicture p = test::paint_client(hwnd_of(form));
        const InkSpan fitted = ink_of(p, 16, 16 + form.Fitted.Height);
        const InkSpan wide = ink_of(p, 60, 80);
        ASSERT_GE(wide.last, wide.first) << length;
        EXPECT_EQ(fitted.last, wide.last) << "the prompt for " << length << " ends in its \":\"";
        EXPECT_LT(fitted.last, form.Fitted.Left + form.Fitted.Width)
            << "its measured width holds its ink";
    }
    const InkSpan boxed = ink_of(test::paint_client(hwnd_of(form)), 100, 120);
    ASSERT_GE(boxed.last, boxed.first);
    EXPECT_NEAR(boxed.middle(), 135 + 56 / 2.0, 1.0) << boxed.first << ".." << boxed.last;
}

TEST_F(Win32WindowTest, NoHoverFrameOutlivesAWindowThatTookThePointer) {
    auto& main = Application.CreateForm<SampleForm>();
    auto& ask = Application.CreateForm<AskForm>();
    Application.ShowMainForm();
    HWND hwnd = hwnd_of(main);
    SetCursorPos(0, 0);  // outside the window, wherever the box or dialog comes up
    TOpenDialog dialog("Open_File");
    struct Case {
        const char* what;
        std::function<void()> action;
        const wchar_t* window_class;
    };
    const Case cases[] = {
        {"message box", [&] { backend->message_box("Текст", "Помощь", MB_OK); }, L"#32770"},
        {"file dialog", [&] { dialog.Execute(); }, L"#32770"},
        {"modal form", [&] { ask.ShowModal(); }, L"DuduzivForm"},
    };
    for (const Case& c : cases) {
        main.SB_Glyph.OnClick = c.action;
        test::run_with_script(
            [&] {
                SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(210, 110));
                ASSERT_NE(test::paint_client(hwnd).at(200, 100), kBlack) << "framed at first";
                SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(210, 110));
                SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(210, 110));
            },
            [&] {
                HWND shown = test::wait_for_window([&](HWND h) {
                    DWORD pid = 0;
                    GetWindowThreadProcessId(h, &pid);
                    return pid == GetCurrentProcessId() && h != hwnd && IsWindowVisible(h) &&
                           test::class_of(h) == c.window_class && IsWindowEnabled(h);
                });
                ASSERT_TRUE(shown) << c.what;
                PostMessageW(shown, WM_SYSCOMMAND, SC_CLOSE, 0);
            });
        pump();
        EXPECT_EQ(test::paint_client(hwnd).at(200, 100), kBlack)
            << "no frame once the " << c.what << " has gone";
    }
}

}  // namespace
}  // namespace duduziv
