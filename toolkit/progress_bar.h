// The progress bar: how far a long task has come.
#pragma once

#include "toolkit/controls.h"

namespace duduziv {

// A progress bar: a thin sunken frame, filled from the left in the selection's colour by
// the part of Min..Max that Position has reached (rounded down).
class ProgressBarKind : public TControl {
  public:
    ProgressBarKind(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::ProgressBar) {}
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetRange(int min, int max);
    void SetPosition(int position);  // clamped to Min..Max
    // The width of the filled part, inside the frame.
    int FilledWidth() const;
    void Paint(Painter& painter) const override;

  private:
    int min_ = 0, max_ = 100, position_ = 0;
};
using TProgressBar = Leaving<ProgressBarKind>;

}  // namespace duduziv
