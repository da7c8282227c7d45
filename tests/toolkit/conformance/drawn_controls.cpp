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

}  // namespace

void list_rows_by_clicks_keys_and_wheel(Driver& driver) {
    ListSampleForm& form = shown_sample(driver);
    TListBox& rows = form.Rows;
    ASSERT_EQ(rows.VisibleRows(), 4);
    form.rows_asked = 0;
    const Grab first = driver.grab(form);
    EXPECT_GT(form.rows_asked, 0);
    EXPECT_LE(form.rows_asked, 8) << "only the rows in view are asked for, of 2 000";
    // The 128 x 128 chessboard at 64 x 64: every pixel the mean of two black and two white.
    EXPECT_EQ(first.at(11 + 10, 40 + 10), 0x808080u);
    EXPECT_EQ(first.at(11 + 63, 40 + 63), 0x808080u);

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
        {Key::PageDown, 6, 3},  // by the four rows in view, the current row kept in view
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
    EXPECT_EQ(driver.focus(form), "Name_Box");
    for (const char* next : {"Rows", "Button_Go", "Name_Box"}) {
        driver.key(form, Key::Tab);
        EXPECT_EQ(driver.focus(form), next);
    }
    driver.key(form, Key::BackTab);
    EXPECT_EQ(driver.focus(form), "Button_Go");
    driver.key(form, Key::BackTab);
    EXPECT_EQ(driver.focus(form), "Rows");
    driver.key(form, Key::Down);
    EXPECT_EQ(form.Rows.ItemIndex(), 0) << "the keys go to the list that has the focus";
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
    // The list's own bar, along its right side: a click low in its track scrolls a page.
    click(driver, form, 8 + 242 - 1 - 8, 36 + 282 - 30);
    EXPECT_EQ(form.Rows.TopRow(), 4);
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
