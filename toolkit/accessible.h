// What a screen reader learns of a form's controls: each one's role, name, description,
// state, value, bounds, rows and actions, and the changes it is told of. The toolkit draws its
// controls itself, so the system knows nothing of them; each backend hands this to its own
// accessibility interface.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/types.h"

namespace duduziv {

class TControl;
class TForm;

// One thing a reader meets in a form: a control, or a row of a list (row >= 0).
struct AccessibleItem {
    TControl* control = nullptr;
    int row = -1;
    bool operator==(const AccessibleItem&) const = default;
    explicit operator bool() const { return control != nullptr; }
};

enum class AccessibleRole {
    Window,
    Dialog,
    Button,
    Label,
    Edit,
    List,
    ListRow,
    ScrollBar,
    ProgressBar,
    Picture
};

struct AccessibleState {
    bool focused = false;
    bool focusable = false;
    bool disabled = false;
    bool is_default = false;
    bool pressed = false;
    bool chosen = false;
    bool read_only = false;
};

// What an item does for a reader: press a button, choose a row (as a click on it does), take
// the keyboard focus.
enum class AccessibleAction { Press, Choose, Focus };

// An edit box's text, a bar's position in its range.
struct AccessibleValue {
    int min = 0, max = 0, now = 0;
    std::string text;
};

// What the core tells a backend's reader interface: the focus moved to the item, its name or
// value changed, its rows changed, the rows chosen changed.
enum class AccessibleChange { Focus, Name, Value, Rows, Selection };

// The form's window as a whole: a dialog while it is shown modally, else a window.
AccessibleRole accessible_form_role(const TForm& form);
// The items a reader finds in the form, in reading order (top to bottom, then left to
// right): every control but the lines, the empty labels and the labels that name another
// control (their text is in its name).
std::vector<AccessibleItem> accessible_children(const TForm& form);
// The rows of a list; nothing for any other item.
std::vector<AccessibleItem> accessible_children(const AccessibleItem& item);
// The topmost of the form's items (accessible_children) at a point of its client area; none
// (control null) where there is none.
AccessibleItem accessible_item_at(const TForm& form, int x, int y);
// The item that holds the keyboard focus: the focused control, or the current row of the
// focused list; none (control null) when nothing of the form has it.
AccessibleItem accessible_focus(const TForm& form);

AccessibleRole accessible_role(const AccessibleItem& item);
// The caption; for a picture button the text of the label that names it (its row's), else
// its hint; for a control a label names, that label's text (a label named so reads both); for
// a row, its lines joined by ", ".
std::string accessible_name(const AccessibleItem& item);
// The hint (for a disabled button, why it can do nothing now).
std::string accessible_description(const AccessibleItem& item);
AccessibleState accessible_state(const AccessibleItem& item);
std::optional<AccessibleValue> accessible_value(const AccessibleItem& item);
// In the form's client area.
TRect accessible_bounds(const AccessibleItem& item);
std::vector<AccessibleAction> accessible_actions(const AccessibleItem& item);
// Does the action from the event loop, soon after the reader asked (a press may run a modal
// window, which the reader's call must not wait for); false when the item cannot do it now.
bool accessible_do(const AccessibleItem& item, AccessibleAction action);

// The words a test and a log use for a role and an action: "button", "press".
const char* role_word(AccessibleRole role);
const char* action_word(AccessibleAction action);

// Tells the form's window, once it has one, of a change of the item.
void tell_reader(const AccessibleItem& item, AccessibleChange change);

}  // namespace duduziv
