// The list's selection by the keys with their modifiers, its cost for many rows, and the
// smooth scaling of pictures, on the scripted backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_form.h"
#include "test_pictures.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/picture_scaling.h"

namespace duduziv {
namespace {

using test::ListSampleForm;

class ListBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application.Initialize(backend);
        form = &Application.CreateForm<ListSampleForm>();
        form->Show();
        headless_tab(*form);  // onto the list
        ASSERT_EQ(form->FocusedControl(), &form->Rows);
    }
    void TearDown() override { Application.Shutdown(); }
    void key(TKey k, TShiftState shift = {}, std::string text = {}) {
        form->NativeInput(TEvent::key_press(k, shift, std::move(text)));
    }
    void click_row(int in_view, TShiftState shift = {}) {
        const int y = 37 + 70 * in_view + 30;
        form->NativeInput(TEvent::pointer(TEvent::Type::PointerDown, 60, y, shift));
        form->NativeInput(TEvent::pointer(TEvent::Type::PointerUp, 60, y, shift));
    }
    HeadlessBackend backend;
    ListSampleForm* form = nullptr;
};

TEST_F(ListBoxTest, TheKeysWithShiftCtrlAndSpaceSelectAsTheSystemsListsDo) {
    ListBoxKind& rows = form->Rows;
    struct Step {
        const char* what;
        TKey key;
        TShiftState shift;
        const char* text;
        int current;
        std::vector<int> selected;
    };
    const Step steps[] = {
        {"Down onto the first row", TKey::Down, {}, "", 0, {0}},
        {"Shift+Down", TKey::Down, {.shift = true}, "", 1, {0, 1}},
        {"Shift+Down again", TKey::Down, {.shift = true}, "", 2, {0, 1, 2}},
        {"Ctrl+Down moves the current row alone", TKey::Down, {.ctrl = true}, "", 3, {0, 1, 2}},
        {"Ctrl+Down", TKey::Down, {.ctrl = true}, "", 4, {0, 1, 2}},
        {"Ctrl+Space adds it", TKey::Space, {.ctrl = true}, "", 4, {0, 1, 2, 4}},
        {"Ctrl+Space takes it away", TKey::Space, {.ctrl = true}, "", 4, {0, 1, 2}},
        {"Space selects it alone", TKey::Space, {}, "", 4, {4}},
        {"Shift+Up from the anchor", TKey::Up, {.shift = true}, "", 3, {3, 4}},
        {"Up alone", TKey::Up, {}, "", 2, {2}},
        {"Shift+End", TKey::End, {.shift = true}, "", 1999, {}},
        {"Home", TKey::Home, {}, "", 0, {0}},
        {"Up at the top stays", TKey::Up, {}, "", 0, {0}},
        {"Page Up at the top stays", TKey::PageUp, {}, "", 0, {0}},
        {"Ctrl+A selects every row", TKey::Char, {.ctrl = true}, "a", 0, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        key(step.key, step.shift, step.text);
        EXPECT_EQ(rows.ItemIndex(), step.current);
        if (step.selected.empty())  // all rows from the anchor 2 to the end, or all rows
            EXPECT_EQ(rows.SelectedRows().size(), step.key == TKey::End ? 1998u : 2000u);
        else
            EXPECT_EQ(rows.SelectedRows(), step.selected);
    }
    // A single-selection list: Shift and Ctrl do not extend it.
    rows.MultiSelect = false;
    rows.SetItemIndex(5);
    key(TKey::Down, {.shift = true});
    click_row(0, {.ctrl = true});
    EXPECT_EQ(rows.SelectedRows(), std::vector<int>{rows.TopRow()});
}

// Enter runs the list's handler on the current row, and is the default button's where the
// list has none; with a modifier it is neither's.
TEST_F(ListBoxTest, EnterIsTheListsOnlyWithAHandlerAndWithoutModifiers) {
    int defaults = 0;
    form->Button_Go.Default = true;
    form->Button_Go.OnClick = [&] { ++defaults; };
    const auto handler = form->Rows.OnRowActivated;
    struct Case {
        const char* what;
        TShiftState shift;
        bool handler;
        std::vector<int> activated;
        int defaults;
    };
    const Case cases[] = {
        {"Enter: the current row", {}, true, {3}, 0},
        {"Ctrl+Enter: nothing", {.ctrl = true}, true, {}, 0},
        {"Shift+Enter: nothing", {.shift = true}, true, {}, 0},
        {"Enter with no handler: the default button", {}, false, {}, 1},
        {"Ctrl+Enter with no handler: nothing", {.ctrl = true}, false, {}, 0},
    };
    form->Rows.SetItemIndex(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->activated.clear();
        defaults = 0;
        form->Rows.OnRowActivated = c.handler ? handler : nullptr;
        key(TKey::Enter, c.shift);
        EXPECT_EQ(form->activated, c.activated);
        EXPECT_EQ(defaults, c.defaults);
    }
}

TEST_F(ListBoxTest, ManyRowsCostOnlyTheRowsInView) {
    for (int count : {20, 2000, 200000}) {
        form->Rows.SetRowCount(count);
        form->rows_asked = 0;
        headless_picture(*form);
        EXPECT_EQ(form->rows_asked, 4) << count;
    }
}

TEST(PictureScalingTest, EveryPixelIsTheMeanOfWhatItCoversAndTheShapeIsKept) {
    const Bitmap board = test::checker_picture(128, 128);
    const Bitmap half = scaled_picture(board, 64, 64);
    for (std::size_t i = 0; i < half.rgba.size(); i += 4) {
        ASSERT_EQ(half.rgba[i], 128) << "pixel " << i / 4;  // never every other pixel
        ASSERT_EQ(half.rgba[i + 3], 255);
    }
    // A transparent half gives no colour, only its share of the cover.
    Bitmap pair{2, 1, {255, 0, 0, 255, 0, 255, 0, 0}};
    const Bitmap one = scaled_picture(pair, 1, 1);
    EXPECT_EQ((std::vector<int>{one.rgba[0], one.rgba[1], one.rgba[2], one.rgba[3]}),
              (std::vector<int>{255, 0, 0, 128}));
    struct Case {
        TSize picture;
        TRect box, fitted;
    };
    const Case cases[] = {
        {{128, 128}, {2, 3, 64, 64}, {2, 3, 64, 64}},
        {{200, 100}, {0, 0, 64, 64}, {0, 16, 64, 32}},
        {{100, 300}, {10, 0, 64, 64}, {10 + 21, 0, 21, 64}},
        {{0, 10}, {0, 0, 64, 64}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitted_rect(c.picture, c.box), c.fitted)
            << c.picture.width << " x " << c.picture.height;
}

}  // namespace
}  // namespace duduziv
