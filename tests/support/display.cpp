// Whether the tests have a display: the X server named by DISPLAY.
#include "support/display.h"

#include <cstdlib>

namespace duduziv::test {

bool have_display() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace duduziv::test
