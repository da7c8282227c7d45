// The scroll bar's geometry, drawing and pointer input.
#include "toolkit/scroll_bar.h"

#include <algorithm>

#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/backend.h"

namespace duduziv {

namespace {

bool inside(const TRect& r, int x, int y) {
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

// A small triangle of rows 1, 3, 5 and 7 pixels wide, centred in the box, pointing up or down.
void paint_arrow(Painter& painter, const TRect& box, bool up, TColor color, int shift) {
    const int cx = box.left + box.width / 2 + shift, top = box.top + (box.height - 4) / 2 + shift;
    for (int i = 0; i < 4; ++i) {
        const int half = up ? i : 3 - i;
        painter.fill({cx - half, top + i, 2 * half + 1, 1}, color);
    }
}

}  // namespace

TRect ScrollBarPart::UpArrow() const {
    const int side = std::min(Bounds.width, Bounds.height / 2);
    return {Bounds.left, Bounds.top, Bounds.width, side};
}

TRect ScrollBarPart::DownArrow() const {
    const int side = std::min(Bounds.width, Bounds.height / 2);
    return {Bounds.left, Bounds.top + Bounds.height - side, Bounds.width, side};
}

TRect ScrollBarPart::Track() const {
    const TRect up = UpArrow();
    const int top = up.top + up.height;
    return {Bounds.left, top, Bounds.width, std::max(DownArrow().top - top, 0)};
}

TRect ScrollBarPart::Thumb() const {
    const TRect track = Track();
    if (Max <= 0 || track.height <= 0) return {track.left, track.top, 0, 0};
    const long long page = std::max(PageSize, 1);
    const int length =
        std::min(track.height, std::max(kScrollThumbMin, int(track.height * page / (Max + page))));
    const int top = int((long long)(track.height - length) * std::clamp(Position, 0, Max) / Max);
    return {track.left, track.top + top, track.width, length};
}

void ScrollBarPart::Paint(Painter& painter) const {
    painter.fill(Bounds, clScrollBar);
    const bool enabled = Max > 0;
    const TColor glyph = enabled ? clWindowText : clBtnShadow;
    for (const bool up : {true, false}) {
        const TRect box = up ? UpArrow() : DownArrow();
        const bool down = held_ == (up ? Part::Up : Part::Down);
        painter.fill(box, clBtnFace);
        paint_thin_frame(painter, box, !down);
        paint_arrow(painter, box, up, glyph, down ? 1 : 0);
    }
    const TRect thumb = Thumb();
    if (thumb.height > 0) {
        painter.fill(thumb, clBtnFace);
        paint_thin_frame(painter, thumb, true);
    }
}

void ScrollBarPart::scroll_to(int position) {
    position = std::clamp(position, 0, std::max(Max, 0));
    if (position == Position) return;
    Position = position;
    if (OnScroll) OnScroll(position);
}

void ScrollBarPart::step() {
    const int page = std::max(PageSize, 1);
    const TRect thumb = Thumb();
    const bool in_track = inside(Track(), pointer_x_, pointer_y_);
    switch (held_) {
        case Part::Up:
            if (inside(UpArrow(), pointer_x_, pointer_y_)) scroll_to(Position - 1);
            break;
        case Part::Down:
            if (inside(DownArrow(), pointer_x_, pointer_y_)) scroll_to(Position + 1);
            break;
        case Part::PageUp:
            if (in_track && pointer_y_ < thumb.top) scroll_to(Position - page);
            break;
        case Part::PageDown:
            if (in_track && pointer_y_ >= thumb.top + thumb.height) scroll_to(Position + page);
            break;
        case Part::None:
        case Part::Thumb:
            break;
    }
}

void ScrollBarPart::repeat_after(int ms) {
    repeat_timer_ = Application.backend().start_timer(ms, [this] {
        repeat_timer_ = 0;
        if (held_ == Part::None || held_ == Part::Thumb) return;
        step();
        repeat_after(kScrollRepeatMs);
    });
}

void ScrollBarPart::stop_repeating() noexcept {
    if (repeat_timer_) {
        try {
            Application.backend().cancel_timer(repeat_timer_);
        } catch (...) {
        }
    }
    repeat_timer_ = 0;
}

bool ScrollBarPart::Handle(const TEvent& event, bool& changed) {
    changed = false;
    switch (event.type) {
        case TEvent::Type::PointerDown: {
            if (Held()) return true;
            if (event.button != TMouseButton::Left || !inside(Bounds, event.x, event.y))
                return false;
            if (Max <= 0) return true;
            const TRect thumb = Thumb();
            pointer_x_ = event.x;
            pointer_y_ = event.y;
            if (inside(UpArrow(), event.x, event.y)) {
                held_ = Part::Up;
            } else if (inside(DownArrow(), event.x, event.y)) {
                held_ = Part::Down;
            } else if (event.y < thumb.top) {
                held_ = Part::PageUp;
            } else if (event.y >= thumb.top + thumb.height) {
                held_ = Part::PageDown;
            } else {
                held_ = Part::Thumb;
                grab_ = event.y - thumb.top;
            }
            if (held_ != Part::Thumb) {
                step();
                repeat_after(kScrollRepeatFirstMs);
            }
            changed = true;
            return true;
        }
        case TEvent::Type::PointerMove: {
            if (Held()) {
                pointer_x_ = event.x;
                pointer_y_ = event.y;
            }
            if (held_ != Part::Thumb) return Held();
            const TRect track = Track(), thumb = Thumb();
            const int room = track.height - thumb.height;
            if (room <= 0) return true;
            const int top = std::clamp(event.y - grab_ - track.top, 0, room);
            // The nearest position to where the thumb's top now stands.
            const int before = Position;
            scroll_to(int(((long long)top * Max + room / 2) / room));
            changed = Position != before;
            return true;
        }
        case TEvent::Type::PointerUp:
        case TEvent::Type::CaptureLost:
            if (!Held()) return false;
            held_ = Part::None;
            stop_repeating();
            changed = true;
            return true;
        case TEvent::Type::PointerLeave:
            return Held();
        case TEvent::Type::Wheel:
        case TEvent::Type::Key:
        case TEvent::Type::FocusIn:
        case TEvent::Type::FocusOut:
            return false;
    }
    return false;
}

ScrollBarKind::ScrollBarKind(TForm& owner, std::string name)
    : TControl(owner, std::move(name), ControlKind::ScrollBar) {
    bar_.OnScroll = [this](int) {
        // (A held arrow's repeats come without an event to draw the bar after.)
        changed();
        tell_reader({this, -1}, AccessibleChange::Value);
        if (OnChange) Application.Dispatch(OnChange);
    };
}

void ScrollBarKind::SetRange(int max, int page_size) {
    bar_.Max = std::max(max, 0);
    bar_.PageSize = std::max(page_size, 1);
    bar_.Position = std::clamp(bar_.Position, 0, bar_.Max);
    changed();
}

void ScrollBarKind::SetPosition(int position) {
    bar_.Position = std::clamp(position, 0, bar_.Max);
    changed();
}

void ScrollBarKind::Fit() {
    bar_.Bounds = {0, 0, Width, Height};
}

void ScrollBarKind::Paint(Painter& painter) const {
    bar_.Paint(painter);
}

bool ScrollBarKind::Handle(const TEvent& event) {
    bar_.Bounds = {0, 0, Width, Height};
    bool redraw = false;
    const bool taken = bar_.Handle(event, redraw);
    if (redraw) changed();
    return taken;
}

}  // namespace duduziv
