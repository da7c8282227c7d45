// What the controls draw themselves with: a backend's painter (fill, picture, text) and the
// measuring of text with the very font object that then draws it.
#pragma once

#include <string>

#include "toolkit/types.h"

namespace duduziv {

// One line of text as measured: the advance across, the line's height, and the columns that
// its ink spans, counted from the line's start (the ink may begin left of it).
struct TextMetrics {
    int width = 0;
    int height = 0;
    int ink_left = 0;
    int ink_right = 0;  // one past the last column with ink
    int ink_width() const { return ink_right - ink_left; }
    bool operator==(const TextMetrics&) const = default;
};

// A control paints in its own coordinates ((0, 0) is its top-left corner); nothing lands
// outside its bounds. A backend's painter works in the form's client coordinates, each call
// cut to the rectangle clip.
class Painter {
  public:
    virtual ~Painter() = default;
    virtual void fill(const TRect& rect, TColor color) = 0;
    // The picture at its natural size, its top-left corner at (x, y), blended by its alpha.
    virtual void bitmap(int x, int y, const Bitmap& picture, const TRect& clip) = 0;
    // One line in the font and its colour, the line's top-left at (x, y), each glyph where
    // the backend's measure_text puts it.
    virtual void text(int x, int y, const std::string& utf8, const TFont& font,
                      const TRect& clip) = 0;
};

// The part of a that lies inside b (empty when they do not meet).
TRect intersection(const TRect& a, const TRect& b);

// A thin frame round r: light on top and left, dark on the bottom and right (raised), or the
// other way round (sunken), as the flat buttons draw theirs.
void paint_thin_frame(Painter& painter, const TRect& r, bool raised);

// The focus mark: a frame of every other pixel round r, as the system draws it.
void paint_dotted_frame(Painter& painter, const TRect& r, TColor color);

}  // namespace duduziv
