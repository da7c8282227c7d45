// The Qt window of one form: a top-level widget with a child widget for each control.
#pragma once

#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <memory>
#include <vector>

#include "toolkit/backend.h"

namespace duduziv::qt {

class HintController;
class QtWindow;

// The form's top-level widget: reports activations, close requests, keys and dropped files to
// the form.
class FormWidget final : public QWidget {
  public:
    explicit FormWidget(QtWindow& window);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QtWindow& window_;
};

class QtWindow final : public NativeWindow {
  public:
    QtWindow(TForm& form, HintController& hints);
    ~QtWindow() override;

    void show() override;
    void run_modal() override;
    void end_modal() override;
    void hide() override;
    void activate() override;
    void focus(TControl& control, bool select_all) override;
    void control_changed(TControl& control) override;
    std::string edit_text(const TEdit& edit) const override;

    // Called on the window's events until the frame's size is known: places the window once
    // more, by its outer size, when the window manager has framed it.
    void frame_event(QEvent::Type type);

    TForm& form() const { return form_; }
    QWidget& widget() const { return *widget_; }
    QWidget* widget_of(const TControl& control) const;

  private:
    struct Part {
        TControl* control;
        std::unique_ptr<QWidget> widget;  // a child of the form's widget
    };
    std::unique_ptr<QWidget> create_widget(TControl& control);
    void apply(TControl& control, QWidget& widget);
    void apply_tab_order();
    void show_and_activate();
    void place();
    void place_by(const QSize& outer);

    TForm& form_;
    HintController& hints_;
    std::unique_ptr<FormWidget> widget_;
    std::vector<Part> parts_;
    QEventLoop* loop_ = nullptr;  // the nested loop of a modal showing
    bool ending_ = false;
    bool placed_ = false;
    bool frame_pending_ = false;  // placed without the frame, which comes after the first show
};

// Brings the window to the front and makes it the active one.
void raise_and_activate(QWidget& window);

// The top-level widget of a form that has a window, or nullptr.
QWidget* widget_of(const TForm* form);

}  // namespace duduziv::qt
