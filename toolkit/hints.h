// Tooltips: when the tip of the control under the pointer shows and when it goes, on the
// backend's timer, with one set of pauses; what it shows the control tells at that moment.
#pragma once

#include "toolkit/types.h"

namespace duduziv {

class TForm;
class TControl;

// A tip shows once the pointer has rested on its control for kHintPauseMs and goes after
// kHintHidePauseMs; when the pointer comes onto the next control within kHintReshowMs of
// leaving one whose tip was shown, that one's tip shows after kHintShortPauseMs.
inline constexpr int kHintPauseMs = 500;
inline constexpr int kHintHidePauseMs = 2500;
inline constexpr int kHintShortPauseMs = 0;
inline constexpr int kHintReshowMs = 100;

class HintMachine {
  public:
    HintMachine() = default;
    HintMachine(const HintMachine&) = delete;
    HintMachine& operator=(const HintMachine&) = delete;

    // The pointer is at (x, y) of the form's client area, over the control (null: none).
    void pointer_over(TForm& form, TControl* control, int x, int y);
    // The pointer left the form's window: its tip goes, and the next may show at once.
    void pointer_left(TForm& form);
    // A mouse button went down, or another window took the input: no tip, and none for the
    // control until the pointer comes onto it again.
    void dismiss(TForm& form);
    // The form's window goes.
    void forget(TForm& form) noexcept;

  private:
    void leave();
    void show_now();
    void hide() noexcept;
    void cancel(int& timer) noexcept;

    TForm* form_ = nullptr;
    TControl* control_ = nullptr;
    TPoint at_;
    bool shown_ = false;
    bool dismissed_ = false;  // no tip for control_ any more
    bool just_left_ = false;  // a shown tip's control was left a moment ago
    int rest_timer_ = 0, hide_timer_ = 0, reshow_timer_ = 0;
};

}  // namespace duduziv
