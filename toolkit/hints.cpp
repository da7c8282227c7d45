// The tooltips' state machine.
#include "toolkit/hints.h"

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"

namespace duduziv {

void HintMachine::cancel(int& timer) noexcept {
    if (timer) {
        try {
            Application.backend().cancel_timer(timer);
        } catch (...) {
        }
    }
    timer = 0;
}

void HintMachine::hide() noexcept {
    cancel(hide_timer_);
    if (!shown_) return;
    shown_ = false;
    if (NativeWindow* native = form_ ? form_->Native() : nullptr) {
        try {
            native->hide_tip();
        } catch (...) {
        }
    }
}

void HintMachine::leave() {
    cancel(rest_timer_);
    if (shown_) {
        hide();
        just_left_ = true;
        cancel(reshow_timer_);
        reshow_timer_ = Application.backend().start_timer(kHintReshowMs, [this] {
            reshow_timer_ = 0;
            just_left_ = false;
        });
    }
    control_ = nullptr;
    dismissed_ = false;
}

void HintMachine::pointer_over(TForm& form, TControl* control, int x, int y) {
    if (&form != form_ && form_) forget(*form_);
    form_ = &form;
    at_ = {x, y};
    if (control == control_) return;
    leave();
    control_ = control;
    if (!control) return;
    rest_timer_ =
        Application.backend().start_timer(just_left_ ? kHintShortPauseMs : kHintPauseMs, [this] {
            rest_timer_ = 0;
            show_now();
        });
}

void HintMachine::show_now() {
    if (!control_ || dismissed_ || !form_ || !form_->Native()) return;
    const std::string text = control_->HintToShow();
    if (text.empty()) return;
    form_->Native()->show_tip(text, at_);
    shown_ = true;
    just_left_ = false;
    cancel(reshow_timer_);
    hide_timer_ = Application.backend().start_timer(kHintHidePauseMs, [this] {
        hide_timer_ = 0;
        hide();
    });
}

void HintMachine::pointer_left(TForm& form) {
    if (&form != form_) return;
    leave();
}

void HintMachine::dismiss(TForm& form) {
    if (&form != form_) return;
    cancel(rest_timer_);
    hide();
    dismissed_ = true;
}

void HintMachine::forget(TForm& form) noexcept {
    if (&form != form_) return;
    cancel(rest_timer_);
    cancel(reshow_timer_);
    hide();
    form_ = nullptr;
    control_ = nullptr;
    just_left_ = dismissed_ = false;
}

}  // namespace duduziv
