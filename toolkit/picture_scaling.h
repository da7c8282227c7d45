// Pictures scaled smoothly into a rectangle: each pixel the average of the part of the
// picture it covers, so that a picture shown smaller keeps all of its detail blended.
#pragma once

#include "toolkit/types.h"

namespace duduziv {

// The largest rectangle of the picture's shape that fits the box, centred in it (each half of
// the room left over rounded toward zero); empty for an empty picture or box.
TRect fitted_rect(TSize picture, const TRect& box);

// The picture at width x height, every pixel the area-weighted mean of the source pixels
// under it (alpha-weighted, so that transparent pixels give no colour).
Bitmap scaled_picture(const Bitmap& picture, int width, int height);

}  // namespace duduziv
