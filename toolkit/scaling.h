// A form drawn at its window's resolution: layout pixels (96 to the inch) to the window's
// pixels and back, fonts and measured text at that resolution, and the painter that draws a
// layout onto the window's pixels with its pictures scaled and its texts in bigger fonts.
#pragma once

#include <string>

#include "toolkit/events.h"
#include "toolkit/painter.h"
#include "toolkit/types.h"

namespace duduziv {

class TForm;

// The resolution every layout is written at.
inline constexpr int kLayoutPixelsPerInch = 96;

// One window's resolution against the layouts'. A coordinate goes to the window's pixels
// rounded to the nearest (a half up); a rectangle by its edges, so that rectangles that meet
// in the layout meet on the window; a pixel of the window comes back as the layout pixel that
// covers it.
struct DpiScale {
    int pixels_per_inch = kLayoutPixelsPerInch;

    bool identity() const { return pixels_per_inch == kLayoutPixelsPerInch; }
    int device(int layout) const;
    TRect device(const TRect& layout) const;
    TSize device(TSize layout) const;
    TPoint device(TPoint layout) const;
    // The font with its characters' height at this resolution.
    TFont device(const TFont& layout) const;

    // The layout pixel that holds the window's pixel.
    int layout(int device) const;
    // A size of the window's, as the layout size it stands for (the nearest).
    TSize layout(TSize device) const;
    // Text measured in the window's pixels, as layout pixels that hold all of it: the advance,
    // the height and the ink's right end rounded up, the ink's left end down.
    TextMetrics layout(const TextMetrics& device) const;
    // The pointer's place of an event in the window's pixels, in the layout's.
    TEvent layout(const TEvent& device) const;
};

// The scale a form is drawn at now: its window's resolution.
DpiScale scale_of(const TForm& form);

// One line of text in the font, measured in the form's layout pixels: by the backend, in the
// font at the form's resolution.
TextMetrics measure_in(const TForm& form, const TFont& font, const std::string& utf8);

// Draws a layout onto the window's painter: every rectangle by its edges, every picture
// scaled to the window's pixels it covers (the last few kept, so that a window drawn again
// does not scale them again), every text in its font at the window's resolution from the
// window's pixel of its layout place.
class ScaledPainter final : public Painter {
  public:
    ScaledPainter(Painter& device, DpiScale scale) : device_(device), scale_(scale) {}
    void fill(const TRect& rect, TColor color) override;
    void bitmap(int x, int y, const Bitmap& picture, const TRect& clip) override;
    void text(int x, int y, const std::string& utf8, const TFont& font, const TRect& clip) override;

  private:
    Painter& device_;
    DpiScale scale_;
};

}  // namespace duduziv
