// The painter in memory and the ink scan.
#include "toolkit/pixel_painter.h"

#include <algorithm>
#include <climits>

namespace duduziv {

void PixelPainter::fill_rgb(const TRect& rect, std::uint32_t pixel) {
    const TRect r = intersection(rect, whole());
    for (int y = r.top; y < r.top + r.height; ++y)
        std::fill(rows_.row(y) + r.left, rows_.row(y) + r.left + r.width, pixel);
}

void PixelPainter::fill(const TRect& rect, TColor color) {
    fill_rgb(rect, rgb_(color));
}

void PixelPainter::bitmap(int x, int y, const Bitmap& picture, const TRect& clip) {
    const TRect r =
        intersection(intersection({x, y, picture.width, picture.height}, clip), whole());
    for (int row = r.top; row < r.top + r.height; ++row) {
        std::uint32_t* out = rows_.row(row);
        for (int col = r.left; col < r.left + r.width; ++col) {
            const std::uint8_t* p = picture.pixel(col - x, row - y);
            const unsigned a = p[3];
            if (a == 0) continue;
            std::uint32_t& d = out[col];
            auto mix = [a](unsigned src, unsigned dst) {
                return (src * a + dst * (255 - a)) / 255;
            };
            d = (mix(p[0], (d >> 16) & 0xFF) << 16) | (mix(p[1], (d >> 8) & 0xFF) << 8) |
                mix(p[2], d & 0xFF);
        }
    }
}

void scan_ink(const PixelRows& scratch, int start, TextMetrics& metrics) {
    int first = INT_MAX, last = INT_MIN;
    for (int y = 0; y < scratch.height; ++y) {
        const std::uint32_t* row = scratch.row(y);
        for (int x = 0; x < scratch.width; ++x)
            if (row[x] != 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    }
    if (first > last) return;
    metrics.ink_left = first - start;
    metrics.ink_right = last + 1 - start;
}

}  // namespace duduziv
