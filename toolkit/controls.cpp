// Controls: their states, sizes and drawing, and the passing of changes to the window.
#include "toolkit/controls.h"

#include <algorithm>

#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/pictures.h"
#include "toolkit/scaling.h"
#include "toolkit/text_wrap.h"

namespace duduziv {

namespace {

// In layout pixels, measured in the font at the form's resolution.
TextMetrics measure(const TControl& control) {
    return measure_in(control.Owner(), control.Font, control.Caption());
}

// Wide enough for the text's advance and for all of its ink.
int fitted_width(const TextMetrics& m) {
    return std::max(m.width, m.ink_right);
}

}  // namespace

TRect intersection(const TRect& a, const TRect& b) {
    const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const int right = std::min(a.left + a.width, b.left + b.width);
    const int bottom = std::min(a.top + a.height, b.top + b.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void paint_thin_frame(Painter& painter, const TRect& r, bool raised) {
    const TColor top_left = raised ? clBtnHighlight : clBtnShadow;
    const TColor bottom_right = raised ? clBtnShadow : clBtnHighlight;
    const int right = r.left + r.width - 1, bottom = r.top + r.height - 1;
    painter.fill({r.left, r.top, r.width - 1, 1}, top_left);
    painter.fill({r.left, r.top, 1, r.height - 1}, top_left);
    painter.fill({r.left, bottom, r.width, 1}, bottom_right);
    painter.fill({right, r.top, 1, r.height}, bottom_right);
}

void paint_dotted_frame(Painter& painter, const TRect& r, TColor color) {
    for (int x = r.left; x < r.left + r.width; x += 2) {
        painter.fill({x, r.top, 1, 1}, color);
        painter.fill({x, r.top + r.height - 1, 1, 1}, color);
    }
    for (int y = r.top; y < r.top + r.height; y += 2) {
        painter.fill({r.left, y, 1, 1}, color);
        painter.fill({r.left + r.width - 1, y, 1, 1}, color);
    }
}

void property_changed(TControl& owner) {
    owner.changed();
}

TControl::TControl(TForm& owner, std::string name, ControlKind kind)
    : owner_(owner), name_(std::move(name)), kind_(kind) {
    owner_.add_control(*this);
}

void TControl::leave_form() noexcept {
    owner_.control_leaving(*this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    changed();
}

void TControl::SetCaption(const std::string& text) {
    const std::string caption = up_to_zero(text);
    const bool renamed = caption != caption_;
    caption_ = caption;
    changed();
    if (!renamed) return;
    // A label that names another control is read as part of that control's name.
    TControl* named =
        Kind() == ControlKind::Label ? static_cast<LabelKind*>(this)->FocusControl : nullptr;
    tell_reader({named ? named : this, -1}, AccessibleChange::Name);
}

std::string TControl::HintToShow() const {
    if (!Application.ShowHint || !ShowHint) return {};
    return Hint;
}

bool TControl::Focused() const {
    return owner_.FocusedControl() == this;
}

void TControl::changed() {
    NativeWindow* native = owner_.Native();
    if (!native) return;
    Fit();
    native->control_changed(*this);
}

std::vector<std::string> LabelKind::Lines() const {
    if (WordWrap) return wrap_text(Caption(), Width, Owner(), Font);
    return {Caption()};
}

void LabelKind::Fit() {
    if (!AutoSize) return;
    const TextMetrics m = measure(*this);
    if (WordWrap) {
        Height = m.height * int(Lines().size());
        return;
    }
    Width = fitted_width(m);
    Height = m.height;
}

void LabelKind::Paint(Painter& painter) const {
    if (!Transparent) painter.fill({0, 0, Width, Height}, Color);
    if (Caption().empty()) return;
    if (!WordWrap) {
        painter.text(0, 0, Caption(), Font, {0, 0, Width, Height});
        return;
    }
    const int line_height = measure(*this).height;
    int top = 0;
    for (const std::string& line : Lines()) {
        if (!line.empty()) painter.text(0, top, line, Font, {0, 0, Width, Height});
        top += line_height;
    }
}

void StaticTextKind::Fit() {
    if (!AutoSize) return;
    const TextMetrics m = measure(*this);
    Width = fitted_width(m) + 4;
    Height = m.height + 4;
}

int StaticTextKind::TextLeft() const {
    if (Alignment == TAlignment::taLeftJustify) return 0;
    const TextMetrics m = measure(*this);
    if (Alignment == TAlignment::taRightJustify) return Width - m.width;
    return (Width - m.ink_width()) / 2 - m.ink_left;
}

void StaticTextKind::Paint(Painter& painter) const {
    if (!Caption().empty()) painter.text(TextLeft(), 0, Caption(), Font, {0, 0, Width, Height});
}

TPoint ImageKind::PictureOffset() const {
    // Integer division rounds toward zero, as the layouts expect.
    return {(Width - Picture->width) / 2, (Height - Picture->height) / 2};
}

void ImageKind::Paint(Painter& painter) const {
    if (Picture->empty()) return;
    const TPoint at = PictureOffset();
    painter.bitmap(at.x, at.y, Picture, {0, 0, Width, Height});
}

int BevelKind::LineRow() const {
    return Shape == TBevelShape::bsTopLine ? 0 : Height - 2;
}

void BevelKind::Paint(Painter& painter) const {
    const int row = LineRow();
    painter.fill({0, row, Width, 1}, clBtnShadow);
    painter.fill({0, row + 1, Width, 1}, clBtnHighlight);
}

TButtonState SpeedButtonKind::State() const {
    if (held_) return inside_ ? TButtonState::bsDown : TButtonState::bsUp;
    return hovered_ ? TButtonState::bsHover : TButtonState::bsUp;
}

void SpeedButtonKind::set_pointer(bool hovered, bool held, bool inside) {
    if (hovered == hovered_ && held == held_ && inside == inside_) return;
    hovered_ = hovered;
    held_ = held;
    inside_ = inside;
    changed();
}

bool SpeedButtonKind::Handle(const TEvent& event) {
    const bool inside = event.x >= 0 && event.y >= 0 && event.x < Width && event.y < Height;
    switch (event.type) {
        case TEvent::Type::PointerMove:
            if (held_)
                set_pointer(inside, true, inside);
            else
                set_pointer(true, false, false);
            return true;
        case TEvent::Type::PointerLeave:
            set_pointer(false, held_, false);
            return true;
        case TEvent::Type::PointerDown:
            if (event.button != TMouseButton::Left) return false;
            set_pointer(true, true, true);
            return true;
        case TEvent::Type::PointerUp:
            if (!held_) return true;
            set_pointer(inside, false, false);
            // The click may run a modal window or end the program; nothing of the button is
            // touched after it.
            if (inside) Click();
            return true;
        case TEvent::Type::CaptureLost:
            set_pointer(false, false, false);
            return true;
        case TEvent::Type::Wheel:
        case TEvent::Type::Key:
        case TEvent::Type::FocusIn:
        case TEvent::Type::FocusOut:
            return false;
    }
    return false;
}

TPoint SpeedButtonKind::ContentOffset() const {
    TSize content{Glyph->width, Glyph->height};
    int ink_left = 0;
    if (Glyph->empty()) {
        const TextMetrics m = measure(*this);
        content = {m.ink_width(), m.height};
        ink_left = m.ink_left;
    }
    const int shift = State() == TButtonState::bsDown ? 1 : 0;
    return {(Width - content.width + 1) / 2 + shift - ink_left,
            (Height - content.height + 1) / 2 + shift};
}

void SpeedButtonKind::Paint(Painter& painter) const {
    const TPoint at = ContentOffset();
    if (!Glyph->empty())
        painter.bitmap(at.x, at.y, transparent_glyph(Glyph), {0, 0, Width, Height});
    else if (!Caption().empty())
        painter.text(at.x, at.y, Caption(), Font, {0, 0, Width, Height});
    const TButtonState state = State();
    if (state == TButtonState::bsUp && Flat) return;
    paint_thin_frame(painter, {0, 0, Width, Height}, state != TButtonState::bsDown);
}

void SpeedButtonKind::Click() {
    if (OnClick) Application.Dispatch(OnClick);
}

void ButtonKind::Click() {
    if (OnClick) Application.Dispatch(OnClick);
}

std::string EditKind::Text() const {
    if (NativeWindow* native = Owner().Native()) return native->edit_text(*this);
    return Caption();
}

void EditKind::SetText(const std::string& text) {
    SetCaption(text);
}

bool TOpenDialog::Execute() {
    return Application.RunSystemModal([this] { return Application.backend().open_file(*this); });
}

bool TFolderDialog::Execute() {
    return Application.RunSystemModal(
        [this] { return Application.backend().choose_folder(*this); });
}

}  // namespace duduziv
