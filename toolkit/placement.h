// Where a form's window goes when it is first shown.
#pragma once

#include <optional>

#include "toolkit/types.h"

namespace duduziv {

// The top-left corner, in screen coordinates, for a window of the outer size (frame and title
// bar included): centred on the area that all monitors span (its width and height; its
// origin is not added), or over the main window's outer rectangle; each half of the
// difference rounded toward zero, and never left of or above 0. Nothing for poDesigned.
std::optional<TPoint> initial_position(TPosition position, TSize outer, TSize desktop,
                                       const std::optional<TRect>& main_window);

}  // namespace duduziv
