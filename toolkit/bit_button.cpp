// The drawn push button: its frames, caption, focus mark, and its pointer and keys.
#include "toolkit/bit_button.h"
#include "toolkit/scaling.h"

#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/mnemonics.h"

namespace duduziv {

namespace {

void frame(Painter& painter, const TRect& r, TColor color) {
    painter.fill({r.left, r.top, r.width, 1}, color);
    painter.fill({r.left, r.top + r.height - 1, r.width, 1}, color);
    painter.fill({r.left, r.top, 1, r.height}, color);
    painter.fill({r.left + r.width - 1, r.top, 1, r.height}, color);
}

TRect inset(const TRect& r, int by) {
    return {r.left + by, r.top + by, r.width - 2 * by, r.height - 2 * by};
}

}  // namespace

void BitBtnKind::Paint(Painter& painter) const {
    TRect r{0, 0, Width, Height};
    painter.fill(r, Color);
    const TControl* focused = Owner().FocusedControl();
    const bool other_button = focused && focused != this && focused->Kind() == ControlKind::Button;
    if (Focused() || (Default && !other_button && Enabled)) {
        frame(painter, r, clWindowText);
        r = inset(r, 1);
    }
    if (Down()) {
        frame(painter, r, clBtnShadow);
    } else {
        // Raised: light above and to the left, the shadow and a darker line below and right.
        painter.fill({r.left, r.top, r.width - 1, 1}, clBtnHighlight);
        painter.fill({r.left, r.top, 1, r.height - 1}, clBtnHighlight);
        painter.fill({r.left, r.top + r.height - 1, r.width, 1}, clWindowText);
        painter.fill({r.left + r.width - 1, r.top, 1, r.height}, clWindowText);
        painter.fill({r.left + 1, r.top + r.height - 2, r.width - 2, 1}, clBtnShadow);
        painter.fill({r.left + r.width - 2, r.top + 1, 1, r.height - 2}, clBtnShadow);
    }
    const Mnemonic caption = mnemonic_of(Caption());
    const TextMetrics m = measure_in(Owner(), Font, caption.text);
    const int shift = Down() ? 1 : 0;
    const int x = (Width - m.ink_width()) / 2 - m.ink_left + shift;
    const int y = (Height - m.height) / 2 + shift;
    const TRect clip{0, 0, Width, Height};
    // The underline just under the line's base, under the marked character's advance.
    TRect underline{};
    if (caption.length > 0) {
        const int from = measure_in(Owner(), Font, caption.text.substr(0, caption.at)).width;
        const int to =
            measure_in(Owner(), Font, caption.text.substr(0, caption.at + caption.length)).width;
        underline = {x + from, y + m.height - 2, to - from, 1};
    }
    TFont font = Font;
    if (!Enabled) {
        // Etched: a light copy one pixel right and down under the grey one.
        font.Color = clBtnHighlight;
        painter.text(x + 1, y + 1, caption.text, font, clip);
        if (caption.length > 0)
            painter.fill({underline.left + 1, underline.top + 1, underline.width, 1}, font.Color);
        font.Color = clBtnShadow;
    }
    painter.text(x, y, caption.text, font, clip);
    if (caption.length > 0) painter.fill(underline, font.Color);
    if (Focused()) paint_dotted_frame(painter, inset({0, 0, Width, Height}, 4), clWindowText);
}

void BitBtnKind::set_held(bool held, bool inside) {
    if (held == held_ && inside == inside_) return;
    held_ = held;
    inside_ = inside;
    changed();
}

bool BitBtnKind::Handle(const TEvent& event) {
    const bool inside = event.x >= 0 && event.y >= 0 && event.x < Width && event.y < Height;
    switch (event.type) {
        case TEvent::Type::PointerDown:
            if (event.button != TMouseButton::Left) return true;
            set_held(true, true);
            return true;
        case TEvent::Type::PointerMove:
            if (held_) set_held(true, inside);
            return true;
        case TEvent::Type::PointerUp:
            if (!held_) return true;
            set_held(false, false);
            // The click may run a modal window or end the program; nothing of the button is
            // touched after it.
            if (inside) Click();
            return true;
        case TEvent::Type::PointerLeave:
            if (held_) set_held(true, false);
            return true;
        case TEvent::Type::CaptureLost:
            set_held(false, false);
            return true;
        case TEvent::Type::Key:
            if ((event.key == TKey::Space || event.key == TKey::Enter) && event.shift.none()) {
                Click();
                return true;
            }
            return false;
        case TEvent::Type::FocusIn:
        case TEvent::Type::FocusOut:
            changed();
            return true;
        case TEvent::Type::Wheel:
            return false;
    }
    return false;
}

}  // namespace duduziv
