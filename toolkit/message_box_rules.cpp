// The message box's rules.
#include "toolkit/message_box_rules.h"

#include "toolkit/types.h"

namespace duduziv {

MessageBoxRules message_box_rules(unsigned flags) {
    MessageBoxRules rules;
    if ((flags & kButtonsMask) == MB_YESNO) {
        rules.buttons = {IDYES, IDNO};
        rules.default_answer = IDYES;
        rules.closed_answer = IDNO;
    } else {
        rules.buttons = {IDOK};
        rules.default_answer = IDOK;
        rules.escape_answer = IDOK;
        rules.closed_answer = IDOK;
    }
    rules.stop_icon = (flags & kIconMask) == MB_ICONSTOP;
    return rules;
}

}  // namespace duduziv
