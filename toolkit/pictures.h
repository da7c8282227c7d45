// Decoding the program's pictures from memory: JPEG through libjpeg, BMP and ICO by hand.
#pragma once

#include <string_view>

#include "toolkit/types.h"

namespace duduziv {

// Throws std::runtime_error when the data is no picture of that kind.
Bitmap decode_jpeg(std::string_view data);
Bitmap decode_bmp(std::string_view data);
// The first picture of an icon file with a palette of up to 256 colours, transparent where its
// mask says so.
Bitmap decode_ico(std::string_view data);

// The glyph with every pixel of its bottom-left pixel's colour made transparent.
Bitmap transparent_glyph(const Bitmap& glyph);

}  // namespace duduziv
