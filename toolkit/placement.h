// Where a form's window goes when it is first shown.
#pragma once

#include <optional>
#include <vector>

#include "toolkit/types.h"

namespace duduziv {

// The top-left corner, in screen coordinates, for a window of the outer size (frame and title
// bar included): centred on the area that all monitors span (its width and height; its
// origin is not added), or over the main window's outer rectangle; each half of the
// difference rounded toward zero, and never left of or above 0. Nothing for poDesigned.
std::optional<TPoint> initial_position(TPosition position, TSize outer, TSize desktop,
                                       const std::optional<TRect>& main_window);

// The place kept from an earlier run, when a window of the outer size there would have its
// title bar within reach: a strip of its top 24 pixels (less for a lower window), at least 96
// pixels of it (the whole of a narrower window) inside one of the screens' work areas. Else
// nothing, and the window goes where its Position puts it.
std::optional<TPoint> reachable_position(const std::optional<TPoint>& placed_at, TSize outer,
                                         const std::vector<TRect>& work_areas);

}  // namespace duduziv
