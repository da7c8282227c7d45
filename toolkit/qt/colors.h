// Toolkit colours and pictures as Qt's: fixed colours by value, system colours from the palette.
#pragma once

#include <QColor>
#include <QImage>

#include "toolkit/types.h"

namespace duduziv::qt {

QColor to_qcolor(TColor color);
// A deep copy of the picture's pixels (alpha kept).
QImage to_qimage(const Bitmap& bitmap);

}  // namespace duduziv::qt
