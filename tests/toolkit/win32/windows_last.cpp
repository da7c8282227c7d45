// The toolkit's headers before <windows.h>: the macros that come after them break nothing.
#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/painter.h"
#include "toolkit/types.h"
#include "windows_headers.h"

#include <windows.h>

namespace duduziv::test {

int ask_before_windows_h() {
    static_assert(MB_YESNO == 4 && IDYES == 6 && IDNO == 7 && MB_ICONSTOP == 0x10);
    return Application.ShowMessageBox("Вопрос", "До windows.h", MB_YESNO | MB_ICONSTOP);
}

}  // namespace duduziv::test
