// Pictures the toolkit's window tests draw with, made to be told apart pixel by pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/types.h"

namespace duduziv::test {

// Each pixel tells where it lies in the picture: red = column, green = row.
inline Bitmap coordinate_picture(int width, int height) {
    Bitmap b{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &b.rgba[(std::size_t(y) * width + x) * 4];
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = 0x40;
            p[3] = 255;
        }
    return b;
}

// A 28 x 28 glyph: a near-black ground (its bottom-left pixel) with a square 8..19 of the
// colour (0xRRGGBB).
inline Bitmap square_glyph(std::uint32_t colour) {
    Bitmap b{28, 28, std::vector<std::uint8_t>(28 * 28 * 4)};
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
            std::uint8_t* p = &b.rgba[(std::size_t(y) * 28 + x) * 4];
            const bool inside = x >= 8 && x < 20 && y >= 8 && y < 20;
            p[0] = inside ? std::uint8_t(colour >> 16) : 10;
            p[1] = inside ? std::uint8_t(colour >> 8) : 10;
            p[2] = inside ? std::uint8_t(colour) : 10;
            p[3] = 255;
        }
    return b;
}

// Black and white pixels in turn, like a chessboard of one-pixel squares.
inline Bitmap checker_picture(int width, int height) {
    Bitmap b{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &b.rgba[(std::size_t(y) * width + x) * 4];
            p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = 255;
        }
    return b;
}

}  // namespace duduziv::test
