// The program icon, for the application object (the same picture as the Windows resource).
#pragma once

#include <string_view>

#include "toolkit/types.h"

namespace duduziv {

// The icon's pixels, transparent where its mask says so.
Bitmap program_icon();

// The first picture of an icon file with a palette of up to 256 colours and its mask. Throws
// std::runtime_error on anything else.
Bitmap decode_ico(std::string_view data);

}  // namespace duduziv
