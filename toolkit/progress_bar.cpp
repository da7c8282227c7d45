// The progress bar's range and drawing.
#include "toolkit/progress_bar.h"

#include <algorithm>

#include "toolkit/accessible.h"

namespace duduziv {

void ProgressBarKind::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(max, min);
    position_ = std::clamp(position_, min_, max_);
    changed();
}

void ProgressBarKind::SetPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position == position_) return;
    position_ = position;
    changed();
    tell_reader({this, -1}, AccessibleChange::Value);
}

int ProgressBarKind::FilledWidth() const {
    const int inner = std::max(Width - 2, 0);
    if (max_ <= min_) return 0;
    return int((long long)inner * (position_ - min_) / (max_ - min_));
}

void ProgressBarKind::Paint(Painter& painter) const {
    painter.fill({1, 1, Width - 2, Height - 2}, clBtnFace);
    painter.fill({1, 1, FilledWidth(), Height - 2}, clHighlight);
    paint_thin_frame(painter, {0, 0, Width, Height}, false);
}

}  // namespace duduziv
