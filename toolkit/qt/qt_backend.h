// The Qt 6 Widgets backend: the application, the windows of the forms, message boxes and the
// open-file dialog.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include <QTimer>
#include <map>
#include "toolkit/backend.h"

namespace duduziv::qt {

class QtBackend final : public Backend {
  public:
    // Uses the program's QApplication, or makes one.
    QtBackend();
    ~QtBackend() override;

    std::string program_path() const override;
    std::unique_ptr<NativeWindow> create_window(TForm& form) override;
    TextMetrics measure_text(const TFont& font, const std::string& utf8) override;
    void run() override;
    void quit() override;
    int message_box(const std::string& text, const std::string& caption, unsigned flags) override;
    bool open_file(TOpenDialog& dialog) override;
    bool choose_folder(TFolderDialog& dialog) override;
    int popup_menu(TForm& form, const TPopupMenu& menu, TPoint at) override;
    bool show_in_folder(const std::string& path) override;
    std::vector<TRect> work_areas() override;
    int wheel_scroll_lines() const override;
    TSize largest_client(const TForm& form) override;
    int start_timer(int ms, std::function<void()> call) override;
    void cancel_timer(int id) override;

    // Qt's own texts (dialog buttons) in the language of the locale; false when Qt has no
    // translation for it.
    bool use_language(const QLocale& locale);

  private:
    std::unique_ptr<QApplication> own_application_;
    // The running timers by id; each is a child of timer_owner_, which takes what is left.
    QObject timer_owner_;
    std::map<int, QTimer*> timers_;
    int next_timer_ = 1;
    std::unique_ptr<QTranslator> translator_;
    bool running_ = false;  // inside run()
};

}  // namespace duduziv::qt
