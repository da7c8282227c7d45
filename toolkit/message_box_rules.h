// What a message box offers for its flags: its buttons, which is the default, what Escape and
// the close box give, and its icon. Every backend shows a box by these rules.
#pragma once

#include <vector>

#include "toolkit/types.h"

namespace duduziv {

struct MessageBoxRules {
    std::vector<int> buttons;  // their answers (IDOK, IDYES, IDNO), left to right
    int default_answer = 0;    // the button that Enter presses and that has the focus
    int escape_answer = 0;     // what Escape and the close box give; 0: neither closes it
    int closed_answer = 0;     // the answer of a box that went without one (the system shut it)
    bool stop_icon = false;
    // The box's face where the toolkit lays the box out (Qt); the system's own box keeps the
    // system's font (Win32).
    TFont font{"MS Sans Serif", 11, clWindowText};
    bool operator==(const MessageBoxRules&) const = default;
};

// One OK button (the default; Escape and the close box give OK too), or Yes and No for
// MB_YESNO (Yes the default; with no Cancel button, Escape and the close box do nothing, and
// the close box is greyed, and a box shut otherwise answers No); the stop icon for
// MB_ICONSTOP, else none.
MessageBoxRules message_box_rules(unsigned flags);

}  // namespace duduziv
