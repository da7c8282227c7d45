// The painted controls: text (labels and static texts), pictures and bevel lines.
#pragma once

#include <QImage>
#include <QWidget>

#include "toolkit/types.h"

namespace duduziv::qt {

// One line of text in its own font and colour, never wrapped; the background is left as it is
// unless a fill colour is given.
class TextWidget final : public QWidget {
  public:
    explicit TextWidget(QWidget* parent);
    void set_text(const QString& text, const QColor& color, Qt::Alignment alignment);
    void set_fill(const QColor& fill);  // invalid colour: transparent
    // The size of the text in the widget's font: its advance across, the line's height down.
    QSize text_size() const;
    const QString& text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    QColor color_;
    QColor fill_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

// A picture at its natural size, offset by (widget size - picture size) / 2, clipped.
class ImageWidget final : public QWidget {
  public:
    explicit ImageWidget(QWidget* parent);
    void set_picture(QImage picture);
    // Where the picture's top-left corner stands within the widget.
    QPoint picture_offset() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

// Two pixel rows across the full width: button shadow over button highlight, at the top or
// the bottom of the widget.
class BevelWidget final : public QWidget {
  public:
    BevelWidget(QWidget* parent, TBevelShape shape);
    void set_shape(TBevelShape shape);
    // The first of the two rows.
    int line_row() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TBevelShape shape_;
};

}  // namespace duduziv::qt
