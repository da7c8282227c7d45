// The toolkit's headers after <windows.h>: its macros (MessageBox, MB_OK, IDOK...) hide none
// of the toolkit's names.
#include <windows.h>

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/painter.h"
#include "toolkit/types.h"
#include "windows_headers.h"

namespace duduziv::test {

int ask_after_windows_h() {
    static_assert(MB_YESNO == 4 && IDYES == 6 && IDNO == 7 && MB_ICONSTOP == 0x10);
    return Application.ShowMessageBox("Вопрос", "После windows.h", MB_YESNO);
}

}  // namespace duduziv::test
