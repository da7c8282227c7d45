// The push button that the toolkit draws itself, so that its focus mark, its mnemonic and its
// disabled look are the same on every backend.
#pragma once

#include <string>

#include "toolkit/controls.h"

namespace duduziv {

// A push button drawn in the core: raised, with a dark frame while it has the focus (or, while
// no button has it, as the default button); sunken while held; a dotted rectangle inside it
// while it has the focus; its caption centred, the mnemonic's character ("&Закрыть")
// underlined; grey, and etched, when disabled, when its Hint (with ShowHint) may say why. It
// takes the focus from a click and from Tab, clicks when the left button is released over it,
// and with Space or Enter while it has the focus; Alt with its mnemonic clicks it from
// anywhere in the form.
class BitBtnKind : public ButtonKind {
  public:
    BitBtnKind(TForm& owner, std::string name) : ButtonKind(owner, std::move(name)) {}
    NativeKind Native() const override { return NativeKind::None; }
    bool TakesFocus() const override { return true; }
    // Held down by the pointer over it.
    bool Down() const { return held_ && inside_; }
    void Paint(Painter& painter) const override;
    bool Handle(const TEvent& event) override;

  private:
    void set_held(bool held, bool inside);
    bool held_ = false;
    bool inside_ = false;
};
using TBitBtn = Leaving<BitBtnKind>;

}  // namespace duduziv
