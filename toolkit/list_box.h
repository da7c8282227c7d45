// The list: rows of a picture and one to three lines of text, which the form gives as each
// row is drawn, with one selected row or several, moved by the keys and scrolled by the wheel
// and by its own scroll bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/scroll_bar.h"

namespace duduziv {

// One row as the form gives it: a picture of the form's own (not copied; null for none) and
// up to three lines, the first always shown, the others when not empty.
struct TListRow {
    const Bitmap* Picture = nullptr;
    std::string Lines[3];
};

// In Tahoma of 13 pixels unless its Font says otherwise, on the window colour. Inside a
// one-pixel frame, rows of RowHeight pixels from the top; the scroll bar along the
// right side while the rows do not all fit. A row's picture is scaled smoothly into
// PictureSize (its shape kept, centred) two pixels from the row's left; its lines follow four
// pixels right of that, one under the other in the list's font, the block centred in the row.
// A selected row shows in the selection's colours; the current row (the caret) has a dotted
// frame while the list has the focus (with no current row, the first row's place in view has
// it, so that the focus shows in an empty list too).
//
// The mouse: a click selects its row alone and makes it current; with MultiSelect, Ctrl+click
// adds or removes the row, Shift+click selects the rows from the anchor (the last row clicked
// alone or with Ctrl) to it, Ctrl+Shift+click adds those rows. A double click, or Enter, runs
// OnRowActivated with the current row. The keys move the current row: Up, Down, Home, End,
// Page Up and Page Down (by the rows wholly in view); alone they select it alone, with Shift
// (MultiSelect) the rows from the anchor to it, with Ctrl (MultiSelect) they move it alone;
// Space selects it (Ctrl+Space adds or removes it), Ctrl+A selects every row. The current
// row is kept in view. One notch of the wheel scrolls the system's number of lines (rows).
class ListBoxKind : public TControl {
  public:
    ListBoxKind(TForm& owner, std::string name);

    int RowHeight = 20;
    TSize PictureSize{0, 0};  // no room for pictures when empty
    bool MultiSelect = false;
    // Fills in the row at the index when it is drawn (only the rows in view are asked for).
    std::function<void(int index, TListRow& row)> OnGetRow;
    // The selection changed through the user's input.
    std::function<void()> OnSelectionChange;
    // Enter on the current row, or a double click on a row.
    std::function<void(int index)> OnRowActivated;
    // The user asks for the rows' context menu: the right button let go over a row (made the
    // current one, unless it is selected, as it went down), or the menu key or Shift+F10 with
    // a current row; `at` is where the menu goes, in the form's client area (by the pointer,
    // or at the current row for the keys).
    std::function<void(TPoint at)> OnContextPopup;

    int RowCount() const { return int(selected_.size()); }
    // A new number of rows: nothing selected, no current row, scrolled to the top.
    void SetRowCount(int count);
    // The rows' content changed: they are drawn again.
    void RowsChanged();

    int ItemIndex() const { return current_; }  // the current row, -1 for none
    // Makes the row current and the one selected, and brings it into view (-1: none).
    void SetItemIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    std::vector<int> SelectedRows() const;
    // The row chosen as a click alone on it chooses it (for a reader's action).
    void ChooseRow(int index) { make_current(index, {}, false); }

    int TopRow() const { return top_; }
    void SetTopRow(int row);  // clamped so that the view is full where it can be
    // The rows wholly in view (at least one).
    int VisibleRows() const;
    // The row at a point of the control, -1 for none.
    int RowAt(int x, int y) const;
    // Where the row stands in the control (it may lie outside the view).
    TRect RowRect(int index) const;
    bool HasScrollBar() const;
    const ScrollBarPart& Bar() const { return bar_; }

    void Paint(Painter& painter) const override;
    void Fit() override;
    bool Handle(const TEvent& event) override;
    bool TakesFocus() const override { return true; }

  private:
    TRect inner() const { return {1, 1, Width - 2, Height - 2}; }
    int text_right() const;
    void sync_bar();
    void paint_row(Painter& painter, int index, const TListRow& row) const;
    void make_current(int index, TShiftState shift, bool from_keys);
    bool pointer_down(const TEvent& event);
    bool key(const TEvent& event);
    void select_range(int from, int to, bool add);
    void selection_changed(const std::vector<char>& before);
    void scroll_into_view(int index);

    std::vector<char> selected_;
    int current_ = -1;
    int anchor_ = -1;
    int top_ = 0;
    ScrollBarPart bar_;
    mutable TListRow row_;  // reused for each row drawn
};
using TListBox = Leaving<ListBoxKind>;

}  // namespace duduziv
