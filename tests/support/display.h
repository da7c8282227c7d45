// Whether the tests have a display to open windows on.
#pragma once

namespace duduziv::test {

// True when there is a display to open windows on (under Wine: an X server): DISPLAY is set.
bool have_display();

}  // namespace duduziv::test
