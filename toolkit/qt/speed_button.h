// The flat speed button: painted by us, no keyboard focus, clicked on release over it.
#pragma once

#include <QImage>
#include <QWidget>

namespace duduziv {
class TSpeedButton;
}

namespace duduziv::qt {

class SpeedButtonWidget final : public QWidget {
  public:
    SpeedButtonWidget(QWidget* parent, TSpeedButton& control);
    // Takes the glyph, caption, font and colour from the control again.
    void refresh();

    enum class Frame { None, Raised, Sunken };
    Frame frame() const;
    // Where the glyph's (or the caption's) top-left corner stands now.
    QPoint content_offset() const;

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QSize content_size() const;

    TSpeedButton& control_;
    QImage glyph_;  // with its transparent colour applied
    QString caption_;
    QColor caption_color_;
    bool hovered_ = false;
    bool held_ = false;
    bool inside_ = false;  // while held: the pointer is over the button
};

}  // namespace duduziv::qt
