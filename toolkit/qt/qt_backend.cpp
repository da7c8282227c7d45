// The Qt backend.
#include "toolkit/qt/qt_backend.h"

#include <QLibraryInfo>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include "toolkit/application.h"
#include "toolkit/message_box_rules.h"
#include "toolkit/qt/colors.h"
#include "toolkit/qt/file_dialog.h"
#include "toolkit/qt/file_manager.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/qt/message_box.h"
#include "toolkit/qt/popup_menu.h"
#include "toolkit/qt/qt_painter.h"
#include "toolkit/qt/qt_window.h"

namespace duduziv {

namespace qt {

namespace {

// QApplication keeps a reference to its argument count for its whole life.
int g_argc = 1;
char g_program[] = "duduziv";
char* g_argv[] = {g_program, nullptr};

// The window that a system dialog belongs to: the active one, else the focused form's.
QWidget* dialog_owner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return widget_of(Application.FocusedForm());
}

// A message box or the file dialog leaves no window active when it closes; the window that
// was active gets the activation back (the form sees it as no change of the focused form).
class ActivationKeeper {
  public:
    ActivationKeeper() : owner_(dialog_owner()) {}
    ~ActivationKeeper() {
        if (owner_ && owner_->isVisible()) raise_and_activate(*owner_);
    }
    QWidget* owner() const { return owner_; }

  private:
    QPointer<QWidget> owner_;
};

}  // namespace

QtBackend::QtBackend() {
    if (!QApplication::instance())
        own_application_ = std::make_unique<QApplication>(g_argc, g_argv);
    register_fonts();
    install_accessible_factory();
    use_language(QLocale::system());
}

QtBackend::~QtBackend() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

bool QtBackend::use_language(const QLocale& locale) {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    translator_ = std::make_unique<QTranslator>();
    if (!translator_->load(locale, "qtbase", "_",
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        translator_.reset();
        return false;
    }
    QCoreApplication::installTranslator(translator_.get());
    return true;
}

std::string QtBackend::program_path() const {
    return QCoreApplication::applicationFilePath().toStdString();
}

std::unique_ptr<NativeWindow> QtBackend::create_window(TForm& form) {
    return std::make_unique<QtWindow>(form);
}

TextMetrics QtBackend::measure_text(const TFont& font, const std::string& utf8) {
    return qt::measure_text(font, utf8);
}

void QtBackend::run() {
    if (!Application.Icon.empty())
        QApplication::setWindowIcon(QPixmap::fromImage(to_qimage(Application.Icon)));
    running_ = true;
    QApplication::exec();
    running_ = false;
}

void QtBackend::quit() {
    QToolTip::hideText();
    // Outside run() there is no loop to end; Qt would end every loop started later at once.
    if (running_) QCoreApplication::exit(0);
}

int QtBackend::message_box(const std::string& text, const std::string& caption, unsigned flags) {
    ActivationKeeper keeper;
    return show_message_box(keeper.owner(), text, caption, message_box_rules(flags));
}

int QtBackend::start_timer(int ms, std::function<void()> call) {
    const int id = next_timer_++;
    auto* timer = new QTimer(&timer_owner_);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [this, id, timer, call = std::move(call)] {
        // The timer goes once its signal has returned; the call may start another.
        if (!timers_.erase(id)) return;
        timer->deleteLater();
        Application.Guard(call);
    });
    timer->start(ms);
    timers_[id] = timer;
    return id;
}

void QtBackend::cancel_timer(int id) {
    auto found = timers_.find(id);
    if (found == timers_.end()) return;
    delete found->second;
    timers_.erase(found);
}

bool QtBackend::open_file(TOpenDialog& dialog) {
    ActivationKeeper keeper;
    return run_open_file(keeper.owner(), dialog);
}

bool QtBackend::choose_folder(TFolderDialog& dialog) {
    ActivationKeeper keeper;
    return run_choose_folder(keeper.owner(), dialog);
}

int QtBackend::popup_menu(TForm& form, const TPopupMenu& menu, TPoint at) {
    ActivationKeeper keeper;
    QWidget* owner = widget_of(&form);
    return owner ? run_popup_menu(*owner, menu, at) : -1;
}

bool QtBackend::show_in_folder(const std::string& path) {
    return show_file_in_folder(path);
}

std::vector<TRect> QtBackend::work_areas() {
    return screen_work_areas();
}

TSize QtBackend::largest_client(const TForm&) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {1 << 20, 1 << 20};
    const QRect area = screen->availableGeometry();
    // A frame that a window of ours has now is the one the next gets; before any has one,
    // room for a title bar and borders.
    QMargins frame(4, 30, 4, 4);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowHandle() &&
            !top->windowHandle()->frameMargins().isNull()) {
            frame = top->windowHandle()->frameMargins();
            break;
        }
    return {area.width() - frame.left() - frame.right(),
            area.height() - frame.top() - frame.bottom()};
}

int QtBackend::wheel_scroll_lines() const {
    return QApplication::wheelScrollLines();
}

}  // namespace qt

}  // namespace duduziv
