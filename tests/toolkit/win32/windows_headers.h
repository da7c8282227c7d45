// The two files that include the toolkit's headers on either side of <windows.h>.
#pragma once

namespace duduziv::test {
int ask_after_windows_h();
int ask_before_windows_h();
}  // namespace duduziv::test
