// Tooltips of the controls that have a hint: shown after the pointer has rested 500 ms, for
// 2500 ms, and at once when the pointer moves straight from one tooltip to the next control.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace duduziv::qt {

class HintController final : public QObject {
  public:
    static constexpr int kWakeUpMs = 500;
    static constexpr int kShownMs = 2500;

    HintController();
    // The widget shows this text as its tooltip.
    void attach(QWidget& widget, const QString& text);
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
