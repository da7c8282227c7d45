// Painting into pixels in memory, for the backends that draw a window's picture themselves, and
// the scan of a line's ink in a scratch picture of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "toolkit/painter.h"

namespace duduziv {

// Pixels 0x00RRGGBB (or any 32-bit value), rows top to bottom, `stride` pixels apart.
struct PixelRows {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    std::size_t stride = 0;
    std::uint32_t* row(int y) const { return pixels + std::size_t(y) * stride; }
};

// Fills and pictures (blended by their alpha), cut to the clip and to the rows; the text is
// the backend's. Colours become pixels through `rgb`.
class PixelPainter : public Painter {
  public:
    PixelPainter(PixelRows rows, std::function<std::uint32_t(TColor)> rgb)
        : rows_(rows), rgb_(std::move(rgb)) {}
    void fill(const TRect& rect, TColor color) override;
    void bitmap(int x, int y, const Bitmap& picture, const TRect& clip) override;

  protected:
    void fill_rgb(const TRect& rect, std::uint32_t pixel);
    TRect whole() const { return {0, 0, rows_.width, rows_.height}; }

  private:
    PixelRows rows_;
    std::function<std::uint32_t(TColor)> rgb_;
};

// A line drawn at column `start` of a scratch picture that was all 0 before: the columns its
// ink covers (any pixel not 0), counted from the line's start, go into the metrics' ink_left
// and ink_right; they stay as they are when there is no ink.
void scan_ink(const PixelRows& scratch, int start, TextMetrics& metrics);

}  // namespace duduziv
