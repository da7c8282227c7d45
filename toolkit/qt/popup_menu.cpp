// The popup menu as a QMenu.
#include "toolkit/qt/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <vector>

namespace duduziv::qt {

int run_popup_menu(QWidget& owner, const TPopupMenu& menu, TPoint at) {
    QMenu shown(&owner);
    shown.setObjectName(QString::fromStdString(menu.Name()));
    std::vector<QAction*> actions;
    for (const TMenuItem& item : menu.Items) {
        if (is_menu_line(item)) {
            actions.push_back(shown.addSeparator());
            continue;
        }
        QAction* action = shown.addAction(QString::fromStdString(item.Caption));
        action->setEnabled(item.Enabled);
        action->setCheckable(item.Checked);
        action->setChecked(item.Checked);
        actions.push_back(action);
    }
    const QAction* chosen = shown.exec(owner.mapToGlobal(QPoint(at.x, at.y)));
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (chosen && actions[i] == chosen) return int(i);
    return -1;
}

}  // namespace duduziv::qt
