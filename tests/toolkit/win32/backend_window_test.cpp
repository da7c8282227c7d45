// Real windows of the Win32 backend under the display, in what is the system's own: styles,
// sizes and placement, the child controls, the activation rule with modal showings, the dialog
// keys, message boxes, the open-file dialog, and the application's window that carries the
// taskbar entry. (What every backend must draw and do is the conformance suite's.)
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "../sample_form.h"
#include "runtime/utf16.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/win32_backend.h"
#include "window_driver.h"

#include <commctrl.h>

namespace duduziv {
namespace {

using test::SampleForm;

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

// The WM_TIMER messages the thread takes from its queue while a hook is set.
struct TimerMessages {
    TimerMessages() {
        hook_ = SetWindowsHookExW(WH_GETMESSAGE, count, nullptr, GetCurrentThreadId());
    }
    ~TimerMessages() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    TimerMessages(const TimerMessages&) = delete;
    TimerMessages& operator=(const TimerMessages&) = delete;
    static LRESULT CALLBACK count(int code, WPARAM removed, LPARAM message) {
        if (code == HC_ACTION && removed == PM_REMOVE &&
            reinterpret_cast<const MSG*>(message)->message == WM_TIMER)
            ++taken;
        return CallNextHookEx(nullptr, code, removed, message);
    }
    static inline int taken = 0;
    HHOOK hook_;
};

// Work done a step at a time (the saves window renames a save a step): each step started with
// no delay from the last runs in the same turn of the loop, not a timer's tick (10 ms and more
// on Windows) after it; a step cancelled before its turn never runs, and a quit posted from a
// step still ends the loop.
TEST_F(Win32WindowTest, StepsStartedWithNoDelayRunBackToBack) {
    constexpr int kSteps = 200;
    int done = 0;
    int cancelled_ran = 0;
    std::function<void()> step = [&] {
        if (++done == kSteps) {
            Application.Terminate();
            return;
        }
        if (done == 100) {
            // One queued behind the next, cancelled before it comes.
            const int doomed = backend->start_timer(0, [&] { ++cancelled_ran; });
            backend->start_timer(0, step);
            backend->cancel_timer(doomed);
            return;
        }
        backend->start_timer(0, step);
    };
    TimerMessages timers;
    TimerMessages::taken = 0;
    backend->start_timer(0, step);
    backend->run();
    EXPECT_EQ(done, kSteps);
    EXPECT_EQ(cancelled_ran, 0);
    // A turn gives way to input, painting or after a share of time; none of them comes here
    // often enough to take a timer message a step.
    EXPECT_LT(TimerMessages::taken, kSteps / 4) << TimerMessages::taken << " timer messages";
}

// A step that waits in a message loop of its own (a modal window's) for a step it started
// with no delay: that one runs inside the loop, as a timer's call would.
TEST_F(Win32WindowTest, AStepStartedWhileItsTurnWaitsInAModalLoopRunsInThatLoop) {
    bool inner_ran = false, ran_in_the_loop = false;
    backend->start_timer(0, [&] {
        backend->start_timer(0, [&] { inner_ran = true; });
        // The loop gives up after five seconds, so that the test ends when the step never comes.
        const DWORD begun = GetTickCount();
        while (!inner_ran && GetTickCount() - begun < 5000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        ran_in_the_loop = inner_ran;
        Application.Terminate();
    });
    backend->run();
    EXPECT_TRUE(ran_in_the_loop);
}

TEST_F(Win32WindowTest, FormWindowsHaveTheirStylesExactClientSizesAndPlaces) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    HWND hwnd = hwnd_of(main);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(test::window_text(hwnd), L"Проба");
    RECT client, outer;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 220);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    EXPECT_EQ(outer.left, std::max((GetSystemMetrics(SM_CXVIRTUALSCREEN) - w) / 2, 0));
    EXPECT_EQ(outer.top, std::max((GetSystemMetrics(SM_CYVIRTUALSCREEN) - h) / 2, 0));
    test::save_screenshot(hwnd, test::screenshot_path("sample_form.bmp"));

    // The edit box and the push button are system controls at their places.
    HWND edit = child_of(main, "Edit_Box");
    HWND push = child_of(main, "Button_Next");
    EXPECT_EQ(test::class_of(edit), L"Edit");
    EXPECT_EQ(test::class_of(push), L"Button");
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_AUTOHSCROLL);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);  // no limit
    EXPECT_EQ(GetWindowLongW(push, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(test::window_text(push), L"Первый");
    EXPECT_TRUE(IsWindowVisible(push));
    RECT at;
    GetWindowRect(push, &at);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&at), 2);
    EXPECT_EQ(at.left, 190);
    EXPECT_EQ(at.top, 180);
    EXPECT_EQ(at.right - at.left, 60);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), edit) << "the first control in the tab order has the focus";

    // Labels take the size of their text, and follow it when it changes.
    EXPECT_GT(main.Label_Fitted.Width, 20);
    EXPECT_GE(main.Label_Fitted.Height, 11);
    const int short_width = main.Label_Fitted.Width;
    main.Label_Fitted.SetCaption("Введите новое имя персонажа подлиннее");
    EXPECT_GT(main.Label_Fitted.Width, short_width);
    EXPECT_EQ(main.Static_Boxed.Width, 56) << "a static text of fixed size keeps it";
    main.Label_Wide.AutoSize = true;
    main.Label_Wide.SetCaption("Длинный текст за правым краем окна, и ещё длиннее");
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

// Windows sends WM_DPICHANGED when a window goes to a monitor of another resolution, with
// the window's rectangle there that it suggests; Wine, with one resolution for every
// monitor, never does: the test sends it as Windows would.
TEST_F(Win32WindowTest, MovedToAMonitorOfAnotherResolutionTheWindowShowsItsLayoutThere) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    HWND hwnd = hwnd_of(main);
    const test::ClientPicture at_96 = test::paint_client(hwnd);
    // The controls that show text, where the texts are drawn anew (and may take another width).
    const TControl* texts[] = {&main.Label_Fitted, &main.Label_Wide, &main.Static_Boxed,
                               &main.Static_Auto, &main.SB_Text};
    std::vector<TRect> text_boxes;
    for (const TControl* c : texts) text_boxes.push_back(c->BoundsRect());
    RECT outer;
    GetWindowRect(hwnd, &outer);
    // The system's suggestion: a place on the new monitor, the window's size as it guesses.
    auto move_to = [&](int dpi, int left, int top) {
        RECT suggested{left, top, left + outer.right - outer.left, top + outer.bottom - outer.top};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
    };

    move_to(192, 40, 30);
    RECT client, now;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &now);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 440);
    EXPECT_EQ(now.left, 40);
    EXPECT_EQ(now.top, 30);
    EXPECT_EQ(main.ClientWidth, 320) << "the layout keeps its size";
    test::save_screenshot(hwnd, test::screenshot_path("sample_form_192.bmp"));
    // The system's children at their places there, in their fonts at that resolution.
    HWND edit = child_of(main, "Edit_Box");
    RECT at;
    GetWindowRect(edit, &at);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&at), 2);
    EXPECT_EQ(at.left, 16);
    EXPECT_EQ(at.top, 360);
    EXPECT_EQ(at.right - at.left, 200);
    EXPECT_EQ(at.bottom - at.top, 42);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -26) << "Tahoma of 13 pixels at 96 to the inch";

    // What the form draws: pictures, bevels, the glyph and the ground two by two, ...
    const test::ClientPicture at_192 = test::paint_client(hwnd);
    ASSERT_EQ(at_192.width, 640);
    for (const TControl* c : texts) text_boxes.push_back(c->BoundsRect());
    auto in_a_text = [&](int x, int y) {
        for (const TRect& r : text_boxes)
            if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
                return true;
        return false;
    };
    int differing = 0;
    for (int y = 0; y < at_192.height; ++y)
        for (int x = 0; x < at_192.width; ++x)
            if (!in_a_text(x / 2, y / 2) && at_192.at(x, y) != at_96.at(x / 2, y / 2)) ++differing;
    EXPECT_EQ(differing, 0);
    // ... and the fitted label's text drawn in its font of 22 pixels, where that font's
    // measure puts its ink (at 11 pixels stretched it would span other columns).
    const TLabel& label = main.Label_Fitted;
    const TextMetrics big = backend->measure_text(TFont{"MS Sans Serif", 22}, label.Caption());
    int first = INT_MAX, last = INT_MIN;
    for (int y = 2 * label.Top; y < 2 * (label.Top + label.Height); ++y)
        for (int x = 2 * label.Left; x < 2 * (label.Left + label.Width); ++x)
            if (at_192.at(x, y) != 0) {  // the ground is black
                first = std::min(first, x);
                last = std::max(last, x);
            }
    EXPECT_EQ(first, 2 * label.Left + big.ink_left);
    EXPECT_EQ(last + 1, 2 * label.Left + big.ink_right);

    // Back at 96 to the inch, every pixel is as it was.
    move_to(96, 40, 30);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 220);
    EXPECT_TRUE(test::paint_client(hwnd).pixels == at_96.pixels);

    // At 144 the glyph button (200, 8, 33 x 33) covers the window's 300..349 across: a click
    // in the window's pixels reaches the control under it.
    move_to(144, 40, 30);
    test::click_at(hwnd, 299, 20);
    pump();
    EXPECT_EQ(main.clicks, 0);
    test::click_at(hwnd, 300, 20);
    pump();
    EXPECT_EQ(main.clicks, 1);
}

// The system's tooltip window with one tool that the toolkit shows and hides itself (its
// timing and texts are the conformance suite's); hidden until the core shows it.
TEST_F(Win32WindowTest, TheTooltipWindowIsOneToolThatTheToolkitShowsItself) {
    auto& main = Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    HWND tip = test::wait_for_window([&](HWND h) {
        return test::class_of(h) == TOOLTIPS_CLASSW && GetWindow(h, GW_OWNER) == hwnd_of(main);
    });
    ASSERT_TRUE(tip);
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_FALSE(IsWindowVisible(tip));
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
    const auto current_folder = [] {
        wchar_t folder[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, folder);
        return std::wstring(folder);
    };
    const std::wstring started_in = current_folder();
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
        // The chosen file's folder stays free to be renamed or removed.
        EXPECT_EQ(current_folder(), started_in);
    }
    EXPECT_EQ(main.activations, 1);
}

}  // namespace
}  // namespace duduziv
