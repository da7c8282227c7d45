// The program icon, for the application object (the same picture as the Windows resource).
#pragma once

#include "toolkit/types.h"

namespace duduziv {

// The icon's pixels, transparent where its mask says so.
Bitmap program_icon();

}  // namespace duduziv
