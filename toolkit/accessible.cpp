// The readers' view of the controls: roles, names, states, values, rows and actions.
#include "toolkit/accessible.h"

#include <algorithm>
#include <memory>

#include "toolkit/application.h"
#include "toolkit/bit_button.h"
#include "toolkit/forms.h"
#include "toolkit/list_box.h"
#include "toolkit/mnemonics.h"
#include "toolkit/progress_bar.h"
#include "toolkit/scroll_bar.h"

namespace duduziv {

namespace {

const ListBoxKind* list_of(const AccessibleItem& item) {
    return item.control && item.control->Kind() == ControlKind::ListBox
               ? static_cast<const ListBoxKind*>(item.control)
               : nullptr;
}

bool is_row(const AccessibleItem& item) {
    return item.row >= 0 && list_of(item);
}

// The label that names the control, if one does.
const LabelKind* naming_label(const TControl& control) {
    for (const TControl* other : control.Owner().Controls())
        if (other->Kind() == ControlKind::Label &&
            static_cast<const LabelKind*>(other)->FocusControl == &control)
            return static_cast<const LabelKind*>(other);
    return nullptr;
}

bool names_another(const TControl& control) {
    return control.Kind() == ControlKind::Label &&
           static_cast<const LabelKind&>(control).FocusControl != nullptr;
}

std::string row_name(const ListBoxKind& list, int row) {
    if (!list.OnGetRow || row >= list.RowCount()) return {};
    TListRow lines;
    list.OnGetRow(row, lines);
    std::string name;
    for (const std::string& line : lines.Lines) {
        if (line.empty()) continue;
        if (!name.empty()) name += ", ";
        name += line;
    }
    return name;
}

}  // namespace

AccessibleRole accessible_form_role(const TForm& form) {
    return form.Modal() ? AccessibleRole::Dialog : AccessibleRole::Window;
}

std::vector<AccessibleItem> accessible_children(const TForm& form) {
    std::vector<AccessibleItem> items;
    for (TControl* control : form.Controls())
        if (control->Kind() != ControlKind::Bevel && !names_another(*control) &&
            !(control->Kind() == ControlKind::Label && control->Caption().empty()))
            items.push_back({control, -1});
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a.control->Top != b.control->Top) return a.control->Top < b.control->Top;
        return a.control->Left < b.control->Left;
    });
    return items;
}

std::vector<AccessibleItem> accessible_children(const AccessibleItem& item) {
    std::vector<AccessibleItem> rows;
    if (const ListBoxKind* list = list_of(item); list && item.row < 0)
        for (int i = 0; i < list->RowCount(); ++i) rows.push_back({item.control, i});
    return rows;
}

AccessibleItem accessible_item_at(const TForm& form, int x, int y) {
    const std::vector<AccessibleItem> items = accessible_children(form);
    const std::vector<TControl*>& controls = form.Controls();
    // The topmost is the last in the form's own order, which stacks them.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const TRect r = (*it)->BoundsRect();
        if (x < r.left || y < r.top || x >= r.left + r.width || y >= r.top + r.height) continue;
        if (std::find(items.begin(), items.end(), AccessibleItem{*it, -1}) != items.end())
            return {*it, -1};
    }
    return {};
}

AccessibleItem accessible_focus(const TForm& form) {
    TControl* focused = form.FocusedControl();
    if (!focused) return {};
    if (const ListBoxKind* list = list_of({focused, -1}); list && list->ItemIndex() >= 0)
        return {focused, list->ItemIndex()};
    return {focused, -1};
}

AccessibleRole accessible_role(const AccessibleItem& item) {
    if (is_row(item)) return AccessibleRole::ListRow;
    switch (item.control->Kind()) {
        case ControlKind::Label:
        case ControlKind::StaticText:
        case ControlKind::Bevel:
            return AccessibleRole::Label;
        case ControlKind::SpeedButton:
        case ControlKind::Button:
            return AccessibleRole::Button;
        case ControlKind::Image:
            return AccessibleRole::Picture;
        case ControlKind::Edit:
            return AccessibleRole::Edit;
        case ControlKind::ListBox:
            return AccessibleRole::List;
        case ControlKind::ScrollBar:
            return AccessibleRole::ScrollBar;
        case ControlKind::ProgressBar:
            return AccessibleRole::ProgressBar;
    }
    return AccessibleRole::Label;
}

std::string accessible_name(const AccessibleItem& item) {
    if (is_row(item)) return row_name(*list_of(item), item.row);
    const TControl& control = *item.control;
    const LabelKind* label = naming_label(control);
    switch (control.Kind()) {
        case ControlKind::Label:
        case ControlKind::StaticText:
            // A label named by another reads as the pair: "Имя персонажа: Kendo".
            if (label) return label->Caption() + " " + control.Caption();
            return control.Caption();
        case ControlKind::Button:
            return mnemonic_of(control.Caption()).text;
        case ControlKind::SpeedButton:
            if (!control.Caption().empty()) return control.Caption();
            return label ? label->Caption() : std::string(control.Hint);
        case ControlKind::Edit:
        case ControlKind::ListBox:
        case ControlKind::ScrollBar:
        case ControlKind::ProgressBar:
        case ControlKind::Image:
        case ControlKind::Bevel:
            return label ? label->Caption() : std::string(control.Hint);
    }
    return {};
}

std::string accessible_description(const AccessibleItem& item) {
    if (is_row(item)) return {};
    const std::string& hint = item.control->Hint;
    // A name that is the hint already is not read twice.
    return hint == accessible_name(item) ? std::string() : hint;
}

AccessibleState accessible_state(const AccessibleItem& item) {
    const TControl& control = *item.control;
    AccessibleState state;
    state.disabled = !control.Enabled.get();
    if (const ListBoxKind* list = list_of(item); list && item.row >= 0) {
        state.focusable = !state.disabled;
        state.focused = control.Focused() && list->ItemIndex() == item.row;
        state.chosen = list->Selected(item.row);
        return state;
    }
    state.focusable = !state.disabled && (!control.Drawn() || control.TakesFocus());
    state.focused = control.Focused();
    switch (control.Kind()) {
        case ControlKind::Label:
        case ControlKind::StaticText:
            state.read_only = true;
            break;
        case ControlKind::SpeedButton:
            state.pressed =
                static_cast<const SpeedButtonKind&>(control).State() == TButtonState::bsDown;
            break;
        case ControlKind::Button:
            state.is_default = static_cast<const ButtonKind&>(control).Default;
            if (control.Drawn()) state.pressed = static_cast<const BitBtnKind&>(control).Down();
            break;
        case ControlKind::Image:
        case ControlKind::Bevel:
        case ControlKind::Edit:
        case ControlKind::ListBox:
        case ControlKind::ScrollBar:
        case ControlKind::ProgressBar:
            break;
    }
    return state;
}

std::optional<AccessibleValue> accessible_value(const AccessibleItem& item) {
    if (is_row(item)) return std::nullopt;
    const TControl& control = *item.control;
    switch (control.Kind()) {
        case ControlKind::Edit:
            return AccessibleValue{.text = static_cast<const EditKind&>(control).Text()};
        case ControlKind::ProgressBar: {
            const auto& bar = static_cast<const ProgressBarKind&>(control);
            return AccessibleValue{bar.Min(), bar.Max(), bar.Position(),
                                   std::to_string(bar.Position())};
        }
        case ControlKind::ScrollBar: {
            const auto& bar = static_cast<const ScrollBarKind&>(control);
            return AccessibleValue{0, bar.Max(), bar.Position(), std::to_string(bar.Position())};
        }
        default:
            return std::nullopt;
    }
}

TRect accessible_bounds(const AccessibleItem& item) {
    const TRect bounds = item.control->BoundsRect();
    const ListBoxKind* list = list_of(item);
    if (!list || item.row < 0) return bounds;
    // The row where the list shows it now, cut to the list's inside (a row out of view has
    // no height).
    const TRect row = list->RowRect(item.row);
    TRect in = intersection({bounds.left + row.left, bounds.top + row.top, row.width, row.height},
                            {bounds.left + 1, bounds.top + 1, bounds.width - 2, bounds.height - 2});
    in.width = std::max(in.width, 0);
    in.height = std::max(in.height, 0);
    return in;
}

std::vector<AccessibleAction> accessible_actions(const AccessibleItem& item) {
    if (is_row(item)) return {AccessibleAction::Choose};
    const TControl& control = *item.control;
    switch (control.Kind()) {
        case ControlKind::SpeedButton:
            return {AccessibleAction::Press};
        case ControlKind::Button:
            return {AccessibleAction::Press, AccessibleAction::Focus};
        case ControlKind::Edit:
        case ControlKind::ListBox:
        case ControlKind::ScrollBar:
            return {AccessibleAction::Focus};
        default:
            if (control.TakesFocus()) return {AccessibleAction::Focus};
            return {};
    }
}

bool accessible_do(const AccessibleItem& item, AccessibleAction action) {
    const std::vector<AccessibleAction> actions = accessible_actions(item);
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) return false;
    if (!item.control->Enabled.get()) return false;
    // The control is found again by its name when the call runs: the form may be gone then.
    TForm& form = item.control->Owner();
    const std::shared_ptr<bool> alive = form.Alive();
    const std::string name = item.control->Name();
    const int row = item.row;
    Application.backend().start_timer(0, [&form, alive, name, row, action] {
        if (!*alive) return;
        TControl* control = form.FindControl(name);
        if (!control || !control->Enabled.get()) return;
        switch (action) {
            case AccessibleAction::Press:
                if (control->Kind() == ControlKind::SpeedButton)
                    static_cast<SpeedButtonKind*>(control)->Click();
                else if (control->Kind() == ControlKind::Button)
                    static_cast<ButtonKind*>(control)->Click();
                return;
            case AccessibleAction::Choose:
                if (control->Kind() == ControlKind::ListBox &&
                    row < static_cast<ListBoxKind*>(control)->RowCount())
                    static_cast<ListBoxKind*>(control)->ChooseRow(row);
                return;
            case AccessibleAction::Focus:
                Application.Guard(
                    [&] { form.FocusControl(*control, control->Kind() == ControlKind::Edit); });
                return;
        }
    });
    return true;
}

const char* role_word(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Window:
            return "window";
        case AccessibleRole::Dialog:
            return "dialog";
        case AccessibleRole::Button:
            return "button";
        case AccessibleRole::Label:
            return "label";
        case AccessibleRole::Edit:
            return "edit";
        case AccessibleRole::List:
            return "list";
        case AccessibleRole::ListRow:
            return "list row";
        case AccessibleRole::ScrollBar:
            return "scroll bar";
        case AccessibleRole::ProgressBar:
            return "progress bar";
        case AccessibleRole::Picture:
            return "picture";
    }
    return "";
}

const char* action_word(AccessibleAction action) {
    switch (action) {
        case AccessibleAction::Press:
            return "press";
        case AccessibleAction::Choose:
            return "choose";
        case AccessibleAction::Focus:
            return "focus";
    }
    return "";
}

void tell_reader(const AccessibleItem& item, AccessibleChange change) {
    if (!item.control) return;
    if (NativeWindow* native = item.control->Owner().Native())
        native->accessible_changed(item, change);
}

}  // namespace duduziv
