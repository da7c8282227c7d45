// The Qt window of one form: a top-level widget that paints the form's client area and hands
// its input to the form, with the system's edit boxes and push buttons as children.
#pragma once

#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <memory>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_accessible.h"

namespace duduziv::qt {

class QtWindow;

// The form's top-level widget: paints the form, and reports activations, close requests, the
// pointer, keys and dropped files to the form.
class FormWidget final : public QWidget {
  public:
    explicit FormWidget(QtWindow& window);
    QtWindow& owner() const { return window_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void pointer_button(QMouseEvent* event, TEvent::Type type, int clicks);
    QtWindow& window_;
};

class QtWindow final : public NativeWindow {
  public:
    explicit QtWindow(TForm& form);
    ~QtWindow() override;

    void show() override;
    void run_modal() override;
    void end_modal() override;
    void hide() override;
    void activate() override;
    void focus(TControl& control, bool select_all) override;
    void control_changed(TControl& control) override;
    std::string edit_text(const EditKind& edit) const override;
    void show_tip(const std::string& text, TPoint at) override;
    void hide_tip() override;
    TRect placement() const override;
    void accessible_changed(const AccessibleItem& item, AccessibleChange change) override;

    // Called on the window's events until the frame's size is known: places the window once
    // more, by its outer size, when the window manager has framed it.
    void frame_event(QEvent::Type type);

    TForm& form() const { return form_; }
    // The reader interfaces of the form's drawn controls and rows.
    AccessibleItems& accessible() const { return *accessible_; }
    QWidget& widget() const { return *widget_; }
    QWidget* widget_of(const TControl& control) const;
    // The control whose native child the widget is; null for none.
    TControl* control_of(const QObject* widget) const;

  private:
    struct Part {
        TControl* control;
        std::unique_ptr<QWidget> widget;  // a child of the form's widget
    };
    // The system's children, for the edit boxes and push buttons.
    std::unique_ptr<QWidget> create_widget(TControl& control);
    void apply(TControl& control, QWidget& widget);
    void show_and_activate();
    void place();
    void place_by(const QSize& outer);

    TForm& form_;
    std::unique_ptr<FormWidget> widget_;
    std::vector<Part> parts_;
    std::unique_ptr<AccessibleItems> accessible_;
    QEventLoop* loop_ = nullptr;  // the nested loop of a modal showing
    bool ending_ = false;
    bool placed_ = false;
    bool frame_pending_ = false;  // placed without the frame, which comes after the first show
};

// Brings the window to the front and makes it the active one.
void raise_and_activate(QWidget& window);

// The top-level widget of a form that has a window, or nullptr.
QWidget* widget_of(const TForm* form);
// The work areas of the screens, in the coordinates of the windows' frames.
std::vector<TRect> screen_work_areas();

}  // namespace duduziv::qt
