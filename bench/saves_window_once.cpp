// The saves window run once for the benchmarks (bench/saves_window.sh), on the Qt backend: up
// to its first picture (or the main window's, to compare), every character's saves scrolled
// through from top to bottom, or a character's saves renamed through the window's own work.
// Usage: saves_window_once start-main
//        saves_window_once start FOLDER
//        saves_window_once scroll FOLDER
//        saves_window_once rename FOLDER OLD NEW      (prints the work's milliseconds)
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/main.h"
#include "forms/program_icon.h"
#include "forms/saves.h"
#include "toolkit/application.h"
#include "toolkit/backend.h"

using namespace duduziv;

namespace {

// Runs `then` once, right after the form's window has been painted for the first time.
class FirstPaint : public QObject {
  public:
    FirstPaint(const TForm& form, std::function<void()> then)
        : name_(QString::fromStdString(form.Name())), then_(std::move(then)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            watched->objectName() == name_ && static_cast<QWidget*>(watched)->isWindow()) {
            done_ = true;
            QTimer::singleShot(0, then_);
        }
        return false;
    }

  private:
    QString name_;
    std::function<void()> then_;
    bool done_ = false;
};

// Paints the form's window now.
void paint_now(const TForm& form) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QString::fromStdString(form.Name())) top->repaint();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    std::unique_ptr<Backend> backend = create_backend();
    Application.Initialize(*backend);
    Application.Icon = program_icon();
    std::unique_ptr<FirstPaint> watch;
    double work_ms = 0;
    if (mode == "start-main") {
        TMainForm& form = Application.CreateForm<TMainForm>();
        watch = std::make_unique<FirstPaint>(form, [&form] { form.Close(); });
    } else if (argc >= 3) {
        TSavesForm& form = Application.CreateForm<TSavesForm>();
        form.open_at_start(std::string(argv[2]));
        std::function<void()> then = [&form] { form.Close(); };
        if (mode == "scroll") {
            then = [&form] {
                for (int c = 0; c < form.List_Characters.RowCount(); ++c) {
                    form.List_Characters.SetItemIndex(c);
                    form.List_CharactersSelectionChange();
                    TListBox& saves = form.List_Saves;
                    for (int top = 0; top < saves.RowCount(); top += saves.VisibleRows()) {
                        saves.SetTopRow(top);
                        paint_now(form);
                    }
                }
                form.Close();
            };
        } else if (mode == "rename" && argc == 5) {
            then = [&form, &work_ms, old_name = std::string(argv[3]),
                    new_name = std::string(argv[4])] {
                for (std::size_t c = 0; c < form.Model().CharacterCount(); ++c) {
                    if (form.Model().CharacterName(c) != old_name) continue;
                    // The summary at the end is closed as soon as it is up.
                    auto* poll = new QTimer(qApp);
                    QObject::connect(poll, &QTimer::timeout, [] {
                        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                    });
                    poll->start(1);
                    const auto start = std::chrono::steady_clock::now();
                    form.start_rename(form.Model().PathsOf(c), old_name, new_name);
                    auto* done = new QTimer(qApp);
                    QObject::connect(done, &QTimer::timeout, [&form, &work_ms, start, done] {
                        if (form.Working()) return;
                        work_ms = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                        done->stop();
                        form.Close();
                    });
                    done->start(0);
                    return;
                }
                form.Close();
            };
        }
        watch = std::make_unique<FirstPaint>(form, then);
    } else {
        return 2;
    }
    qApp->installEventFilter(watch.get());
    Application.Run();
    Application.Shutdown();
    if (mode == "rename") std::printf("%.1f\n", work_ms);
    return 0;
}
