// The tooltip window and its timers: a control's tooltip shows after the pointer has rested
// on it for the toolkit's pause, for its hide pause, and at once when the pointer moves
// straight on from a shown tooltip; what it shows, if anything, the control tells at that
// moment.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace duduziv {
class TControl;
}

namespace duduziv::qt {

class HintController final : public QObject {
  public:
    HintController();
    // The widget is the control's: it shows the control's tooltip.
    void attach(QWidget& widget, const TControl& control);
    void detach(QWidget& widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show_now();

    QTimer wake_up_;
    QTimer just_left_;  // runs for a moment after the pointer left a shown tooltip's control
    QPointer<QWidget> pending_;
    QPointer<QWidget> shown_for_;
    QPoint local_pos_;
};

}  // namespace duduziv::qt
