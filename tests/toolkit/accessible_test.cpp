// What the core tells a screen reader of a form: the names its controls are read by, the
// actions done from the loop, and the changes told as they happen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/bit_button.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/list_box.h"

namespace duduziv {

// How a failed comparison prints a change told.
inline void PrintTo(const HeadlessBackend::ReaderChange& c, std::ostream* out) {
    *out << c.control << '[' << c.row << "] " << int(c.change);
}

namespace {

using Change = HeadlessBackend::ReaderChange;

// A row of a picture button and its label, a button named by its hint alone, a label that
// names another, a drawn button, a list of three rows, and what a reader is not given: a line
// and an empty label.
struct ReadForm : TForm {
    ReadForm() : TForm("ReadForm") {
        ClientWidth = 300;
        ClientHeight = 200;
        auto place = [](TControl& c, int left, int top, int width, int height) {
            c.SetBounds(left, top, width, height);
        };
        place(Line, 0, 0, 300, 2);
        place(Hint_Only, 260, 8, 33, 33);
        place(Save, 8, 8, 33, 33);
        place(Save_Label, 48, 16, 120, 16);
        place(Name_Caption, 8, 48, 100, 16);
        place(Name_Value, 112, 48, 100, 16);
        place(Nothing, 8, 64, 100, 16);
        place(Close, 8, 160, 90, 25);
        place(Rows, 8, 80, 200, 70);
        Save_Label.SetCaption("Сохранить изменения");
        Save_Label.FocusControl = &Save;
        Save.Hint = "Сохранение - перезапись";
        Hint_Only.Hint = "Помощь";
        Name_Caption.SetCaption("Имя персонажа:");
        Name_Caption.FocusControl = &Name_Value;
        Name_Value.SetCaption("Kendo");
        Close.SetCaption("&Закрыть");
        Close.OnClick = [this] { ++closes; };
        Rows.OnGetRow = [](int index, TListRow& row) {
            row.Lines[0] = "Row " + std::to_string(index);
            row.Lines[2] = index == 1 ? "Velmire" : "";
        };
        Rows.SetRowCount(3);
        Rows.OnSelectionChange = [this] { ++selection_changes; };
        Rows.TabOrder = 0;
        Close.TabOrder = 1;
    }
    TBevel Line{*this, "Line"};
    TSpeedButton Save{*this, "Save"};
    TLabel Save_Label{*this, "Save_Label"};
    TSpeedButton Hint_Only{*this, "Hint_Only"};
    TLabel Name_Caption{*this, "Name_Caption"};
    TLabel Name_Value{*this, "Name_Value"};
    TLabel Nothing{*this, "Nothing"};
    TBitBtn Close{*this, "Close"};
    TListBox Rows{*this, "Rows"};
    int closes = 0;
    int selection_changes = 0;
};

class AccessibleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application.Initialize(backend);
        form = &Application.CreateForm<ReadForm>();
        form->Show();
        backend.reader_changes.clear();
    }
    void TearDown() override { Application.Shutdown(); }
    HeadlessBackend backend;
    ReadForm* form = nullptr;
};

TEST_F(AccessibleTest, EachItemIsReadByItsRowsLabelItsHintOrItsOwnText) {
    struct Read {
        std::string role, name;
        bool operator==(const Read&) const = default;
    };
    std::vector<Read> read;
    for (const AccessibleItem& item : accessible_children(*form)) {
        read.push_back({role_word(accessible_role(item)), accessible_name(item)});
        for (const AccessibleItem& row : accessible_children(item))
            read.push_back({role_word(accessible_role(row)), accessible_name(row)});
    }
    // Top to bottom, then left to right; no line, no empty label, no label that names another.
    const std::vector<Read> expected = {
        {"button", "Сохранить изменения"},
        {"button", "Помощь"},
        {"label", "Имя персонажа: Kendo"},
        {"list", ""},
        {"list row", "Row 0"},
        {"list row", "Row 1, Velmire"},
        {"list row", "Row 2"},
        {"button", "Закрыть"},
    };
    EXPECT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < std::min(read.size(), expected.size()); ++i) {
        EXPECT_EQ(read[i].role, expected[i].role) << i;
        EXPECT_EQ(read[i].name, expected[i].name) << i;
    }
    // Under a point: the topmost item; nothing where only a line or a naming label stands.
    struct Hit {
        int x, y;
        const TControl* control;
    };
    const Hit hits[] = {{20, 100, &form->Rows}, {115, 50, &form->Name_Value},
                        {10, 50, nullptr},      {150, 1, nullptr},
                        {60, 20, nullptr},      {10, 10, &form->Save}};
    for (const Hit& h : hits)
        EXPECT_EQ(accessible_item_at(*form, h.x, h.y).control, h.control) << h.x << ',' << h.y;
    // The hint is the description, but not read twice as the name.
    EXPECT_EQ(accessible_description({&form->Save, -1}), "Сохранение - перезапись");
    EXPECT_EQ(accessible_description({&form->Hint_Only, -1}), "");
}

TEST_F(AccessibleTest, AnActionIsDoneFromTheLoopAndNotForADisabledOrGoneControl) {
    ASSERT_TRUE(accessible_do({&form->Close, -1}, AccessibleAction::Press));
    EXPECT_EQ(form->closes, 0) << "the reader's call does not wait for the click";
    backend.advance(0);
    EXPECT_EQ(form->closes, 1);

    EXPECT_FALSE(accessible_do({&form->Close, -1}, AccessibleAction::Choose))
        << "a button is no row";
    ASSERT_TRUE(accessible_do({&form->Rows, 2}, AccessibleAction::Choose));
    backend.advance(0);
    EXPECT_EQ(form->Rows.ItemIndex(), 2);
    EXPECT_EQ(form->Rows.SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(form->selection_changes, 1) << "chosen as a click chooses it";

    form->Close.Enabled = false;
    EXPECT_FALSE(accessible_do({&form->Close, -1}, AccessibleAction::Press));
    EXPECT_TRUE(accessible_state({&form->Close, -1}).disabled);
    form->Close.Enabled = true;

    // Asked for, then the form goes before the loop comes to it.
    ASSERT_TRUE(accessible_do({&form->Close, -1}, AccessibleAction::Press));
    Application.DestroyForm(*form);
    backend.advance(0);
}

TEST_F(AccessibleTest, TheFocusNamesRowsAndSelectionAreToldAsTheyChange) {
    form->Rows.SetItemIndex(0);
    ASSERT_EQ(form->FocusedControl(), &form->Rows) << "the first tab stop has the focus";
    backend.reader_changes.clear();
    headless_tab(*form);        // to the button
    headless_tab(*form, true);  // back to the list, on its current row
    form->NativeInput(TEvent::key_press(TKey::Down));
    EXPECT_TRUE(accessible_state({&form->Rows, 1}).focused);
    EXPECT_TRUE(accessible_state({&form->Rows, 1}).chosen);
    EXPECT_FALSE(accessible_state({&form->Rows, 0}).chosen);
    form->Save_Label.SetCaption("Сохранить изменения");  // the same text: nothing to tell
    form->Save_Label.SetCaption("Изменения сохранены");
    form->Rows.SetRowCount(2);
    const std::vector<Change> expected = {
        {"Close", -1, AccessibleChange::Focus}, {"Rows", 0, AccessibleChange::Focus},
        {"Rows", 1, AccessibleChange::Focus},   {"Rows", -1, AccessibleChange::Selection},
        {"Save", -1, AccessibleChange::Name},   {"Rows", -1, AccessibleChange::Rows},
    };
    EXPECT_EQ(backend.reader_changes, expected);
    EXPECT_EQ(accessible_name({&form->Save, -1}), "Изменения сохранены");
}

}  // namespace
}  // namespace duduziv
