// Decoding the program's pictures from memory: JPEG through libjpeg, 24-bit BMP by hand.
#pragma once

#include <string_view>

#include "toolkit/types.h"

namespace duduziv {

// Throws std::runtime_error when the data is no picture of that kind.
Bitmap decode_jpeg(std::string_view data);
Bitmap decode_bmp(std::string_view data);

// The glyph with every pixel of its bottom-left pixel's colour made transparent.
Bitmap transparent_glyph(const Bitmap& glyph);

}  // namespace duduziv
