// The placement arithmetic.
#include "toolkit/placement.h"

#include <algorithm>

namespace duduziv {

std::optional<TPoint> initial_position(TPosition position, TSize outer, TSize desktop,
                                       const std::optional<TRect>& main_window) {
    TRect area{0, 0, desktop.width, desktop.height};
    switch (position) {
        case TPosition::poDesigned:
            return std::nullopt;
        case TPosition::poMainFormCenter:
            if (main_window) area = *main_window;
            break;
        case TPosition::poDesktopCenter:
            break;
    }
    return TPoint{std::max(area.left + (area.width - outer.width) / 2, 0),
                  std::max(area.top + (area.height - outer.height) / 2, 0)};
}

}  // namespace duduziv
