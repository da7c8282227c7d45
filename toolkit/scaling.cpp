// Layout pixels to a window's pixels and back, text measured at a window's resolution, and
// the painter that scales a layout as it draws it.
#include "toolkit/scaling.h"

#include <algorithm>
#include <cstring>
#include <list>

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/picture_scaling.h"

namespace duduziv {

namespace {

using i64 = long long;

// Division rounding toward minus infinity (d > 0), for the pointer left of or above a window.
i64 floor_div(i64 n, i64 d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

i64 ceil_div(i64 n, i64 d) {
    return -floor_div(-n, d);
}

// The pictures last scaled, the most recent first: a window draws the same few again and
// again (its background, its buttons' glyphs), and a list its rows' as they scroll.
class ScaledPictures {
  public:
    const Bitmap& get(const Bitmap& source, int width, int height) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->scaled.width == width && it->scaled.height == height &&
                same(it->source, source)) {
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().scaled;
            }
        entries_.push_front({source, scaled_picture(source, width, height)});
        if (entries_.size() > kKept) entries_.pop_back();
        return entries_.front().scaled;
    }

  private:
    static constexpr std::size_t kKept = 32;
    struct Entry {
        Bitmap source, scaled;
    };
    // By their pixels: a picture drawn is often made anew for each drawing (a glyph with its
    // transparency applied), and one set anew may sit at the old one's address.
    static bool same(const Bitmap& a, const Bitmap& b) {
        return a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size() &&
               std::memcmp(a.rgba.data(), b.rgba.data(), a.rgba.size()) == 0;
    }
    std::list<Entry> entries_;
};

ScaledPictures& scaled_pictures() {
    static ScaledPictures pictures;
    return pictures;
}

}  // namespace

int DpiScale::device(int layout) const {
    // Rounded to the nearest, a half up: 299 rows at 144 to the inch are 449.
    return int(floor_div(2 * i64(layout) * pixels_per_inch + kLayoutPixelsPerInch,
                         2 * i64(kLayoutPixelsPerInch)));
}

TRect DpiScale::device(const TRect& r) const {
    const int left = device(r.left), top = device(r.top);
    return {left, top, device(r.left + r.width) - left, device(r.top + r.height) - top};
}

TSize DpiScale::device(TSize size) const {
    return {device(size.width), device(size.height)};
}

TPoint DpiScale::device(TPoint point) const {
    return {device(point.x), device(point.y)};
}

TFont DpiScale::device(const TFont& font) const {
    TFont scaled = font;
    scaled.Height = device(font.Height);
    return scaled;
}

int DpiScale::layout(int device_pixel) const {
    // The last layout pixel whose start on the window is at or before the window's pixel:
    // device(L) <= d exactly when L < (96 d + 48) / ppi.
    return int(floor_div(i64(kLayoutPixelsPerInch) * device_pixel + kLayoutPixelsPerInch / 2 - 1,
                         pixels_per_inch));
}

TSize DpiScale::layout(TSize size) const {
    auto nearest = [this](int d) {
        return int(floor_div(2 * i64(kLayoutPixelsPerInch) * d + pixels_per_inch,
                             2 * i64(pixels_per_inch)));
    };
    return {nearest(size.width), nearest(size.height)};
}

TextMetrics DpiScale::layout(const TextMetrics& m) const {
    if (identity()) return m;
    auto up = [this](int d) {
        return int(ceil_div(i64(kLayoutPixelsPerInch) * d, pixels_per_inch));
    };
    auto down = [this](int d) {
        return int(floor_div(i64(kLayoutPixelsPerInch) * d, pixels_per_inch));
    };
    return {up(m.width), up(m.height), down(m.ink_left), up(m.ink_right)};
}

TEvent DpiScale::layout(const TEvent& event) const {
    if (identity() || !event.is_pointer()) return event;
    TEvent moved = event;
    moved.x = layout(event.x);
    moved.y = layout(event.y);
    return moved;
}

DpiScale scale_of(const TForm& form) {
    return DpiScale{form.PixelsPerInch()};
}

TextMetrics measure_in(const TForm& form, const TFont& font, const std::string& utf8) {
    const DpiScale scale = scale_of(form);
    return scale.layout(Application.backend().measure_text(scale.device(font), utf8));
}

void ScaledPainter::fill(const TRect& rect, TColor color) {
    device_.fill(scale_.device(rect), color);
}

void ScaledPainter::bitmap(int x, int y, const Bitmap& picture, const TRect& clip) {
    if (picture.empty()) return;
    const TRect at = scale_.device(TRect{x, y, picture.width, picture.height});
    if (at.width <= 0 || at.height <= 0) return;
    device_.bitmap(at.left, at.top, scaled_pictures().get(picture, at.width, at.height),
                   scale_.device(clip));
}

void ScaledPainter::text(int x, int y, const std::string& utf8, const TFont& font,
                         const TRect& clip) {
    device_.text(scale_.device(x), scale_.device(y), utf8, scale_.device(font),
                 scale_.device(clip));
}

}  // namespace duduziv
