// The widget of a control that the toolkit draws: it paints the control through QtPainter and
// hands the mouse's moves over a speed button to the form.
#pragma once

#include <QWidget>

namespace duduziv {
class TControl;
}

namespace duduziv::qt {

class ControlWidget final : public QWidget {
  public:
    ControlWidget(QWidget* parent, TControl& control);
    TControl& control() const { return control_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPoint in_form(const QPointF& local) const;

    TControl& control_;
};

}  // namespace duduziv::qt
