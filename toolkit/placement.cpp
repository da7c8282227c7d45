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

std::optional<TPoint> reachable_position(const std::optional<TPoint>& placed_at, TSize outer,
                                         const std::vector<TRect>& work_areas) {
    if (!placed_at) return std::nullopt;
    const int strip = std::min(outer.height, 24), reach = std::min(outer.width, 96);
    for (const TRect& area : work_areas) {
        const int left = std::max(placed_at->x, area.left);
        const int right = std::min(placed_at->x + outer.width, area.left + area.width);
        const bool top_inside =
            placed_at->y >= area.top && placed_at->y + strip <= area.top + area.height;
        if (top_inside && right - left >= reach) return placed_at;
    }
    return std::nullopt;
}

}  // namespace duduziv
