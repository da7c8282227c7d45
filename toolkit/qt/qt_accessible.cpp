// The reader interfaces of the form's widget, its drawn controls and its lists' rows.
#include "toolkit/qt/qt_accessible.h"

#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/list_box.h"
#include "toolkit/qt/qt_window.h"

namespace duduziv::qt {

namespace {

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QAccessible::Role qt_role(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Window:
            return QAccessible::Window;
        case AccessibleRole::Dialog:
            return QAccessible::Dialog;
        case AccessibleRole::Button:
            return QAccessible::Button;
        case AccessibleRole::Label:
            return QAccessible::StaticText;
        case AccessibleRole::Edit:
            return QAccessible::EditableText;
        case AccessibleRole::List:
            return QAccessible::List;
        case AccessibleRole::ListRow:
            return QAccessible::ListItem;
        case AccessibleRole::ScrollBar:
            return QAccessible::ScrollBar;
        case AccessibleRole::ProgressBar:
            return QAccessible::ProgressBar;
        case AccessibleRole::Picture:
            return QAccessible::Graphic;
    }
    return QAccessible::NoRole;
}

const QString kChooseAction = QStringLiteral("choose");

QString action_name(AccessibleAction action) {
    switch (action) {
        case AccessibleAction::Press:
            return QAccessibleActionInterface::pressAction();
        case AccessibleAction::Choose:
            return kChooseAction;
        case AccessibleAction::Focus:
            return QAccessibleActionInterface::setFocusAction();
    }
    return {};
}

// One drawn control or one row of a list.
class ItemInterface final : public QAccessibleInterface,
                            public QAccessibleActionInterface,
                            public QAccessibleValueInterface {
  public:
    ItemInterface(QtWindow& window, AccessibleItem item) : window_(window), item_(item) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_.widget().windowHandle(); }

    QAccessibleInterface* parent() const override {
        if (item_.row >= 0) return window_.accessible().of({item_.control, -1});
        return QAccessible::queryAccessibleInterface(&window_.widget());
    }
    int childCount() const override { return int(accessible_children(item_).size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<AccessibleItem> rows = accessible_children(item_);
        if (index < 0 || index >= int(rows.size())) return nullptr;
        return window_.accessible().of(rows[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* row = child(i); row->rect().contains(x, y)) return row;
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return q(accessible_name(item_));
            case QAccessible::Description:
                return q(accessible_description(item_));
            case QAccessible::Value:
                if (auto value = accessible_value(item_)) return q(value->text);
                return {};
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const TRect r = accessible_bounds(item_);
        const QPoint at = window_.widget().mapToGlobal(QPoint(r.left, r.top));
        return {at, QSize(r.width, r.height)};
    }
    QAccessible::Role role() const override { return qt_role(accessible_role(item_)); }
    QAccessible::State state() const override {
        const AccessibleState s = accessible_state(item_);
        QAccessible::State state;
        state.focused = s.focused;
        state.focusable = s.focusable;
        state.disabled = s.disabled;
        state.defaultButton = s.is_default;
        state.pressed = s.pressed;
        state.selected = s.chosen;
        state.readOnly = s.read_only;
        if (item_.row >= 0) {
            state.selectable = true;
            state.multiSelectable = static_cast<const ListBoxKind*>(item_.control)->MultiSelect;
            state.invisible = accessible_bounds(item_).height == 0;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && !accessible_actions(item_).empty())
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::ValueInterface && accessible_value(item_) &&
            accessible_role(item_) != AccessibleRole::Edit)
            return static_cast<QAccessibleValueInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        QStringList names;
        for (AccessibleAction action : accessible_actions(item_)) names << action_name(action);
        return names;
    }
    void doAction(const QString& name) override {
        for (AccessibleAction action : accessible_actions(item_))
            if (action_name(action) == name) accessible_do(item_, action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override {
        if (auto value = accessible_value(item_)) return value->now;
        return {};
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override {
        if (auto value = accessible_value(item_)) return value->max;
        return {};
    }
    QVariant minimumValue() const override {
        if (auto value = accessible_value(item_)) return value->min;
        return {};
    }
    QVariant minimumStepSize() const override { return 1; }

  private:
    QtWindow& window_;
    AccessibleItem item_;
};

// The form's widget: its children are the form's controls as a reader finds them.
class FormInterface final : public QAccessibleWidget {
  public:
    FormInterface(FormWidget& widget, QtWindow& window)
        : QAccessibleWidget(&widget, QAccessible::Window), window_(window) {}

    QAccessible::Role role() const override {
        return qt_role(accessible_form_role(window_.form()));
    }
    int childCount() const override { return int(items().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<AccessibleItem> all = items();
        if (index < 0 || index >= int(all.size())) return nullptr;
        return window_.accessible().of(all[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<AccessibleItem> all = items();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (window_.accessible().of(all[i]) == child) return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = window_.widget().mapFromGlobal(QPoint(x, y));
        const AccessibleItem found = accessible_item_at(window_.form(), at.x(), at.y());
        return found ? window_.accessible().of(found) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const AccessibleItem focused = accessible_focus(window_.form());
        return focused ? window_.accessible().of(focused) : nullptr;
    }

  private:
    std::vector<AccessibleItem> items() const { return accessible_children(window_.form()); }
    QtWindow& window_;
};

QAccessibleInterface* make_interface(const QString&, QObject* object) {
    if (auto* widget = dynamic_cast<FormWidget*>(object))
        return new FormInterface(*widget, widget->owner());
    return nullptr;
}

}  // namespace

void install_accessible_factory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(make_interface);
}

AccessibleItems::~AccessibleItems() {
    for (const auto& [key, id] : made_) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* AccessibleItems::of(const AccessibleItem& item) {
    if (!item) return nullptr;
    if (item.row < 0)
        if (QWidget* child = window_.widget_of(*item.control))
            return QAccessible::queryAccessibleInterface(child);
    const auto key = std::make_pair(static_cast<const TControl*>(item.control), item.row);
    if (auto it = made_.find(key); it != made_.end())
        return QAccessible::accessibleInterface(it->second);
    auto* made = new ItemInterface(window_, item);
    made_[key] = QAccessible::registerAccessibleInterface(made);
    return made;
}

void AccessibleItems::forget_rows(const TControl* list) {
    for (auto it = made_.begin(); it != made_.end();) {
        if (it->first.first == list && it->first.second >= 0) {
            QAccessible::deleteAccessibleInterface(it->second);
            it = made_.erase(it);
        } else {
            ++it;
        }
    }
}

void AccessibleItems::tell(const AccessibleItem& item, AccessibleChange change) {
    // A native child's focus and value Qt tells itself, and its name when it is set.
    if (QWidget* child = item.row < 0 ? window_.widget_of(*item.control) : nullptr) {
        if (change == AccessibleChange::Name) child->setAccessibleName(q(accessible_name(item)));
        return;
    }
    switch (change) {
        case AccessibleChange::Focus: {
            QAccessibleEvent event(of(item), QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
            return;
        }
        case AccessibleChange::Name: {
            QAccessibleEvent event(of(item), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
            return;
        }
        case AccessibleChange::Value: {
            const std::optional<AccessibleValue> value = accessible_value(item);
            QAccessibleValueChangeEvent event(of(item), value ? value->now : 0);
            QAccessible::updateAccessibility(&event);
            return;
        }
        case AccessibleChange::Rows: {
            forget_rows(item.control);
            QAccessibleEvent event(of(item), QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&event);
            return;
        }
        case AccessibleChange::Selection: {
            QAccessibleEvent event(of(item), QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&event);
            return;
        }
    }
}

}  // namespace duduziv::qt
