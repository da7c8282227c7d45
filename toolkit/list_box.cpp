// The list's rows, selection, keys, scrolling and drawing.
#include "toolkit/list_box.h"

#include <algorithm>

#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/picture_scaling.h"
#include "toolkit/scaling.h"

namespace duduziv {

ListBoxKind::ListBoxKind(TForm& owner, std::string name)
    : TControl(owner, std::move(name), ControlKind::ListBox) {
    // As the program's windows: their texts' Tahoma on the window colour.
    Font = TFont{"Tahoma", 13, clWindowText};
    Color = clWindow;
    bar_.OnScroll = [this](int position) {
        top_ = position;
        changed();
    };
}

void ListBoxKind::SetRowCount(int count) {
    selected_.assign(std::size_t(std::max(count, 0)), 0);
    current_ = anchor_ = -1;
    top_ = 0;
    changed();
    tell_reader({this, -1}, AccessibleChange::Rows);
}

void ListBoxKind::RowsChanged() {
    changed();
    tell_reader({this, -1}, AccessibleChange::Rows);
}

int ListBoxKind::VisibleRows() const {
    return std::max(1, inner().height / std::max(RowHeight, 1));
}

bool ListBoxKind::HasScrollBar() const {
    return RowCount() > VisibleRows();
}

int ListBoxKind::text_right() const {
    return HasScrollBar() ? Width - 1 - kScrollBarWidth : Width - 1;
}

void ListBoxKind::sync_bar() {
    bar_.Bounds = {Width - 1 - kScrollBarWidth, 1, kScrollBarWidth, inner().height};
    bar_.Max = std::max(RowCount() - VisibleRows(), 0);
    bar_.PageSize = VisibleRows();
    bar_.Position = top_;
}

void ListBoxKind::Fit() {
    top_ = std::clamp(top_, 0, std::max(RowCount() - VisibleRows(), 0));
    sync_bar();
}

void ListBoxKind::SetTopRow(int row) {
    row = std::clamp(row, 0, std::max(RowCount() - VisibleRows(), 0));
    if (row == top_) return;
    top_ = row;
    changed();
}

TRect ListBoxKind::RowRect(int index) const {
    return {1, 1 + (index - top_) * RowHeight, text_right() - 1, RowHeight};
}

int ListBoxKind::RowAt(int x, int y) const {
    const TRect in = inner();
    if (x < in.left || x >= text_right() || y < in.top || y >= in.top + in.height) return -1;
    const int index = top_ + (y - in.top) / std::max(RowHeight, 1);
    return index < RowCount() ? index : -1;
}

bool ListBoxKind::Selected(int index) const {
    return index >= 0 && index < RowCount() && selected_[std::size_t(index)];
}

void ListBoxKind::SetSelected(int index, bool selected) {
    if (index < 0 || index >= RowCount()) return;
    if (!MultiSelect && selected) std::fill(selected_.begin(), selected_.end(), 0);
    selected_[std::size_t(index)] = selected;
    changed();
}

std::vector<int> ListBoxKind::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < RowCount(); ++i)
        if (selected_[std::size_t(i)]) rows.push_back(i);
    return rows;
}

void ListBoxKind::SetItemIndex(int index) {
    std::fill(selected_.begin(), selected_.end(), 0);
    if (index < 0 || index >= RowCount()) {
        current_ = anchor_ = -1;
        changed();
        return;
    }
    current_ = anchor_ = index;
    selected_[std::size_t(index)] = 1;
    scroll_into_view(index);
    changed();
}

void ListBoxKind::scroll_into_view(int index) {
    if (index < top_)
        top_ = index;
    else if (index >= top_ + VisibleRows())
        top_ = index - VisibleRows() + 1;
}

void ListBoxKind::select_range(int from, int to, bool add) {
    if (!add) std::fill(selected_.begin(), selected_.end(), 0);
    if (from < 0) from = to;
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) selected_[std::size_t(i)] = 1;
}

void ListBoxKind::selection_changed(const std::vector<char>& before) {
    changed();
    if (Focused() && current_ >= 0) tell_reader({this, current_}, AccessibleChange::Focus);
    if (before != selected_) tell_reader({this, -1}, AccessibleChange::Selection);
    if (before != selected_ && OnSelectionChange) Application.Dispatch(OnSelectionChange);
}

void ListBoxKind::make_current(int index, TShiftState shift, bool from_keys) {
    if (RowCount() == 0) return;
    index = std::clamp(index, 0, RowCount() - 1);
    const std::vector<char> before = selected_;
    if (MultiSelect && shift.shift) {
        select_range(anchor_, index, shift.ctrl);
        if (anchor_ < 0) anchor_ = index;
    } else if (MultiSelect && shift.ctrl) {
        // The keys move the current row alone; a click adds or removes its row.
        if (!from_keys) {
            selected_[std::size_t(index)] = !selected_[std::size_t(index)];
            anchor_ = index;
        }
    } else {
        std::fill(selected_.begin(), selected_.end(), 0);
        selected_[std::size_t(index)] = 1;
        anchor_ = index;
    }
    current_ = index;
    scroll_into_view(index);
    selection_changed(before);
}

bool ListBoxKind::pointer_down(const TEvent& event) {
    const int row = RowAt(event.x, event.y);
    if (row < 0) return true;
    if (event.button == TMouseButton::Right) {
        if (!Selected(row)) make_current(row, {}, false);
        return true;
    }
    if (event.button != TMouseButton::Left) return true;
    if (event.clicks >= 2) {
        if (!Selected(row) || row != current_) make_current(row, {}, false);
        if (OnRowActivated) Application.Dispatch([&] { OnRowActivated(row); });
        return true;
    }
    make_current(row, event.shift, false);
    return true;
}

bool ListBoxKind::key(const TEvent& event) {
    const bool menu_key = (event.key == TKey::Menu && event.shift.none()) ||
                          (event.key == TKey::F10 && event.shift == TShiftState{.shift = true});
    if (menu_key) {
        if (current_ < 0 || !OnContextPopup) return false;
        scroll_into_view(current_);
        // By the row's text, a little into it, where the pointer would have asked for it.
        const TRect r = RowRect(current_);
        Application.Dispatch([&] {
            OnContextPopup({Left + r.left + 8, Top + r.top + r.height / 2});
        });
        return true;
    }
    const int count = RowCount();
    const int page = VisibleRows();
    const int at = current_ < 0 ? 0 : current_;
    int to = -1;
    switch (event.key) {
        case TKey::Up:
            to = current_ < 0 ? 0 : at - 1;
            break;
        case TKey::Down:
            to = current_ < 0 ? 0 : at + 1;
            break;
        case TKey::Home:
            to = 0;
            break;
        case TKey::End:
            to = count - 1;
            break;
        case TKey::PageUp:
            to = at - page;
            break;
        case TKey::PageDown:
            to = current_ < 0 ? page - 1 : at + page;
            break;
        case TKey::Space:
            if (count == 0 || event.shift.alt) return false;
            if (MultiSelect && event.shift.ctrl && current_ >= 0) {
                const std::vector<char> before = selected_;
                selected_[std::size_t(current_)] = !selected_[std::size_t(current_)];
                anchor_ = current_;
                selection_changed(before);
            } else {
                make_current(at, {.shift = event.shift.shift}, false);
            }
            return true;
        case TKey::Char:
            if (MultiSelect && event.shift.ctrl && !event.shift.alt &&
                (event.text == "a" || event.text == "A")) {
                const std::vector<char> before = selected_;
                std::fill(selected_.begin(), selected_.end(), 1);
                selection_changed(before);
                return true;
            }
            return false;
        case TKey::Enter:
            if (!OnRowActivated || current_ < 0 || !event.shift.none()) return false;
            Application.Dispatch([&] { OnRowActivated(current_); });
            return true;
        case TKey::None:
        case TKey::Escape:
        case TKey::Tab:
        case TKey::Left:
        case TKey::Right:
        case TKey::Delete:
        case TKey::F2:
        case TKey::F3:
        case TKey::F5:
        case TKey::F10:
        case TKey::Menu:
            return false;
    }
    if (event.shift.alt) return false;
    if (count == 0) return true;
    make_current(to, event.shift, true);
    return true;
}

bool ListBoxKind::Handle(const TEvent& event) {
    bool redraw = false;
    if (HasScrollBar() && (bar_.Held() || event.type == TEvent::Type::PointerDown) &&
        bar_.Handle(event, redraw)) {
        if (redraw) changed();
        return true;
    }
    switch (event.type) {
        case TEvent::Type::PointerDown:
            return pointer_down(event);
        case TEvent::Type::PointerUp:
            if (event.button == TMouseButton::Right && RowAt(event.x, event.y) >= 0 &&
                OnContextPopup)
                Application.Dispatch([&] { OnContextPopup({Left + event.x, Top + event.y}); });
            return true;
        case TEvent::Type::PointerMove:
            return true;
        case TEvent::Type::PointerLeave:
        case TEvent::Type::CaptureLost:
            return false;
        case TEvent::Type::Wheel:
            SetTopRow(top_ - event.notches * Application.backend().wheel_scroll_lines());
            return true;
        case TEvent::Type::Key:
            return key(event);
        case TEvent::Type::FocusIn:
        case TEvent::Type::FocusOut:
            changed();
            return true;
    }
    return false;
}

void ListBoxKind::paint_row(Painter& painter, int index, const TListRow& row) const {
    const TRect r = RowRect(index);
    const TRect clip = intersection(r, inner());
    const bool selected = Selected(index);
    if (selected) painter.fill(clip, clHighlight);
    int text_left = r.left + 2;
    if (PictureSize.width > 0 && PictureSize.height > 0) {
        const TRect box{r.left + 2, r.top + (r.height - PictureSize.height) / 2, PictureSize.width,
                        PictureSize.height};
        if (row.Picture && !row.Picture->empty()) {
            const TRect at = fitted_rect({row.Picture->width, row.Picture->height}, box);
            painter.bitmap(at.left, at.top, scaled_picture(*row.Picture, at.width, at.height),
                           clip);
        }
        text_left = box.left + box.width + 4;
    }
    int lines = 1;
    while (lines < 3 && !row.Lines[lines].empty()) ++lines;
    const int line_height = measure_in(Owner(), Font, "").height;
    TFont font = Font;
    if (selected) font.Color = clHighlightText;
    const int top = r.top + (r.height - lines * line_height) / 2;
    for (int i = 0; i < lines; ++i)
        if (!row.Lines[i].empty())
            painter.text(text_left, top + i * line_height, row.Lines[i], font, clip);
    if (index == current_ && Focused())
        paint_dotted_frame(painter, {clip.left, r.top, clip.width, r.height},
                           selected ? clHighlightText : clWindowText);
}

void ListBoxKind::Paint(Painter& painter) const {
    painter.fill(inner(), Color);
    for (int i = top_; i < RowCount() && RowRect(i).top < inner().top + inner().height; ++i) {
        row_.Picture = nullptr;
        for (std::string& line : row_.Lines) line.clear();
        if (OnGetRow) OnGetRow(i, row_);
        paint_row(painter, i, row_);
    }
    // With the focus and no current row, the mark stands where the first row in view is.
    if (Focused() && (current_ < 0 || current_ >= RowCount()))
        paint_dotted_frame(painter, intersection(RowRect(top_), inner()), clWindowText);
    if (HasScrollBar()) bar_.Paint(painter);
    // A flat frame of one pixel.
    painter.fill({0, 0, Width, 1}, clBtnShadow);
    painter.fill({0, Height - 1, Width, 1}, clBtnShadow);
    painter.fill({0, 0, 1, Height}, clBtnShadow);
    painter.fill({Width - 1, 0, 1, Height}, clBtnShadow);
}

}  // namespace duduziv
