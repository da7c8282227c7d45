// Tooltip timing.
#include "toolkit/qt/hints.h"

#include <QEnterEvent>
#include <QEvent>
#include <QToolTip>

#include "toolkit/application.h"
#include "toolkit/controls.h"

namespace duduziv::qt {

namespace {
const char* const kHintProperty = "duduziv_hint";
}

HintController::HintController() {
    wake_up_.setSingleShot(true);
    wake_up_.setInterval(kHintPauseMs);
    connect(&wake_up_, &QTimer::timeout, this, [this] { show_now(); });
    just_left_.setSingleShot(true);
    just_left_.setInterval(100);
}

void HintController::attach(QWidget& widget, const TControl& control) {
    widget.setProperty(kHintProperty, QVariant::fromValue(static_cast<const void*>(&control)));
    widget.removeEventFilter(this);
    widget.installEventFilter(this);
}

void HintController::detach(QWidget& widget) {
    widget.removeEventFilter(this);
    widget.setProperty(kHintProperty, QVariant());
    if (pending_ == &widget) wake_up_.stop();
}

void HintController::show_now() {
    QWidget* widget = pending_;
    if (!widget || !widget->isVisible()) return;
    const auto* control =
        static_cast<const TControl*>(widget->property(kHintProperty).value<const void*>());
    const QString text = control ? QString::fromStdString(control->HintToShow()) : QString();
    if (text.isEmpty()) return;
    shown_for_ = widget;
    QToolTip::showText(widget->mapToGlobal(local_pos_), text, widget, QRect(), kHintHidePauseMs);
}

bool HintController::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    switch (event->type()) {
        case QEvent::Enter: {
            pending_ = widget;
            local_pos_ = static_cast<QEnterEvent*>(event)->position().toPoint();
            if (just_left_.isActive() || QToolTip::isVisible()) {
                just_left_.stop();
                wake_up_.stop();
                show_now();
            } else {
                wake_up_.start();
            }
            break;
        }
        case QEvent::Leave:
            wake_up_.stop();
            if (pending_ == widget) pending_ = nullptr;
            if (shown_for_ == widget) {
                if (QToolTip::isVisible()) just_left_.start();
                QToolTip::hideText();
                shown_for_ = nullptr;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            wake_up_.stop();
            if (shown_for_ == widget) QToolTip::hideText();
            break;
        case QEvent::ToolTip:
            return true;  // our own timing, not Qt's
        default:
            break;
    }
    return false;
}

}  // namespace duduziv::qt
