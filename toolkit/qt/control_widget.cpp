// Painting and pointer input of the drawn controls.
#include "toolkit/qt/control_widget.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/qt/qt_painter.h"

namespace duduziv::qt {

ControlWidget::ControlWidget(QWidget* parent, TControl& control)
    : QWidget(parent), control_(control) {
    setFocusPolicy(Qt::NoFocus);
}

QPoint ControlWidget::in_form(const QPointF& local) const {
    return {control_.Left + int(local.x()), control_.Top + int(local.y())};
}

void ControlWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtPainter toolkit_painter(painter);
    control_.Paint(toolkit_painter);
}

void ControlWidget::enterEvent(QEnterEvent* event) {
    const QPoint at = in_form(event->position());
    Application.Guard([&] { control_.Owner().NativePointerMoved(at.x(), at.y()); });
}

void ControlWidget::leaveEvent(QEvent*) {
    Application.Guard([&] { control_.Owner().NativePointerLeft(); });
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = in_form(event->position());
    Application.Guard([&] { control_.Owner().NativePointerPressed(at.x(), at.y()); });
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = in_form(event->position());
    Application.Guard([&] { control_.Owner().NativePointerMoved(at.x(), at.y()); });
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = in_form(event->position());
    // The click may run a modal window or end the program: nothing here is touched after it.
    Application.Guard([&] { control_.Owner().NativePointerReleased(at.x(), at.y()); });
}

}  // namespace duduziv::qt
