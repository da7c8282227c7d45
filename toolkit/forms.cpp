// Forms: showing, modal showing, closing, the activation rule, and the input of their windows.
#include "toolkit/forms.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/application.h"
#include "toolkit/backend.h"

namespace duduziv {

namespace {

bool contains(const TRect& r, int x, int y) {
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

// Draws one control through the form's painter: moved to the control's corner and cut to its
// bounds.
class ControlPainter final : public Painter {
  public:
    ControlPainter(Painter& form, const TControl& control)
        : form_(form), bounds_(control.BoundsRect()) {}
    void fill(const TRect& r, TColor color) override {
        const TRect part = intersection(moved(r), bounds_);
        if (part.width > 0 && part.height > 0) form_.fill(part, color);
    }
    void bitmap(int x, int y, const Bitmap& picture, const TRect& clip) override {
        form_.bitmap(bounds_.left + x, bounds_.top + y, picture,
                     intersection(moved(clip), bounds_));
    }
    void text(int x, int y, const std::string& utf8, const TFont& font,
              const TRect& clip) override {
        form_.text(bounds_.left + x, bounds_.top + y, utf8, font,
                   intersection(moved(clip), bounds_));
    }

  private:
    TRect moved(const TRect& r) const {
        return {r.left + bounds_.left, r.top + bounds_.top, r.width, r.height};
    }
    Painter& form_;
    TRect bounds_;
};

}  // namespace

TForm::TForm(std::string name) : name_(std::move(name)) {}

TForm::~TForm() {
    *alive_ = false;
    release_native();
    if (Application.focused_ == this) Application.focused_ = nullptr;
}

void TForm::release_native() noexcept {
    if (!native_ || releasing_) return;
    releasing_ = true;
    Application.Hints().forget(*this);
    hovered_ = held_ = nullptr;
    visible_ = false;
    // Native() is null while the window goes: a change reported meanwhile reaches no window.
    std::unique_ptr<NativeWindow> window = std::move(native_);
    window.reset();
    releasing_ = false;
}

void TForm::control_leaving(TControl& control) noexcept {
    release_native();
    std::erase(controls_, &control);
}

TControl* TForm::FindControl(const std::string& name) const {
    for (TControl* control : controls_)
        if (control->Name() == name) return control;
    return nullptr;
}

NativeWindow& TForm::native() {
    if (!native_) {
        // The texts take their size with the font the window will draw them with.
        native_ = Application.backend().create_window(*this);
        for (TControl* control : controls_) control->changed();
    }
    return *native_;
}

std::vector<TControl*> TForm::TabOrderList() const {
    std::vector<TControl*> list;
    for (TControl* control : controls_)
        if (!control->Painted()) list.push_back(control);
    std::stable_sort(list.begin(), list.end(), [](const TControl* a, const TControl* b) {
        const bool a_stop = a->TabOrder >= 0, b_stop = b->TabOrder >= 0;
        if (a_stop != b_stop) return a_stop;
        return a_stop && a->TabOrder < b->TabOrder;
    });
    return list;
}

TControl* TForm::FirstFocus() const {
    const std::vector<TControl*> list = TabOrderList();
    return !list.empty() && list.front()->TabOrder >= 0 ? list.front() : nullptr;
}

bool TForm::FirstFocusSelectsAll() const {
    const TControl* first = FirstFocus();
    return first && first->Kind() == ControlKind::Edit &&
           static_cast<const EditKind*>(first)->AutoSelect;
}

TFrameButtons TForm::FrameButtons() const {
    const bool menu = BorderIcons.biSystemMenu;
    return {menu, menu && BorderIcons.biMinimize, menu && BorderIcons.biMaximize,
            BorderStyle == TBorderStyle::bsSizeable};
}

const TForm* TForm::CentredOver() const {
    if (Position != TPosition::poMainFormCenter) return nullptr;
    const TForm* main = Application.MainForm();
    return main && main != this && main->native_ && main->Visible() ? main : nullptr;
}

void TForm::PaintClient(Painter& painter) const {
    painter.fill({0, 0, ClientWidth, ClientHeight}, Color);
    for (const TControl* control : controls_) {
        if (!control->Painted()) continue;
        ControlPainter part(painter, *control);
        control->Paint(part);
    }
}

void TForm::Show() {
    visible_ = true;
    first_focus_due_ = true;
    native().show();
}

int TForm::ShowModal() {
    if (modal_) throw std::logic_error("the form " + Name() + " is shown modally already");
    // The form that had the focus gets it back, without its activation event, when this one
    // closes (the activation event is for a form that becomes the focused one) - also when an
    // error ends the showing.
    struct Restore {
        TForm& form;
        TForm* previous;
        ~Restore() {
            form.modal_ = false;
            Application.returns_to_.pop_back();
            form.visible_ = false;
            Application.focused_ = previous;
            try {
                if (previous && previous->native_) previous->native_->activate();
            } catch (...) {
            }
        }
    };
    Application.InputTaken();
    NativeWindow& window = native();
    Application.returns_to_.push_back(Application.focused_);
    Restore restore{*this, Application.focused_};
    ModalResult = mrNone;
    modal_ = true;
    visible_ = true;
    first_focus_due_ = true;
    window.run_modal();
    return ModalResult;
}

void TForm::Close() {
    if (modal_) {
        ModalResult = mrCancel;
        native().end_modal();
    } else if (this == Application.MainForm()) {
        visible_ = false;
        Application.Terminate();
    } else if (native_) {
        visible_ = false;
        native_->hide();
    }
}

void TForm::NativeActivated() {
    if (releasing_) return;
    // The window that a modal showing returns to takes the activation back as the showing
    // ends: it was the focused form, and stays so without a new activation event.
    if (Application.ReturningTo(*this)) {
        Application.focused_ = this;
        return;
    }
    if (Application.focused_ != this) {
        Application.focused_ = this;
        const std::shared_ptr<bool> alive = alive_;
        if (OnActivate) Application.Dispatch(OnActivate);
        if (!*alive) return;
    }
    // After the handler, which may fill the edit box: the selection covers what it put there.
    if (!first_focus_due_ || !native_ || releasing_) return;
    first_focus_due_ = false;
    if (TControl* first = FirstFocus()) {
        const bool select_all = FirstFocusSelectsAll();
        Application.Guard([&] { native_->focus(*first, select_all); });
    }
}

void TForm::NativeCloseRequested() {
    if (releasing_) return;
    Application.Dispatch([this] { Close(); });
}

SpeedButtonKind* TForm::button_at(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->Kind() == ControlKind::SpeedButton && contains((*it)->BoundsRect(), x, y))
            return static_cast<SpeedButtonKind*>(*it);
    return nullptr;
}

TControl* TForm::hint_control_at(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const TControl& c = **it;
        if (c.Painted() && contains(c.BoundsRect(), x, y) &&
            (c.Kind() == ControlKind::SpeedButton || !c.Hint->empty()))
            return *it;
    }
    return nullptr;
}

void TForm::set_hovered(SpeedButtonKind* button) {
    if (hovered_ && hovered_ != button) hovered_->set_pointer(false, false, false);
    hovered_ = button;
    if (button) button->set_pointer(true, false, false);
}

void TForm::NativePointerMoved(int x, int y) {
    if (releasing_) return;
    if (held_) {
        const bool inside = contains(held_->BoundsRect(), x, y);
        held_->set_pointer(inside, true, inside);
        return;
    }
    set_hovered(button_at(x, y));
    Application.Hints().pointer_over(*this, hint_control_at(x, y), x, y);
}

void TForm::NativePointerLeft() {
    if (releasing_) return;
    Application.Hints().pointer_left(*this);
    if (held_)
        held_->set_pointer(false, true, false);
    else
        set_hovered(nullptr);
}

void TForm::NativePointerPressed(int x, int y) {
    if (releasing_) return;
    Application.Hints().dismiss(*this);
    SpeedButtonKind* button = button_at(x, y);
    if (!button) return;
    set_hovered(button);
    held_ = button;
    button->set_pointer(true, true, true);
}

void TForm::NativePointerReleased(int x, int y) {
    if (releasing_) return;
    SpeedButtonKind* button = held_;
    if (!button) return;
    held_ = nullptr;
    const bool inside = contains(button->BoundsRect(), x, y);
    button->set_pointer(false, false, false);
    set_hovered(inside ? button : button_at(x, y));
    // The click may run a modal window or end the program; nothing of the form is touched
    // after it.
    if (inside) button->Click();
}

void TForm::NativeInputTaken() {
    if (releasing_) return;
    Application.Hints().dismiss(*this);
    if (held_) held_->set_pointer(false, false, false);
    held_ = nullptr;
    set_hovered(nullptr);
}

bool TForm::TakesDrop() const {
    return !releasing_ && OnDropFiles && visible_ && !Application.ModalUp();
}

void TForm::NativeFilesDropped(const std::vector<std::string>& paths) {
    if (releasing_) return;
    if (paths.empty() || !TakesDrop()) return;
    Application.Dispatch([&] { OnDropFiles(paths); });
}

bool TForm::NativeKey(TKey key) {
    if (releasing_) return false;
    for (TControl* control : controls_) {
        if (control->Kind() != ControlKind::Button) continue;
        auto* button = static_cast<ButtonKind*>(control);
        if ((key == TKey::Enter && button->Default) || (key == TKey::Escape && button->Cancel)) {
            button->Click();
            return true;
        }
    }
    return false;
}

}  // namespace duduziv
