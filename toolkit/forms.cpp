// Forms: showing, modal showing, closing, and the activation rule.
#include "toolkit/forms.h"

#include "toolkit/application.h"
#include "toolkit/backend.h"

namespace duduziv {

TForm::TForm(std::string name) : name_(std::move(name)) {}

TForm::~TForm() = default;

TControl* TForm::FindControl(const std::string& name) const {
    for (TControl* control : controls_)
        if (control->Name() == name) return control;
    return nullptr;
}

NativeWindow& TForm::native() {
    if (!native_) native_ = Application.backend().create_window(*this);
    return *native_;
}

void TForm::Show() {
    visible_ = true;
    native().show();
}

int TForm::ShowModal() {
    // The form that had the focus gets it back, without its activation event, when this one
    // closes: the activation event is for a form that becomes the focused one.
    TForm* previous = Application.focused_;
    ModalResult = mrNone;
    modal_ = true;
    visible_ = true;
    native().run_modal();
    modal_ = false;
    visible_ = false;
    Application.focused_ = previous;
    if (previous && previous->native_) previous->native_->activate();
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
    if (Application.focused_ == this) return;
    Application.focused_ = this;
    if (OnActivate) Application.Dispatch(OnActivate);
}

}  // namespace duduziv
