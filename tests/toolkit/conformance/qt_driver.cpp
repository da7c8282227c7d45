// The conformance driver of the Qt backend: input through the window system's path (QTest on
// the form's QWindow), pictures by grabbing the form's widget. A window counts as up once it
// is active, or on Wayland once it is shown on the compositor's output (qt::is_up).
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "driver.h"
#include "qt_test_support.h"
#include "toolkit/application.h"
#include "toolkit/qt/colors.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/qt_window.h"
#include "watchdog.h"

namespace duduziv::test {

namespace {

QWindow* window_of(TForm& form) {
    return qt::form_widget(form).windowHandle();
}

Qt::KeyboardModifiers modifiers(TShiftState shift) {
    Qt::KeyboardModifiers held;
    if (shift.shift) held |= Qt::ShiftModifier;
    if (shift.ctrl) held |= Qt::ControlModifier;
    return held;
}

int answer_of(const QMessageBox& box, QAbstractButton* button) {
    switch (button ? box.standardButton(button) : QMessageBox::NoButton) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return 0;
    }
}

// Where the keyboard focus is; in a window the compositor never activated (Wayland), the
// window's own focus.
QWidget* focus_widget(TForm& form) {
    if (QWidget* focused = QApplication::focusWidget()) return focused;
    QWidget& window = qt::form_widget(form);
    return window.focusWidget() ? window.focusWidget() : &window;
}

std::string reader_role(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Window:
            return "window";
        case QAccessible::Dialog:
            return "dialog";
        case QAccessible::Button:
            return "button";
        case QAccessible::StaticText:
            return "label";
        case QAccessible::EditableText:
            return "edit";
        case QAccessible::List:
            return "list";
        case QAccessible::ListItem:
            return "list row";
        case QAccessible::ScrollBar:
            return "scroll bar";
        case QAccessible::ProgressBar:
            return "progress bar";
        case QAccessible::Graphic:
            return "picture";
        default:
            return "other";
    }
}

class QtDriver final : public Driver {
  public:
    bool drop(TForm& form, const std::vector<std::string>& paths) override {
        const bool took = qt::drop_files(qt::form_widget(form), paths);
        QTest::qWait(1);  // the drop reaches the form once it has ended
        return took;
    }
    Backend& backend() override { return qt::test_backend(); }
    std::string missing_glyphs(const TFont& font, const std::string& utf8) override {
        const QFontMetrics metrics(qt::to_qfont(font));
        std::string missing;
        for (const char32_t c : QString::fromStdString(utf8).toUcs4())
            if (!metrics.inFontUcs4(c)) missing += QString::fromUcs4(&c, 1).toStdString();
        return missing;
    }
    void settle() override { QTest::qWait(1); }
    std::vector<ReaderItem> read_by_reader(TForm& form) override {
        std::vector<ReaderItem> items;
        QAccessibleInterface* window =
            QAccessible::queryAccessibleInterface(&qt::form_widget(form));
        if (!window) return items;
        auto add = [&](QAccessibleInterface* item) {
            std::string action;
            if (QAccessibleActionInterface* actions = item->actionInterface();
                actions && !actions->actionNames().isEmpty()) {
                const QString first = actions->actionNames().front();
                action = first == QAccessibleActionInterface::pressAction() ? "press"
                         : first == QAccessibleActionInterface::setFocusAction()
                             ? "focus"
                             : first.toStdString();
            }
            items.push_back(
                {reader_role(item->role()), item->text(QAccessible::Name).toStdString(), action});
        };
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            add(child);
            for (int r = 0; r < child->childCount(); ++r) add(child->child(r));
        }
        return items;
    }
    void show(TForm& form) override {
        qt::waiting_for("the window " + form.Name() + " to come up");
        form.Show();
        QWidget& window = qt::form_widget(form);
        (void)QTest::qWaitFor([&] { return qt::is_up(window); }, 5000);
    }
    void move_to(TForm& form, int x, int y) override {
        // Onto the widget that takes the pointer there, as the window system sends it.
        QWidget& window = qt::form_widget(form);
        QWidget* under = window.childAt(x, y);
        if (!under) under = &window;
        QTest::mouseMove(under, under->mapFrom(&window, QPoint(x, y)));
        QCoreApplication::processEvents();
    }
    void leave(TForm& form) override {
        // To a corner where nothing takes the pointer.
        move_to(form, form.ClientWidth - 2, form.ClientHeight - 2);
    }
    void press(TForm& form, int x, int y, TShiftState shift) override {
        QTest::mousePress(window_of(form), Qt::LeftButton, modifiers(shift), QPoint(x, y));
    }
    void release(TForm& form, int x, int y, TShiftState shift) override {
        QTest::mouseRelease(window_of(form), Qt::LeftButton, modifiers(shift), QPoint(x, y));
    }
    void double_click(TForm& form, int x, int y) override {
        QTest::mouseDClick(window_of(form), Qt::LeftButton, {}, QPoint(x, y));
    }
    void wheel(TForm& form, int x, int y, int notches) override {
        // As the window system hands a turn of the wheel to the window under the pointer.
        QWindow* window = window_of(form);
        const QPointF at(x, y);
        QWheelEvent turn(at, window->mapToGlobal(at), QPoint(),
                         QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &turn);
    }
    void key(TForm& form, Key key) override {
        Qt::Key qt_key = Qt::Key_Tab;
        Qt::KeyboardModifiers held;
        switch (key) {
            case Key::Tab:
                break;
            case Key::BackTab:
                qt_key = Qt::Key_Backtab;
                held = Qt::ShiftModifier;
                break;
            case Key::Enter:
                qt_key = Qt::Key_Return;
                break;
            case Key::Escape:
                qt_key = Qt::Key_Escape;
                break;
            case Key::Down:
                qt_key = Qt::Key_Down;
                break;
            case Key::PageDown:
                qt_key = Qt::Key_PageDown;
                break;
            case Key::Home:
                qt_key = Qt::Key_Home;
                break;
            case Key::End:
                qt_key = Qt::Key_End;
                break;
            case Key::F2:
                qt_key = Qt::Key_F2;
                break;
            case Key::F5:
                qt_key = Qt::Key_F5;
                break;
            case Key::Up:
                qt_key = Qt::Key_Up;
                break;
            case Key::F3:
                qt_key = Qt::Key_F3;
                break;
            case Key::Menu:
                qt_key = Qt::Key_Menu;
                break;
            case Key::ShiftF10:
                qt_key = Qt::Key_F10;
                held = Qt::ShiftModifier;
                break;
        }
        QTest::keyClick(focus_widget(form), qt_key, held);
    }
    std::string focus(TForm& form) override {
        QWidget* widget = focus_widget(form);
        // The form's own widget holds the focus for a drawn control.
        if (widget && widget == &qt::form_widget(form))
            return form.FocusedControl() ? form.FocusedControl()->Name() : "";
        return widget ? widget->objectName().toStdString() : "";
    }
    void type(EditKind& edit, const std::string& text) override {
        qt::type_text(qt::control_widget(edit.Owner(), edit.Name()), QString::fromStdString(text));
    }
    Grab grab(TForm& form) override {
        const QImage image =
            qt::form_widget(form).grab().toImage().convertToFormat(QImage::Format_RGB32);
        Grab g{image.width(), image.height(), {}};
        g.rgb.reserve(std::size_t(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) g.rgb.push_back(image.pixel(x, y) & 0xFFFFFF);
        return g;
    }
    std::uint32_t rgb(TColor color) override { return qt::to_qcolor(color).rgb() & 0xFFFFFF; }
    void while_modal(const std::function<void()>& action) override {
        qt::when_modal([](QWidget& modal) {
            // The user's pointer goes to the window that came up.
            QTest::mouseMove(&modal, modal.rect().center());
            if (auto* dialog = qobject_cast<QDialog*>(&modal))
                dialog->reject();
            else
                modal.close();
        });
        action();
    }
    std::vector<Shown> close_windows(int count, const std::function<void()>& action) override {
        qt::waiting_for(std::to_string(count) + " windows to come up and be closed");
        std::vector<Shown> shown;
        QPointer<QWidget> closed;  // the last one closed, until it has gone
        int waited = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (int(shown.size()) >= count || !modal || modal == closed || !modal->isVisible() ||
                !qt::is_up(*modal))
                return;
            // The active one: a window that the one coming up goes over is not closed first.
            // A window that never becomes active is closed after a second.
            if (QApplication::activeWindow() != modal && ++waited < 100) return;
            waited = 0;
            closed = modal;
            auto* box = qobject_cast<QMessageBox*>(modal);
            shown.push_back({modal->windowTitle().toStdString(),
                             box ? box->text().toStdString() : std::string()});
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        poll.start();
        action();
        return shown;
    }
    std::vector<std::string> work_menu(const std::vector<Key>& keys,
                                       const std::function<void()>& action) override {
        qt::waiting_for("a popup menu to come up and be worked");
        std::vector<std::string> shown;
        bool worked = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (worked || !menu || !menu->isVisible()) return;
            worked = true;
            for (const QAction* item : menu->actions())
                shown.push_back(item->isSeparator() ? "-" : item->text().toStdString());
            for (Key key : keys) {
                const Qt::Key qt_key = key == Key::Up      ? Qt::Key_Up
                                       : key == Key::Down  ? Qt::Key_Down
                                       : key == Key::Enter ? Qt::Key_Return
                                                           : Qt::Key_Escape;
                QTest::keyClick(menu, qt_key);
            }
        });
        poll.start();
        action();
        return shown;
    }
    std::vector<Shown> work_windows(const std::vector<UserStep>& steps,
                                    const std::function<void()>& action) override {
        qt::waiting_for("the windows of " + std::to_string(steps.size()) +
                        " user steps to come up and be worked");
        std::vector<Shown> shown;
        std::size_t next = 0;
        QPointer<QWidget> worked;  // the last one worked, until it has gone
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (next >= steps.size() || !modal || modal == worked || !modal->isVisible() ||
                !qt::is_up(*modal))
                return;
            worked = modal;
            const UserStep& step = steps[next++];
            if (step.kind == UserStep::DropAndClose) {
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    shown.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
                else
                    shown.push_back({modal->windowTitle().toStdString(), ""});
                qt::drop_files(qt::form_widget(*Application.MainForm()), {step.text});
                QCoreApplication::processEvents();
                if (auto* dialog = qobject_cast<QDialog*>(modal)) return dialog->reject();
                return (void)modal->close();
            }
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                const bool folder = dialog->fileMode() == QFileDialog::Directory;
                if (step.kind != (folder ? UserStep::ChooseFolder : UserStep::ChooseFile) || !name)
                    return dialog->reject();
                name->setText(QString::fromStdString(step.text));
                QTest::keyClick(name, Qt::Key_Return);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown.push_back({box->windowTitle().toStdString(), box->text().toStdString()});
                // Its loop ended with no button, as the program's quit ends it.
                if (step.kind == UserStep::Unanswered) return box->done(0);
                QAbstractButton* button = nullptr;
                for (QAbstractButton* b : box->buttons())
                    if (answer_of(*box, b) == step.answer) button = b;
                if (step.kind != UserStep::Answer || !button) return box->reject();
                qt::system_click(*button);
            } else {
                shown.push_back({modal->windowTitle().toStdString(), ""});
                // The window's own focus where the compositor never activates it (Wayland).
                QWidget* focus = QApplication::focusWidget();
                if (!focus) focus = modal->focusWidget();
                // The modal form is the focused one once it is up; its button, native or drawn.
                const TForm* form = Application.FocusedForm();
                if (form && form->Name() != modal->objectName().toStdString()) form = nullptr;
                if (step.kind != UserStep::TypeAndClick || !focus || !form ||
                    !form->FindControl(step.button))
                    return (void)modal->close();
                qt::type_text(*focus, QString::fromStdString(step.text));
                qt::click_control(*form, step.button);
            }
        });
        poll.start();
        action();
        return shown;
    }
    TRect outer(TForm& form) override {
        const QRect r = qt::form_widget(form).frameGeometry();
        return {r.left(), r.top(), r.width(), r.height()};
    }
    TSize desktop() override {
        const QSize size = QGuiApplication::primaryScreen()->virtualGeometry().size();
        return {size.width(), size.height()};
    }
    void resize(TForm& form, int width, int height) override {
        qt::form_widget(form).resize(width, height);
        QCoreApplication::processEvents();
    }
    TFrameButtons frame_buttons(TForm& form) override {
        const QWidget& widget = qt::form_widget(form);
        const Qt::WindowFlags flags = widget.windowFlags();
        return {flags.testFlag(Qt::WindowCloseButtonHint),
                flags.testFlag(Qt::WindowMinimizeButtonHint),
                flags.testFlag(Qt::WindowMaximizeButtonHint),
                widget.minimumSize() != widget.maximumSize()};
    }
    int edit_limit(EditKind& edit) override {
        auto* box = qobject_cast<QLineEdit*>(&qt::control_widget(edit.Owner(), edit.Name()));
        return box ? box->maxLength() : -1;
    }
    BoxSeen message_box(unsigned flags) override {
        BoxSeen seen;
        int step = 0;  // 1: Escape pressed, 2: Enter pressed
        QPointer<QMessageBox> box;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!up || !up->isVisible() || !qt::is_up(*up) || step == 2) return;
            if (step == 0) {
                box = up;
                for (QAbstractButton* b : up->buttons()) seen.buttons.push_back(answer_of(*up, b));
                seen.default_answer = answer_of(*up, up->defaultButton());
                seen.stop_icon = up->icon() == QMessageBox::Critical;
                seen.close_box = up->windowFlags().testFlag(Qt::WindowCloseButtonHint);
                step = 1;
                QTest::keyClick(up, Qt::Key_Escape);
            } else if (up == box) {
                step = 2;
                QTest::keyClick(up, Qt::Key_Return);
            }
        });
        poll.start();
        seen.answer = Application.MessageBox("Проба", "Правила", flags);
        seen.escape_answer = step == 1 ? seen.answer : 0;
        return seen;
    }
    int child_font_height(TControl& control) override {
        return qt::control_widget(control.Owner(), control.Name()).font().pixelSize();
    }
    std::string tooltip(TForm&) override {
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : "";
    }
    void wait(int ms) override { QTest::qWait(ms); }
    void switch_away_and_back(TForm& form) override {
        QWidget other;
        other.setWindowTitle("Другая программа");
        other.resize(120, 60);
        other.show();
        other.activateWindow();
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 5000);
        QWidget& window = qt::form_widget(form);
        window.activateWindow();
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000);
    }
};

}  // namespace

std::unique_ptr<Driver> make_driver() {
    return std::make_unique<QtDriver>();
}

}  // namespace duduziv::test
