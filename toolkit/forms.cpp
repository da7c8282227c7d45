// Forms: showing, modal showing, closing, the activation rule, and the input of their windows.
#include "toolkit/forms.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/mnemonics.h"
#include "toolkit/scaling.h"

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
    ReleaseWindow();
    Application.FormGone(*this);
}

void TForm::ReleaseWindow() noexcept {
    if (!native_ || releasing_) return;
    releasing_ = true;
    Application.Hints().forget(*this);
    hovered_ = captured_ = focus_ = nullptr;
    visible_ = false;
    // Native() is null while the window goes: a change reported meanwhile reaches no window.
    std::unique_ptr<NativeWindow> window = std::move(native_);
    window.reset();
    releasing_ = false;
}

void TForm::control_leaving(TControl& control) noexcept {
    ReleaseWindow();
    if (hovered_ == &control) hovered_ = nullptr;
    if (captured_ == &control) captured_ = nullptr;
    if (focus_ == &control) focus_ = nullptr;
    std::erase(controls_, &control);
}

TControl* TForm::FindControl(const std::string& name) const {
    for (TControl* control : controls_)
        if (control->Name() == name) return control;
    return nullptr;
}

NativeWindow& TForm::native() {
    if (!native_) {
        Backend& backend = Application.backend();
        if (FrameButtons().sizeable) {
            const TSize room = backend.largest_client(*this);
            const TSize designed{ClientWidth, ClientHeight};
            ClientWidth = std::max(std::min(ClientWidth, room.width), MinClientSize.width);
            ClientHeight = std::max(std::min(ClientHeight, room.height), MinClientSize.height);
            // Laid out for the size it opens at.
            if (OnResize && designed != TSize{ClientWidth, ClientHeight})
                Application.Dispatch(OnResize);
        }
        // The texts take their size with the font the window will draw them with.
        native_ = backend.create_window(*this);
        for (TControl* control : controls_) control->changed();
    }
    return *native_;
}

std::vector<TControl*> TForm::TabOrderList() const {
    std::vector<TControl*> list;
    for (TControl* control : controls_)
        if (!control->Drawn() || control->TakesFocus()) list.push_back(control);
    std::stable_sort(list.begin(), list.end(), [](const TControl* a, const TControl* b) {
        const bool a_stop = a->TabOrder >= 0, b_stop = b->TabOrder >= 0;
        if (a_stop != b_stop) return a_stop;
        return a_stop && a->TabOrder < b->TabOrder;
    });
    return list;
}

TControl* TForm::FirstFocus() const {
    if (ActiveControl && ActiveControl->Enabled.get()) return ActiveControl;
    for (TControl* control : TabOrderList())
        if (control->TabOrder >= 0 && control->Enabled.get()) return control;
    return nullptr;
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

void TForm::PaintClient(Painter& window) const {
    const DpiScale scale = scale_of(*this);
    ScaledPainter scaled(window, scale);
    Painter& painter = scale.identity() ? window : scaled;
    painter.fill({0, 0, ClientWidth, ClientHeight}, Color);
    for (const TControl* control : controls_) {
        if (!control->Drawn()) continue;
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
            form.visible_ = false;
            Application.ModalShowingEnds(previous);
            try {
                if (previous && previous->native_) previous->native_->activate();
            } catch (...) {
            }
        }
    };
    Application.InputTaken();
    NativeWindow& window = native();
    Restore restore{*this, Application.ModalShowingBegins()};
    ModalResult = mrNone;
    modal_ = true;
    visible_ = true;
    first_focus_due_ = true;
    window.run_modal();
    return ModalResult;
}

std::optional<TRect> TForm::Placement() const {
    if (!native_) return std::nullopt;
    return native_->placement();
}

void TForm::Close() {
    if (OnClose) Application.Dispatch(OnClose);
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
        Application.FormFocused(*this);
        return;
    }
    if (Application.FocusedForm() != this) {
        Application.FormFocused(*this);
        const std::shared_ptr<bool> alive = alive_;
        if (OnActivate) Application.Dispatch(OnActivate);
        if (!*alive) return;
    }
    // After the handler, which may fill the edit box: the selection covers what it put there.
    if (!first_focus_due_ || !native_ || releasing_) return;
    first_focus_due_ = false;
    if (TControl* first = FirstFocus()) {
        const bool select_all = FirstFocusSelectsAll();
        Application.Guard([&] { FocusControl(*first, select_all); });
    }
}

void TForm::NativeCloseRequested() {
    if (releasing_) return;
    Application.Dispatch([this] { Close(); });
}

TControl* TForm::hint_control_at(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const TControl& c = **it;
        if (c.Drawn() && contains(c.BoundsRect(), x, y) &&
            (c.Kind() == ControlKind::SpeedButton || !c.Hint->empty()))
            return *it;
    }
    return nullptr;
}

bool TForm::give(TControl& control, const TEvent& event) {
    TEvent local = event;
    local.x -= control.Left;
    local.y -= control.Top;
    return control.Handle(local);
}

TControl* TForm::give_topmost(const TEvent& event) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl& c = **it;
        if (c.Drawn() && c.Enabled.get() && contains(c.BoundsRect(), event.x, event.y) &&
            give(c, event))
            return &c;
    }
    return nullptr;
}

void TForm::set_hovered(TControl* control) {
    if (hovered_ && hovered_ != control) {
        TControl* left = hovered_;
        hovered_ = nullptr;
        left->Handle(TEvent::of(TEvent::Type::PointerLeave));
    }
    hovered_ = control;
}

void TForm::pointer_moved(const TEvent& event) {
    if (captured_) {
        give(*captured_, event);
        return;
    }
    set_hovered(give_topmost(event));
    Application.Hints().pointer_over(*this, hint_control_at(event.x, event.y), event.x, event.y);
}

void TForm::pointer_left() {
    Application.Hints().pointer_left(*this);
    // A control that holds the pointer keeps it until the button goes up.
    if (captured_)
        captured_->Handle(TEvent::of(TEvent::Type::PointerLeave));
    else
        set_hovered(nullptr);
}

bool TForm::pointer_down(const TEvent& event) {
    Application.Hints().dismiss(*this);
    if (captured_) return give(*captured_, event);
    TControl* target = give_topmost(event);
    if (!target) return false;
    set_hovered(target);
    captured_ = target;
    if (target->TakesFocus() && focus_ != target) FocusControl(*target);
    return true;
}

void TForm::pointer_up(const TEvent& event) {
    TControl* target = captured_;
    if (!target) return;
    captured_ = nullptr;
    // The pointer goes to what is under it now before the control acts: a click may run a
    // modal window or end the program, and nothing of the form is touched after it.
    TEvent move = event;
    move.type = TEvent::Type::PointerMove;
    if (contains(target->BoundsRect(), event.x, event.y))
        set_hovered(target);
    else
        set_hovered(give_topmost(move));
    give(*target, event);
}

bool TForm::wheel(const TEvent& event) {
    if (give_topmost(event)) return true;
    return focus_ && focus_->Drawn() && give(*focus_, event);
}

ButtonKind* TForm::mnemonic_button(const std::string& typed) const {
    for (TControl* control : controls_) {
        if (control->Kind() != ControlKind::Button || !control->Enabled.get()) continue;
        const Mnemonic m = mnemonic_of(control->Caption());
        if (m.length > 0 && mnemonic_matches(m.text.substr(m.at, m.length), typed))
            return static_cast<ButtonKind*>(control);
    }
    return nullptr;
}

void TForm::move_focus(bool forward) {
    std::vector<TControl*> stops;
    for (TControl* c : TabOrderList())
        if (c->TabOrder >= 0 && c->Enabled.get()) stops.push_back(c);
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), focus_);
    TControl* next = nullptr;
    if (it == stops.end())
        next = forward ? stops.front() : stops.back();
    else if (forward)
        next = it + 1 == stops.end() ? stops.front() : *(it + 1);
    else
        next = it == stops.begin() ? stops.back() : *(it - 1);
    // Tab selects the whole text of the edit box it comes to, as the system's dialogs do.
    FocusControl(*next, next->Native() == NativeKind::Edit);
}

bool TForm::key(const TEvent& event) {
    if (focus_ && focus_->Drawn() && focus_->Enabled.get() && focus_->Handle(event)) return true;
    if (OnKey) {
        bool taken = false;
        Application.Dispatch([&] { taken = OnKey(event); });
        if (taken) return true;
    }
    if (event.key == TKey::Tab && !event.shift.ctrl && !event.shift.alt) {
        move_focus(!event.shift.shift);
        return true;
    }
    if (event.key == TKey::Char && event.shift.alt && !event.shift.ctrl)
        if (ButtonKind* button = mnemonic_button(event.text)) {
            button->Click();
            return true;
        }
    // Enter and Escape act only through a default or cancel button; a form has none of its
    // own, and with a modifier they are not the form's.
    if ((event.key != TKey::Enter && event.key != TKey::Escape) || !event.shift.none())
        return false;
    for (TControl* control : controls_) {
        if (control->Kind() != ControlKind::Button) continue;
        auto* button = static_cast<ButtonKind*>(control);
        if (!button->Enabled.get()) continue;
        if ((event.key == TKey::Enter && button->Default) ||
            (event.key == TKey::Escape && button->Cancel)) {
            button->Click();
            return true;
        }
    }
    return false;
}

bool TForm::NativeInput(const TEvent& window_event) {
    if (releasing_) return false;
    const TEvent event = scale_of(*this).layout(window_event);
    switch (event.type) {
        case TEvent::Type::PointerMove:
            pointer_moved(event);
            return true;
        case TEvent::Type::PointerLeave:
            pointer_left();
            return true;
        case TEvent::Type::PointerDown:
            return pointer_down(event);
        case TEvent::Type::PointerUp:
            pointer_up(event);
            return true;
        case TEvent::Type::Wheel:
            return wheel(event);
        case TEvent::Type::Key:
            return key(event);
        case TEvent::Type::CaptureLost:
            NativeInputTaken();
            return true;
        case TEvent::Type::FocusIn:
        case TEvent::Type::FocusOut:
            return false;  // the form moves the focus itself
    }
    return false;
}

void TForm::FocusControl(TControl& control, bool select_all) {
    TControl* previous = focus_;
    focus_ = &control;
    if (native_ && !releasing_) native_->focus(control, select_all);
    if (previous == &control) return;
    if (previous && previous->Drawn()) previous->Handle(TEvent::of(TEvent::Type::FocusOut));
    if (control.Drawn()) control.Handle(TEvent::of(TEvent::Type::FocusIn));
    focus_changed();
}

void TForm::NativeFocused(TControl& control) {
    if (releasing_ || focus_ == &control) return;
    TControl* previous = focus_;
    focus_ = &control;
    if (previous && previous->Drawn()) previous->Handle(TEvent::of(TEvent::Type::FocusOut));
    focus_changed();
}

void TForm::focus_changed() {
    tell_reader(accessible_focus(*this), AccessibleChange::Focus);
    if (OnFocusChange) Application.Dispatch(OnFocusChange);
}

void TForm::NativeResized(int window_width, int window_height) {
    const TSize size = scale_of(*this).layout(TSize{window_width, window_height});
    if (releasing_ || (size.width == ClientWidth && size.height == ClientHeight)) return;
    ClientWidth = size.width;
    ClientHeight = size.height;
    if (OnResize) Application.Dispatch(OnResize);
}

void TForm::NativeDpiChanged(int pixels_per_inch) {
    if (releasing_ || pixels_per_inch <= 0 || pixels_per_inch == pixels_per_inch_) return;
    pixels_per_inch_ = pixels_per_inch;
    // Before the window is there its controls take their sizes once it is (native()).
    if (!native_) return;
    for (TControl* control : controls_) control->changed();
}

void TForm::NativeEditChanged(EditKind& edit) {
    if (releasing_) return;
    // The caption holds what the box holds: a change of another of its properties (enabled,
    // font, hint) gives the box its caption again, which must not undo what the user typed.
    edit.caption_ = edit.Text();
    tell_reader({&edit, -1}, AccessibleChange::Value);
    if (edit.OnChange) Application.Dispatch(edit.OnChange);
}

void TForm::NativeInputTaken() {
    if (releasing_) return;
    Application.Hints().dismiss(*this);
    if (TControl* held = captured_) {
        captured_ = nullptr;
        held->Handle(TEvent::of(TEvent::Type::CaptureLost));
    }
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

}  // namespace duduziv
