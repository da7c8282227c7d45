// The fonts that the forms' layouts use, and a row of a layout table applied to its control.
#pragma once

#include <string>

#include "toolkit/controls.h"
#include "toolkit/types.h"

namespace duduziv::layout {

inline const TFont kFormFont{"MS Sans Serif", 11, clWindowText};

inline TFont tahoma(int height, TColor color) {
    return TFont{"Tahoma", height, color};
}

struct Bounds {
    int left, top, width, height;
};

// Bounds, text and font of one control, as its form's table gives them.
struct Row {
    TControl& control;
    Bounds bounds;
    const char* text;
    TFont font;
};

inline void apply(const Row& row) {
    row.control.SetBounds(row.bounds.left, row.bounds.top, row.bounds.width, row.bounds.height);
    row.control.SetCaption(row.text);
    row.control.Font = row.font;
}

}  // namespace duduziv::layout
