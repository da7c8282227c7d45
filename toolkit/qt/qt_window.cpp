// Forms as Qt top-level widgets that paint their client area, with native children for the
// edit boxes and push buttons.
#include "toolkit/qt/qt_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/placement.h"
#include "toolkit/qt/colors.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/qt_painter.h"

namespace duduziv::qt {

namespace {

// No error may leave an event handler into Qt's loop.
void guarded(const std::function<void()>& call) {
    Application.Guard(call);
}

Qt::WindowFlags flags_for(const TForm& form) {
    const TFrameButtons buttons = form.FrameButtons();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons.close) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons.minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (buttons.maximize) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QString text_of(const TControl& control) {
    return QString::fromStdString(up_to_zero(control.Caption()));
}

// A Wayland compositor places the windows and gives the activation: a window can do neither
// itself there.
bool on_wayland() {
    return QGuiApplication::platformName().startsWith("wayland");
}

// The local files among dragged data, as the file system names them.
std::vector<std::string> local_files(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return paths;
}

TShiftState shift_of(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

std::optional<TMouseButton> button_of(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return TMouseButton::Left;
    if (button == Qt::RightButton) return TMouseButton::Right;
    if (button == Qt::MiddleButton) return TMouseButton::Middle;
    return std::nullopt;
}

TKey key_of(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return TKey::Enter;
        case Qt::Key_Escape:
            return TKey::Escape;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return TKey::Tab;
        case Qt::Key_Left:
            return TKey::Left;
        case Qt::Key_Right:
            return TKey::Right;
        case Qt::Key_Up:
            return TKey::Up;
        case Qt::Key_Down:
            return TKey::Down;
        case Qt::Key_Home:
            return TKey::Home;
        case Qt::Key_End:
            return TKey::End;
        case Qt::Key_PageUp:
            return TKey::PageUp;
        case Qt::Key_PageDown:
            return TKey::PageDown;
        case Qt::Key_Space:
            return TKey::Space;
        case Qt::Key_Delete:
            return TKey::Delete;
        case Qt::Key_F2:
            return TKey::F2;
        case Qt::Key_F3:
            return TKey::F3;
        case Qt::Key_F5:
            return TKey::F5;
        case Qt::Key_F10:
            return TKey::F10;
        case Qt::Key_Menu:
            return TKey::Menu;
        default:
            return TKey::None;
    }
}

// The key as the toolkit names it; a letter with Ctrl as that letter typed.
TEvent key_event(const QKeyEvent& event) {
    const TShiftState shift = shift_of(event.modifiers());
    const TKey key = key_of(event.key());
    if (key != TKey::None) return TEvent::key_press(key, shift);
    if (shift.ctrl && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return TEvent::key_press(TKey::Char, shift,
                                 std::string(1, char('a' + event.key() - Qt::Key_A)));
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return TEvent::key_press(TKey::Char, shift, text.toStdString());
    return TEvent::key_press(TKey::None, shift);
}

}  // namespace

FormWidget::FormWidget(QtWindow& window) : QWidget(nullptr), window_(window) {}

void FormWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtPainter toolkit_painter(painter);
    guarded([&] { window_.form().PaintClient(toolkit_painter); });
}

void FormWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const TShiftState shift = shift_of(event->modifiers());
    guarded([&] {
        window_.form().NativeInput(
            TEvent::pointer(TEvent::Type::PointerMove, at.x(), at.y(), shift));
    });
}

void FormWidget::pointer_button(QMouseEvent* event, TEvent::Type type, int clicks) {
    const std::optional<TMouseButton> button = button_of(event->button());
    if (!button) return;
    const QPoint at = event->position().toPoint();
    const TEvent input =
        TEvent::pointer(type, at.x(), at.y(), shift_of(event->modifiers()), *button, clicks);
    // A click may run a modal window or end the program: nothing here is touched after it.
    guarded([&] { window_.form().NativeInput(input); });
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
    pointer_button(event, TEvent::Type::PointerDown, 1);
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    pointer_button(event, TEvent::Type::PointerDown, 2);
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
    pointer_button(event, TEvent::Type::PointerUp, 1);
}

void FormWidget::wheelEvent(QWheelEvent* event) {
    const QPoint at = event->position().toPoint();
    const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0) return;
    const TShiftState shift = shift_of(event->modifiers());
    guarded([&] { window_.form().NativeInput(TEvent::wheel(at.x(), at.y(), notches, shift)); });
}

// Also when a window that took the input goes from over the pointer.
void FormWidget::enterEvent(QEnterEvent* event) {
    const QPoint at = event->position().toPoint();
    guarded([&] {
        window_.form().NativeInput(TEvent::pointer(TEvent::Type::PointerMove, at.x(), at.y()));
    });
}

void FormWidget::leaveEvent(QEvent*) {
    guarded([&] { window_.form().NativeInput(TEvent::of(TEvent::Type::PointerLeave)); });
}

void FormWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (window_.form().TakesDrop() && !local_files(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FormWidget::dragMoveEvent(QDragMoveEvent* event) {
    if (window_.form().TakesDrop() && !local_files(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FormWidget::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = local_files(event->mimeData());
    if (paths.empty() || !window_.form().TakesDrop()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Delivered once the drop has ended: the program that dragged the files is not held up
    // by a box that the load may show.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] {
        guarded([&] { window_.form().NativeFilesDropped(paths); });
    });
}

bool FormWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) return true;  // the toolkit's tooltips, not Qt's
    window_.frame_event(event->type());
    if (event->type() == QEvent::WindowActivate) guarded([&] { window_.form().NativeActivated(); });
    if (event->type() == QEvent::WindowDeactivate)
        guarded([&] { window_.form().NativeInputTaken(); });
    return QWidget::event(event);
}

void FormWidget::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    guarded([&] { window_.form().NativeResized(size.width(), size.height()); });
    QWidget::resizeEvent(event);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // The form decides: the main form ends the program, a modal one ends its showing.
    event->ignore();
    guarded([&] { window_.form().NativeCloseRequested(); });
}

// The form's own keys, and those that its children leave (an edit box's Enter and Escape).
void FormWidget::keyPressEvent(QKeyEvent* event) {
    const TEvent key = key_event(*event);
    bool taken = false;
    if (key.key != TKey::None) guarded([&] { taken = window_.form().NativeInput(key); });
    if (taken)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// Tab and Shift+Tab, wherever the focus is in the window: the form moves the focus.
bool FormWidget::focusNextPrevChild(bool next) {
    const TShiftState shift{.shift = !next};
    guarded([&] { window_.form().NativeInput(TEvent::key_press(TKey::Tab, shift)); });
    return true;
}

// A child that takes the focus from the system (a click into it) tells its form.
bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (TControl* control = window_.control_of(watched))
            guarded([&] { window_.form().NativeFocused(*control); });
    return QWidget::eventFilter(watched, event);
}

QtWindow::QtWindow(TForm& form)
    : form_(form),
      widget_(std::make_unique<FormWidget>(*this)),
      accessible_(std::make_unique<AccessibleItems>(*this)) {
    // Every move of the pointer, and no background of Qt's: the painting covers it all.
    widget_->setMouseTracking(true);
    widget_->setAttribute(Qt::WA_OpaquePaintEvent);
    widget_->setObjectName(QString::fromStdString(form.Name()));
    widget_->setWindowFlags(flags_for(form));
    widget_->setWindowTitle(QString::fromStdString(form.Caption));
    if (!form.FrameButtons().sizeable)
        widget_->setFixedSize(form.ClientWidth, form.ClientHeight);
    else {
        // The least size is the window manager's to keep to, from the window's size hints.
        widget_->setMinimumSize(form.MinClientSize.width, form.MinClientSize.height);
        widget_->resize(form.ClientWidth, form.ClientHeight);
    }
    // The children take the form's colour for what they leave to their parent.
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, to_qcolor(form.Color));
    widget_->setPalette(palette);
    widget_->setFont(to_qfont(form.Font));
    widget_->setAcceptDrops(static_cast<bool>(form.OnDropFiles));
    for (TControl* control : form.TabOrderList()) {
        std::unique_ptr<QWidget> widget = create_widget(*control);
        if (!widget) continue;
        widget->setObjectName(QString::fromStdString(control->Name()));
        widget->installEventFilter(widget_.get());
        QWidget& made = *widget;
        parts_.push_back({control, std::move(widget)});
        apply(*control, made);
    }
}

QtWindow::~QtWindow() {
    if (loop_) loop_->exit();
    accessible_.reset();  // the readers' interfaces before what they describe
    parts_.clear();       // the children before their form's widget
}

std::unique_ptr<QWidget> QtWindow::create_widget(TControl& control) {
    QWidget* parent = widget_.get();
    switch (control.Native()) {
        case NativeKind::None:
            return nullptr;
        case NativeKind::Edit: {
            auto edit = std::make_unique<QLineEdit>(parent);
            auto& owner = static_cast<EditKind&>(control);
            QObject::connect(edit.get(), &QLineEdit::textChanged,
                             [this, &owner] { guarded([&] { form_.NativeEditChanged(owner); }); });
            return edit;
        }
        case NativeKind::Button: {
            auto button = std::make_unique<QPushButton>(parent);
            auto& owner = static_cast<ButtonKind&>(control);
            QObject::connect(button.get(), &QPushButton::clicked, [&owner] { owner.Click(); });
            return button;
        }
    }
    return nullptr;
}

TControl* QtWindow::control_of(const QObject* widget) const {
    for (const Part& part : parts_)
        if (part.widget.get() == widget) return part.control;
    return nullptr;
}

QWidget* QtWindow::widget_of(const TControl& control) const {
    for (const Part& part : parts_)
        if (part.control == &control) return part.widget.get();
    return nullptr;
}

void QtWindow::apply(TControl& control, QWidget& widget) {
    widget.setGeometry(control.Left, control.Top, control.Width, control.Height);
    widget.setFont(to_qfont(control.Font));  // what its text is shown in
    widget.setEnabled(control.Enabled.get());
    // What a reader says of it: the label's text for an edit box, the caption for a button.
    const QString name = QString::fromStdString(accessible_name({&control, -1}));
    if (widget.accessibleName() != name) widget.setAccessibleName(name);
    const QString description = QString::fromStdString(accessible_description({&control, -1}));
    if (widget.accessibleDescription() != description) widget.setAccessibleDescription(description);
    switch (control.Native()) {
        case NativeKind::None:
            break;
        case NativeKind::Edit: {
            auto& edit = static_cast<QLineEdit&>(widget);
            // The text first: a shorter limit cuts the box's text, and that change reaches the
            // caption at once.
            const QString text = text_of(control);
            if (edit.text() != text) edit.setText(text);
            edit.setMaxLength(static_cast<EditKind&>(control).EffectiveMaxLength());
            break;
        }
        case NativeKind::Button: {
            auto& button = static_cast<QPushButton&>(widget);
            button.setText(text_of(control));
            button.setAutoDefault(false);
            button.setDefault(static_cast<ButtonKind&>(control).Default);
            break;
        }
    }
}

void QtWindow::focus(TControl& control, bool select_all) {
    QWidget* widget = widget_of(control);
    // A drawn control's keys come to the form's own widget.
    if (!widget) widget = widget_.get();
    widget->setFocus(Qt::ActiveWindowFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (select_all)
            edit->selectAll();
        else
            edit->end(false);
    }
}

void QtWindow::control_changed(TControl& control) {
    if (QWidget* widget = widget_of(control))
        apply(control, *widget);
    else
        widget_->update();
}

void QtWindow::accessible_changed(const AccessibleItem& item, AccessibleChange change) {
    accessible_->tell(item, change);
}

void QtWindow::show_tip(const std::string& text, TPoint at) {
    // Below the pointer, where the system puts a tooltip; it stays until the core hides it.
    QToolTip::showText(widget_->mapToGlobal(QPoint(at.x, at.y)), QString::fromStdString(text),
                       widget_.get(), QRect(), 24 * 60 * 60 * 1000);
}

void QtWindow::hide_tip() {
    QToolTip::hideText();
    // Qt lets a hidden tip linger for a moment; the toolkit's goes when it says.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel")) top->hide();
}

std::string QtWindow::edit_text(const EditKind& edit) const {
    if (auto* box = dynamic_cast<QLineEdit*>(widget_of(edit))) return box->text().toStdString();
    return edit.Caption();
}

void QtWindow::place() {
    if (placed_) return;
    placed_ = true;
    if ((form_.Position == TPosition::poDesigned && !form_.PlacedAt) || on_wayland()) return;
    widget_->winId();  // the frame is known once there is a native window
    const QWindow* handle = widget_->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    // A window manager puts its frame on only after the first show: until then the margins
    // are nought, and the window is placed again once they are known.
    frame_pending_ = frame.isNull();
    place_by(widget_->size().grownBy(frame));
}

void QtWindow::frame_event(QEvent::Type type) {
    if (!frame_pending_) return;
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize &&
        type != QEvent::WindowActivate)
        return;
    const QWindow* handle = widget_->windowHandle();
    if (!handle || !widget_->isVisible()) return;
    const QMargins frame = handle->frameMargins();
    if (!frame.isNull()) {
        frame_pending_ = false;  // once only: the user may move the window afterwards
        place_by(widget_->size().grownBy(frame));
    } else if (type == QEvent::WindowActivate) {
        frame_pending_ = false;  // active and still frameless: no frame is coming
    }
}

std::vector<TRect> screen_work_areas() {
    std::vector<TRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.left(), r.top(), r.width(), r.height()});
    }
    return areas;
}

TRect QtWindow::placement() const {
    const QPoint at = widget_->frameGeometry().topLeft();
    return {at.x(), at.y(), widget_->width(), widget_->height()};
}

void QtWindow::place_by(const QSize& outer) {
    if (const auto at = reachable_position(form_.PlacedAt, {outer.width(), outer.height()},
                                           screen_work_areas())) {
        widget_->move(at->x, at->y);
        return;
    }
    std::optional<TRect> main_window;
    if (const QWidget* over = qt::widget_of(form_.CentredOver())) {
        const QRect r = over->frameGeometry();
        main_window = TRect{r.left(), r.top(), r.width(), r.height()};
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize desktop = screen->virtualGeometry().size();
    if (const auto at = initial_position(form_.Position, {outer.width(), outer.height()},
                                         {desktop.width(), desktop.height()}, main_window))
        widget_->move(at->x, at->y);
}

void raise_and_activate(QWidget& window) {
    if (on_wayland()) return;
    // The offscreen platform keeps no stacking order (and says so for each raise).
    if (QGuiApplication::platformName() != "offscreen") window.raise();
    window.activateWindow();
}

void QtWindow::show_and_activate() {
    place();
    widget_->show();
    raise_and_activate(*widget_);
    // The compositor activates a new window when it will (one without a keyboard never does);
    // the form that the program shows is the one it works with from now on either way.
    if (on_wayland()) guarded([&] { form_.NativeActivated(); });
}

void QtWindow::show() {
    // The desktop entry's name: Wayland's app id, and what a desktop matches the window to.
    if (!Application.Id.empty())
        QGuiApplication::setDesktopFileName(QString::fromStdString(Application.Id));
    if (!Application.Icon.empty())
        QApplication::setWindowIcon(QPixmap::fromImage(to_qimage(Application.Icon)));
    show_and_activate();
}

void QtWindow::run_modal() {
    ending_ = false;
    widget_->setWindowModality(Qt::ApplicationModal);
    show_and_activate();
    if (!ending_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
    }
    widget_->hide();
    widget_->setWindowModality(Qt::NonModal);
}

void QtWindow::end_modal() {
    ending_ = true;
    if (loop_) loop_->exit();
}

void QtWindow::hide() {
    widget_->hide();
}

void QtWindow::activate() {
    if (widget_->isVisible()) raise_and_activate(*widget_);
}

QWidget* widget_of(const TForm* form) {
    if (!form) return nullptr;
    auto* window = dynamic_cast<QtWindow*>(form->Native());
    return window ? &window->widget() : nullptr;
}

}  // namespace duduziv::qt
