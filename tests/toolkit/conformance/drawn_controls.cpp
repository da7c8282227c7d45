// The drawn controls and the folder dialog in their sample form, on the driver's backend. The
// list holds 2 000 rows, four in view, each 70 pixels high below its one-pixel frame at y 36
// (row i of the view from y 37 + 70 i); the scroll bar stands at 260, 36 (16 x 160: arrows of
// 16, a track of 128); the progress bar at 8, 326 (202 x 16).
#include "drawn_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../sample_form.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"

namespace duduziv::test {

namespace {

ListSampleForm& shown_sample(Driver& driver) {
    auto& form = Application.CreateForm<ListSampleForm>();
    driver.show(form);
    return form;
}

void click(Driver& driver, TForm& form, int x, int y, TShiftState shift = {}) {
    driver.press(form, x, y, shift);
    driver.release(form, x, y, shift);
}

// A click on the middle of the row in view.
void click_row(Driver& driver, TForm& form, int in_view, TShiftState shift = {}) {
    click(driver, form, 60, 37 + 70 * in_view + 30, shift);
}

// Whether any pixel of the rectangle is other than `ground`.
bool inked(const Grab& g, const TRect& r, std::uint32_t ground) {
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x)
            if (g.at(x, y) != ground) return true;
    return false;
}

}  // namespace

void list_rows_by_clicks_keys_and_wheel(Driver& driver) {
    ListSampleForm& form = shown_sample(driver);
    ListBoxKind& rows = form.Rows;
    ASSERT_EQ(rows.VisibleRows(), 4);
    form.rows_asked = 0;
    const Grab first = driver.grab(form);
    EXPECT_GT(form.rows_asked, 0);
    EXPECT_LE(form.rows_asked, 8) << "only the rows in view are asked for, of 2 000";
    // The 128 x 128 chessboard at 64 x 64: every pixel the mean of two black and two white.
    EXPECT_EQ(first.at(11 + 10, 40 + 10), 0x808080u);
    EXPECT_EQ(first.at(11 + 63, 40 + 63), 0x808080u);
    // The first row's three lines are centred in it, one under the other: its third line's
    // ink stands in the third line's place, right of where the shorter second line ends, and
    // nowhere below it; the second row has no third line.
    const int line = driver.backend().measure_text(rows.Font, "").height;
    const int text_left = 8 + 1 + 2 + 64 + 4;
    const int past_second = text_left + driver.backend().measure_text(rows.Font, "Уровень 7").width;
    const int text_right = 8 + 242 - 1 - kScrollBarWidth - 1;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const int lines = row == 0 ? 3 : 2, top = 37 + 70 * row + (70 - lines * line) / 2;
        const TRect third{past_second + 2, top + 2 * line, text_right - past_second - 2, line};
        EXPECT_EQ(inked(first, third, driver.rgb(clWindow)), row == 0);
        const TRect below{third.left, third.top + line, third.width,
                          37 + 70 * row + 70 - third.top - line};
        EXPECT_FALSE(inked(first, below, driver.rgb(clWindow)));
    }

    click_row(driver, form, 2);
    EXPECT_EQ(driver.focus(form), "Rows");
    EXPECT_EQ(rows.ItemIndex(), 2);
    EXPECT_EQ(rows.SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(form.selection_changes, 1);
    EXPECT_EQ(driver.grab(form).at(200, 37 + 140 + 2), driver.rgb(clHighlight));
    click_row(driver, form, 0, {.shift = true});
    EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{0, 1, 2}));
    click_row(driver, form, 1, {.ctrl = true});
    EXPECT_EQ(rows.SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(form.selection_changes, 3);

    struct Step {
        Key key;
        int current, top;
    };
    const Step steps[] = {
        {Key::Down, 2, 0},
        {Key::Down, 3, 0},
        {Key::Down, 4, 1},      // from the last row in view: the rows scroll by one
        {Key::PageDown, 8, 5},  // by the four rows in view, the current row kept in view
        {Key::End, 1999, 1996},
        {Key::Home, 0, 0},
    };
    for (const Step& step : steps) {
        driver.key(form, step.key);
        EXPECT_EQ(rows.ItemIndex(), step.current);
        EXPECT_EQ(rows.SelectedRows(), std::vector<int>{step.current});
        EXPECT_EQ(rows.TopRow(), step.top);
    }
    // One notch toward the user scrolls three rows (the system's number of lines).
    EXPECT_EQ(driver.backend().wheel_scroll_lines(), 3);
    driver.wheel(form, 100, 150, -1);
    EXPECT_EQ(rows.TopRow(), 3);
    driver.wheel(form, 100, 150, 1);
    EXPECT_EQ(rows.TopRow(), 0);

    driver.double_click(form, 60, 37 + 70 + 30);
    EXPECT_EQ(form.activated, std::vector<int>{1});
    driver.key(form, Key::Enter);
    EXPECT_EQ(form.activated, (std::vector<int>{1, 1}));
}

void tab_through_native_and_drawn_controls(Driver& driver) {
    ListSampleForm& form = shown_sample(driver);
    form.Name_Box.SetText("Marina");
    EXPECT_EQ(driver.focus(form), "Name_Box");
    // The drawn list is told each time it gets the focus and loses it.
    struct Step {
        Key key;
        const char* focus;
        int focus_ins, focus_outs;
    };
    const Step steps[] = {
        {Key::Tab, "Rows", 1, 0},
        {Key::Tab, "Button_Go", 1, 1},
        {Key::Tab, "Name_Box", 1, 1},
        {Key::BackTab, "Button_Go", 1, 1},
        {Key::BackTab, "Rows", 2, 1},
    };
    for (const Step& step : steps) {
        driver.key(form, step.key);
        EXPECT_EQ(driver.focus(form), step.focus);
        EXPECT_EQ(form.Rows.focus_ins, step.focus_ins) << step.focus;
        EXPECT_EQ(form.Rows.focus_outs, step.focus_outs) << step.focus;
        // Tab and Shift+Tab into an edit box select its whole text: what is typed replaces it.
        if (step.focus == std::string("Name_Box")) {
            driver.type(form.Name_Box, "Bo");
            EXPECT_EQ(form.Name_Box.Text(), "Bo");
        }
    }
    driver.key(form, Key::Down);
    EXPECT_EQ(form.Rows.ItemIndex(), 0) << "the keys go to the list that has the focus";
    // A click on the scroll bar, which takes no focus, leaves it where it is.
    click(driver, form, 265, 150);
    EXPECT_EQ(driver.focus(form), "Rows");
    EXPECT_EQ(form.Rows.focus_outs, 1);
    // The wheel turned where no control is reaches the list with the focus.
    driver.wheel(form, 285, 250, -1);
    EXPECT_EQ(form.Rows.TopRow(), 3);
}

void scroll_bar_by_thumb_track_and_arrows(Driver& driver) {
    ListSampleForm& form = shown_sample(driver);
    TScrollBar& bar = form.Bar;
    bar.SetPosition(50);
    // A thumb of 128 * 10 / 110 = 11 pixels; its top at (128 - 11) * 50 / 100 = 58 below the
    // track's top at 52.
    const Grab g = driver.grab(form);
    EXPECT_EQ(g.at(265, 109), driver.rgb(clScrollBar));
    EXPECT_EQ(g.at(265, 110), driver.rgb(clBtnHighlight));
    EXPECT_EQ(g.at(265, 120), driver.rgb(clBtnShadow));
    EXPECT_EQ(g.at(265, 121), driver.rgb(clScrollBar));
    struct Step {
        const char* what;
        std::function<void()> act;
        int position;
    };
    const Step steps[] = {
        {"a click in the track below the thumb", [&] { click(driver, form, 265, 150); }, 60},
        {"a click in the track above the thumb", [&] { click(driver, form, 265, 60); }, 50},
        {"the down arrow", [&] { click(driver, form, 265, 190); }, 51},
        {"the up arrow", [&] { click(driver, form, 265, 40); }, 50},
        {"the thumb dragged 30 pixels down",
         [&] {
             driver.press(form, 265, 115);
             driver.move_to(form, 265, 145);
             driver.release(form, 265, 145);
         },
         75},  // its top at 88: (88 * 100 + 58) / 117, rounded down
    };
    int changes = 0;
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(bar.Position(), step.position) << step.what;
        EXPECT_EQ(form.bar_changes, ++changes) << step.what;
    }
    // At either end, an arrow or a page goes no further than the end, and a bar that did not
    // move is not told as moved. (A thumb of 11 pixels: at 95 from y 163 to 173, at 5 from 57
    // to 67.)
    struct End {
        const char* what;
        int from, y, position;
        bool moved;
    };
    const End ends[] = {
        {"the down arrow at the end", 100, 190, 100, false},
        {"the up arrow at the start", 0, 40, 0, false},
        {"a page below the thumb near the end", 95, 176, 100, true},
        {"a page above the thumb near the start", 5, 54, 0, true},
    };
    for (const End& end : ends) {
        bar.SetPosition(end.from);
        const int before = form.bar_changes;
        click(driver, form, 265, end.y);
        EXPECT_EQ(bar.Position(), end.position) << end.what;
        EXPECT_EQ(form.bar_changes - before, end.moved ? 1 : 0) << end.what;
    }
    // The list's own bar, along its right side: a click low in its track scrolls a page.
    click(driver, form, 8 + 242 - 1 - 8, 36 + 282 - 30);
    EXPECT_EQ(form.Rows.TopRow(), 4);
    // Its thumb (8 pixels, in a track of 248 from y 53) follows the pointer after the press,
    // off the bar too, and its release over the rows chooses none of them. At 4 of 1 996 it
    // stands from y 53; taken 3 pixels into it, its top goes to where the pointer takes it.
    struct Drag {
        int x, y, top;
    };
    const std::vector<int> chosen = form.Rows.SelectedRows();
    driver.press(form, 241, 56);
    for (const Drag& drag : {Drag{241, 176, 998}, Drag{100, 330, 1996}, Drag{100, 116, 499}}) {
        driver.move_to(form, drag.x, drag.y);
        EXPECT_EQ(form.Rows.TopRow(), drag.top) << "the pointer at " << drag.x << ", " << drag.y;
    }
    driver.release(form, 100, 116);
    EXPECT_EQ(form.Rows.TopRow(), 499);
    EXPECT_EQ(form.Rows.SelectedRows(), chosen);
}

void scroll_bar_held_goes_on(Driver& driver) {
    ListSampleForm& form = shown_sample(driver);
    TScrollBar& bar = form.Bar;
    // Polls (up to five seconds) until the bar stands at `position`, or past it (a slow
    // machine's waits may take several steps at once).
    auto comes_to = [&](int position) {
        for (int i = 0; i < 100 && bar.Position() < position; ++i) driver.wait(50);
        return bar.Position() >= position;
    };
    // The down arrow held: one step at once, no more before the first pause (a timer never
    // fires early), then on and on; none once the pointer has left the arrow, or let go.
    bar.SetPosition(50);
    driver.press(form, 265, 190);
    EXPECT_EQ(bar.Position(), 51);
    driver.wait(100);
    EXPECT_EQ(bar.Position(), 51) << "not before the first pause";
    EXPECT_TRUE(comes_to(53)) << bar.Position();
    driver.move_to(form, 265, 100);
    const int left_at = bar.Position();
    driver.wait(300);
    EXPECT_EQ(bar.Position(), left_at) << "the pointer off the arrow";
    bar.SetPosition(50);
    driver.move_to(form, 265, 190);
    EXPECT_TRUE(comes_to(51)) << "on the arrow again: " << bar.Position();
    driver.release(form, 265, 190);
    const int let_go_at = bar.Position();
    driver.wait(300);
    EXPECT_EQ(bar.Position(), let_go_at) << "let go";
    // The track held below the thumb: a page at a time until the thumb has come to the
    // pointer (at 80 the thumb stands from 145 to 155 and holds y 150), and no further.
    bar.SetPosition(50);
    driver.press(form, 265, 150);
    EXPECT_EQ(bar.Position(), 60);
    EXPECT_TRUE(comes_to(80)) << bar.Position();
    driver.wait(300);
    EXPECT_EQ(bar.Position(), 80) << "the thumb under the pointer";
    driver.release(form, 265, 150);
    // Upwards the same: the up arrow held, until the pointer leaves it; the track held above
    // the thumb, up to the pointer (at 20 the thumb stands from 75 to 85 and holds y 80).
    auto comes_down_to = [&](int position) {
        for (int i = 0; i < 100 && bar.Position() > position; ++i) driver.wait(50);
        return bar.Position() <= position;
    };
    bar.SetPosition(50);
    driver.press(form, 265, 40);
    EXPECT_EQ(bar.Position(), 49);
    EXPECT_TRUE(comes_down_to(47)) << bar.Position();
    driver.move_to(form, 265, 100);
    const int up_left_at = bar.Position();
    driver.wait(300);
    EXPECT_EQ(bar.Position(), up_left_at) << "the pointer off the up arrow";
    driver.release(form, 265, 100);
    bar.SetPosition(50);
    driver.press(form, 265, 80);
    EXPECT_EQ(bar.Position(), 40);
    EXPECT_TRUE(comes_down_to(20)) << bar.Position();
    driver.wait(300);
    EXPECT_EQ(bar.Position(), 20) << "the thumb under the pointer";
    driver.release(form, 265, 80);
    // The list's own bar, its down arrow held: the rows go on scrolling, a row a step.
    driver.press(form, 8 + 242 - 1 - 8, 36 + 282 - 4);
    EXPECT_EQ(form.Rows.TopRow(), 1);
    for (int i = 0; i < 100 && form.Rows.TopRow() < 3; ++i) driver.wait(50);
    EXPECT_GE(form.Rows.TopRow(), 3);
    driver.release(form, 8 + 242 - 1 - 8, 36 + 282 - 4);
}

void progress_bar_filled_width(Driver& driver) {
    ListSampleForm& form = shown_sample(driver);
    struct Case {
        int position, last_filled;
    };
    // 37 % of the 200 pixels inside the frame: 74, from x 9.
    for (const Case& c : {Case{37, 82}, Case{100, 208}}) {
        form.Progress.SetPosition(c.position);
        EXPECT_EQ(form.Progress.FilledWidth(), c.last_filled - 8);
        const Grab g = driver.grab(form);
        EXPECT_EQ(g.at(9, 334), driver.rgb(clHighlight)) << c.position;
        EXPECT_EQ(g.at(c.last_filled, 334), driver.rgb(clHighlight)) << c.position;
        EXPECT_NE(g.at(c.last_filled + 1, 334), driver.rgb(clHighlight)) << c.position;
    }
}

void folder_chosen_and_cancelled(Driver& driver) {
    shown_sample(driver);
    TempDir dir;
    const std::string chosen = dir.file("Сохранения");
    const std::filesystem::path folder(std::u8string(chosen.begin(), chosen.end()));
    std::filesystem::create_directory(folder);
    auto same = [&](const std::string& path) {
        return std::filesystem::equivalent(std::u8string(path.begin(), path.end()), folder);
    };
    TFolderDialog dialog("Choose_Folder");
    dialog.Directory = dir.file("");
    bool executed = false;
    driver.work_windows({{UserStep::ChooseFolder, chosen, "", 0}},
                        [&] { executed = dialog.Execute(); });
    EXPECT_TRUE(executed);
    EXPECT_TRUE(same(dialog.Directory)) << dialog.Directory;
    driver.work_windows({{UserStep::Answer, "", "", 0}}, [&] { executed = dialog.Execute(); });
    EXPECT_FALSE(executed);
    EXPECT_TRUE(same(dialog.Directory)) << "kept for the next time";
}

void drive_the_drawn_controls(Driver& driver) {
    for (void (*run)(Driver&) :
         {list_rows_by_clicks_keys_and_wheel, tab_through_native_and_drawn_controls,
          scroll_bar_by_thumb_track_and_arrows, scroll_bar_held_goes_on, progress_bar_filled_width,
          folder_chosen_and_cancelled}) {
        run(driver);
        Application.Shutdown();
        driver.settle();
        Application.Initialize(driver.backend());
    }
}

}  // namespace duduziv::test
