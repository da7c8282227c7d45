// Helpers of the Qt window tests.
#include "qt_test_support.h"

#include "watchdog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <memory>

#include "toolkit/application.h"
#include "toolkit/qt/qt_window.h"

namespace duduziv::qt {

void QtWindowTest::SetUp() {
    Application.Initialize(test_backend());
    Application.Icon = {};
}

namespace {
// The polls of when_modal() that have not been cleared yet.
std::vector<std::unique_ptr<QTimer>>& polls() {
    static std::vector<std::unique_ptr<QTimer>> timers;
    return timers;
}
}  // namespace

void QtWindowTest::TearDown() {
    Application.Shutdown();
    QTest::qWait(1);
    polls().clear();
}

QWidget& form_widget(const TForm& form) {
    QWidget* widget = widget_of(&form);
    if (!widget) throw std::logic_error("the form has no window: " + form.Name());
    return *widget;
}

QWidget& control_widget(const TForm& form, const std::string& name) {
    auto* widget = form_widget(form).findChild<QWidget*>(QString::fromStdString(name));
    if (!widget) throw std::logic_error("no widget named " + name);
    return *widget;
}

QRect control_rect(const TForm& form, const std::string& name) {
    const TControl* control = form.FindControl(name);
    if (!control) throw std::logic_error("no control named " + name);
    return {control->Left, control->Top, control->Width, control->Height};
}

void click_control(const TForm& form, const std::string& name) {
    const TControl* control = form.FindControl(name);
    if (control && !control->Drawn()) return system_click(control_widget(form, name));
    QTest::mouseClick(form_widget(form).windowHandle(), Qt::LeftButton, {},
                      control_rect(form, name).center());
}

QPoint centre_of(const QWidget& widget) {
    return widget.rect().center();
}

void system_click(QWidget& widget) {
    QWidget* window = widget.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget.mapTo(window, centre_of(widget)));
}

QImage grab(const QWidget& widget) {
    QWidget* window = widget.window();
    const QRect area(widget.mapTo(window, QPoint(0, 0)), widget.size());
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

void save_screenshot(const QWidget& window, const std::string& name) {
    QDir().mkpath(DUDUZIV_SCREENSHOT_DIR);
    const QString path =
        QString(DUDUZIV_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png";
    EXPECT_TRUE(const_cast<QWidget&>(window).grab().save(path)) << path.toStdString();
}

void type_text(QWidget& widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(&widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

bool drop_files(QWidget& window, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(urls);
    const QPoint at(300, 180);
    QWindow* handle = window.windowHandle();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &enter);
    const bool entered = enter.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &drop);
    return entered && drop.isAccepted();
}

bool wait_active(const QWidget& window) {
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000);
}

bool is_up(const QWidget& window) {
    if (!on_wayland()) return QApplication::activeWindow() == &window;
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed();
}

void when_modal(std::function<void(QWidget& modal)> step) {
    waiting_for("a modal window to come up for the test's step");
    QTimer* poll = polls().emplace_back(std::make_unique<QTimer>()).get();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !is_up(*modal)) return;
        poll->stop();
        QPointer<QWidget> guard(modal);
        step(*modal);
        // A step that fails must not leave the test hanging in the modal loop.
        QTimer::singleShot(5000, [guard] {
            if (!guard || !guard->isVisible()) return;
            ADD_FAILURE() << "the modal window stayed open: " << guard->objectName().toStdString();
            if (auto* dialog = qobject_cast<QDialog*>(guard.data()))
                dialog->reject();
            else
                guard->close();
        });
    });
    poll->start();
}

}  // namespace duduziv::qt

void PrintTo(const QPoint& point, std::ostream* out) {
    *out << "(" << point.x() << ", " << point.y() << ")";
}
