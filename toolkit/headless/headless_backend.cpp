// The scripted backend's windows: they only keep the texts and report activations.
#include "toolkit/headless/headless_backend.h"

#include "toolkit/application.h"
#include "toolkit/forms.h"

namespace duduziv {

namespace {

class HeadlessWindow final : public NativeWindow {
  public:
    HeadlessWindow(HeadlessBackend& backend, TForm& form) : backend_(backend), form_(form) {}

    void show() override { form_.NativeActivated(); }

    void run_modal() override {
        backend_.modal_forms.push_back(form_.Name());
        ending_ = false;
        form_.NativeActivated();
        if (backend_.on_modal_form) backend_.on_modal_form(form_);
        if (!ending_) form_.NativeCloseRequested();
    }

    void end_modal() override { ending_ = true; }
    void hide() override {}
    void activate() override { form_.NativeActivated(); }

    void control_changed(TControl& control) override {
        if (control.Kind() == ControlKind::Edit) typed_ = control.Caption();
    }

    std::string edit_text(const TEdit& edit) const override {
        return typed_.value_or(edit.Caption());
    }

  private:
    HeadlessBackend& backend_;
    TForm& form_;
    std::optional<std::string> typed_;
    bool ending_ = false;
};

}  // namespace

std::unique_ptr<NativeWindow> HeadlessBackend::create_window(TForm& form) {
    return std::make_unique<HeadlessWindow>(*this, form);
}

int HeadlessBackend::message_box(const std::string& text, const std::string& caption,
                                 unsigned flags) {
    MessageBoxCall call{text, caption, flags};
    message_boxes.push_back(call);
    if (on_message_box) return on_message_box(call);
    return (flags & kButtonsMask) == MB_YESNO ? IDNO : IDOK;
}

bool HeadlessBackend::open_file(TOpenDialog& dialog) {
    ++open_file_dialogs;
    std::optional<std::string> chosen = on_open_file ? on_open_file(dialog) : std::nullopt;
    if (!chosen) return false;
    dialog.FileName = *chosen;
    return true;
}

void switch_away_and_back(TForm& form) {
    if (NativeWindow* native = form.Native()) native->activate();
}

}  // namespace duduziv
