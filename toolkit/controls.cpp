// Controls: registration with their form and the passing of changes to the window.
#include "toolkit/controls.h"

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"

namespace duduziv {

TControl::TControl(TForm& owner, std::string name, ControlKind kind)
    : owner_(owner), name_(std::move(name)), kind_(kind) {
    owner_.add_control(*this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    changed();
}

void TControl::SetCaption(const std::string& text) {
    caption_ = up_to_zero(text);
    changed();
}

void TControl::changed() {
    if (NativeWindow* native = owner_.Native()) native->control_changed(*this);
}

void TSpeedButton::Click() {
    if (OnClick) Application.Dispatch(OnClick);
}

void TButton::Click() {
    if (OnClick) Application.Dispatch(OnClick);
}

std::string TEdit::Text() const {
    if (NativeWindow* native = Owner().Native()) return native->edit_text(*this);
    return Caption();
}

void TEdit::SetText(const std::string& text) {
    SetCaption(text);
}

bool TOpenDialog::Execute() {
    return Application.backend().open_file(*this);
}

}  // namespace duduziv
