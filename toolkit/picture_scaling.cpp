// Scaling a picture by area averaging.
#include "toolkit/picture_scaling.h"

#include <algorithm>
#include <vector>

namespace duduziv {

using i64 = long long;

TRect fitted_rect(TSize picture, const TRect& box) {
    if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0)
        return {box.left, box.top, 0, 0};
    // Width-bound when the picture is relatively wider than the box.
    int width = box.width, height = box.height;
    if (i64(picture.width) * box.height >= i64(picture.height) * box.width)
        height = std::max(1, int(i64(picture.height) * box.width / picture.width));
    else
        width = std::max(1, int(i64(picture.width) * box.height / picture.height));
    return {box.left + (box.width - width) / 2, box.top + (box.height - height) / 2, width, height};
}

namespace {

// For each output position along one axis, the source pixels it covers and how much of each,
// in units where one output pixel spans `source` of them (all integers: out * source).
struct Span {
    int first, last;  // source pixels first..last
    std::vector<i64> weight;
};

std::vector<Span> spans(int source, int out) {
    std::vector<Span> result(static_cast<std::size_t>(out));
    for (int i = 0; i < out; ++i) {
        // The output pixel covers [i * source, (i + 1) * source) in source units times out.
        const i64 begin = i64(i) * source, end = i64(i + 1) * source;
        Span& s = result[std::size_t(i)];
        s.first = int(begin / out);
        s.last = int((end - 1) / out);
        for (int p = s.first; p <= s.last; ++p) {
            const i64 lo = std::max(begin, i64(p) * out);
            const i64 hi = std::min(end, i64(p + 1) * out);
            s.weight.push_back(hi - lo);
        }
    }
    return result;
}

}  // namespace

Bitmap scaled_picture(const Bitmap& picture, int width, int height) {
    Bitmap out;
    if (picture.empty() || width <= 0 || height <= 0) return out;
    if (width == picture.width && height == picture.height) return picture;
    out.width = width;
    out.height = height;
    out.rgba.resize(std::size_t(width) * height * 4);
    const std::vector<Span> across = spans(picture.width, width);
    const std::vector<Span> down = spans(picture.height, height);
    for (int y = 0; y < height; ++y) {
        const Span& sy = down[std::size_t(y)];
        for (int x = 0; x < width; ++x) {
            const Span& sx = across[std::size_t(x)];
            i64 r = 0, g = 0, b = 0, a = 0, total = 0;
            for (int py = sy.first; py <= sy.last; ++py) {
                const i64 wy = sy.weight[std::size_t(py - sy.first)];
                for (int px = sx.first; px <= sx.last; ++px) {
                    const i64 w = wy * sx.weight[std::size_t(px - sx.first)];
                    const std::uint8_t* p = picture.pixel(px, py);
                    r += w * p[0] * p[3];
                    g += w * p[1] * p[3];
                    b += w * p[2] * p[3];
                    a += w * p[3];
                    total += w;
                }
            }
            std::uint8_t* o = &out.rgba[(std::size_t(y) * width + x) * 4];
            if (a > 0) {
                o[0] = std::uint8_t((r + a / 2) / a);
                o[1] = std::uint8_t((g + a / 2) / a);
                o[2] = std::uint8_t((b + a / 2) / a);
            }
            o[3] = std::uint8_t((a + total / 2) / total);
        }
    }
    return out;
}

}  // namespace duduziv
