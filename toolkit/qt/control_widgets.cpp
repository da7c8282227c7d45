// Painting of texts, pictures and bevel lines.
#include "toolkit/qt/control_widgets.h"

#include <QFontMetrics>
#include <QPainter>

#include "toolkit/qt/colors.h"
#include "toolkit/qt/fonts.h"

namespace duduziv::qt {

TextWidget::TextWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextWidget::set_text(const QString& text, const QColor& color, Qt::Alignment alignment) {
    text_ = text;
    color_ = color;
    alignment_ = alignment;
    update();
}

void TextWidget::set_fill(const QColor& fill) {
    fill_ = fill;
    update();
}

QSize TextWidget::text_size() const {
    return {QFontMetrics(font()).horizontalAdvance(text_), line_metrics(font()).height()};
}

void TextWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (fill_.isValid()) painter.fillRect(rect(), fill_);
    painter.setPen(color_);
    painter.setFont(font());
    // The text stands at the top, as one line, cut by the widget's edges.
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text_);
    int x = 0;
    if (alignment_ & Qt::AlignHCenter) x = (this->width() - width) / 2;
    if (alignment_ & Qt::AlignRight) x = this->width() - width;
    painter.drawText(QPoint(x, line_metrics(font()).ascent), text_);
}

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageWidget::set_picture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

QPoint ImageWidget::picture_offset() const {
    // Integer division rounds toward zero, as the layouts expect.
    return {(width() - picture_.width()) / 2, (height() - picture_.height()) / 2};
}

void ImageWidget::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(picture_offset(), picture_);
}

BevelWidget::BevelWidget(QWidget* parent, TBevelShape shape) : QWidget(parent), shape_(shape) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelWidget::set_shape(TBevelShape shape) {
    shape_ = shape;
    update();
}

int BevelWidget::line_row() const {
    return shape_ == TBevelShape::bsTopLine ? 0 : height() - 2;
}

void BevelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int row = line_row();
    painter.fillRect(QRect(0, row, width(), 1), to_qcolor(clBtnShadow));
    painter.fillRect(QRect(0, row + 1, width(), 1), to_qcolor(clBtnHighlight));
}

}  // namespace duduziv::qt
