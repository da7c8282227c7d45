// Painting and mouse handling of the flat speed button.
#include "toolkit/qt/speed_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "toolkit/controls.h"
#include "toolkit/pictures.h"
#include "toolkit/qt/colors.h"
#include "toolkit/qt/fonts.h"

namespace duduziv::qt {

SpeedButtonWidget::SpeedButtonWidget(QWidget* parent, TSpeedButton& control)
    : QWidget(parent), control_(control) {
    setFocusPolicy(Qt::NoFocus);
    refresh();
}

void SpeedButtonWidget::refresh() {
    glyph_ = control_.Glyph.empty() ? QImage() : to_qimage(transparent_glyph(control_.Glyph));
    caption_ = QString::fromStdString(control_.Caption());
    caption_color_ = to_qcolor(control_.Font.Color);
    setFont(to_qfont(control_.Font));
    update();
}

SpeedButtonWidget::Frame SpeedButtonWidget::frame() const {
    if (held_) return inside_ ? Frame::Sunken : Frame::None;
    return hovered_ ? Frame::Raised : Frame::None;
}

QSize SpeedButtonWidget::content_size() const {
    if (!glyph_.isNull()) return glyph_.size();
    return {QFontMetrics(font()).horizontalAdvance(caption_), line_metrics(font()).height()};
}

QPoint SpeedButtonWidget::content_offset() const {
    // Centred in the area inside the one-pixel frame, an odd pixel going right and down; one
    // pixel further right and down while held.
    const QSize content = content_size();
    const int shift = frame() == Frame::Sunken ? 1 : 0;
    return {1 + (width() - 2 - content.width() + 1) / 2 + shift,
            1 + (height() - 2 - content.height() + 1) / 2 + shift};
}

void SpeedButtonWidget::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void SpeedButtonWidget::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void SpeedButtonWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    held_ = true;
    inside_ = true;
    update();
}

void SpeedButtonWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!held_) return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != inside_) {
        inside_ = inside;
        update();
    }
}

void SpeedButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !held_) return;
    held_ = false;
    const bool over = rect().contains(event->position().toPoint());
    hovered_ = over;
    update();
    if (!over) return;
    // The click may run a modal window or end the program; the handler's errors are shown by
    // the application.
    QPointer<SpeedButtonWidget> alive(this);
    control_.Click();
    if (alive) update();
}

void SpeedButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint at = content_offset();
    if (!glyph_.isNull()) {
        painter.drawImage(at, glyph_);
    } else if (!caption_.isEmpty()) {
        painter.setPen(caption_color_);
        painter.setFont(font());
        painter.drawText(QPoint(at.x(), at.y() + line_metrics(font()).ascent), caption_);
    }
    const Frame state = frame();
    if (state == Frame::None) return;
    const QColor light = to_qcolor(clBtnHighlight);
    const QColor dark = to_qcolor(clBtnShadow);
    const QColor top_left = state == Frame::Raised ? light : dark;
    const QColor bottom_right = state == Frame::Raised ? dark : light;
    const int w = width(), h = height();
    painter.fillRect(QRect(0, 0, w - 1, 1), top_left);
    painter.fillRect(QRect(0, 0, 1, h - 1), top_left);
    painter.fillRect(QRect(0, h - 1, w, 1), bottom_right);
    painter.fillRect(QRect(w - 1, 0, 1, h), bottom_right);
}

}  // namespace duduziv::qt
