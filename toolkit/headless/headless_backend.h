// The scripted backend: no windows; the test answers every modal thing through callbacks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/backend.h"

namespace duduziv {

struct MessageBoxCall {
    std::string text;
    std::string caption;
    unsigned flags = 0;
};

class HeadlessBackend final : public Backend {
  public:
    std::string program = "/usr/bin/Duduziv";

    // The answer to each message box; without one, OK (or No for a question).
    std::function<int(const MessageBoxCall&)> on_message_box;
    // The file chosen in the open-file dialog, or nothing for Cancel.
    std::function<std::optional<std::string>(TOpenDialog&)> on_open_file;
    // Drives a form shown modally; it must close the form, or the showing ends as if the
    // window system had closed it.
    std::function<void(TForm&)> on_modal_form;

    // Everything shown, in order.
    std::vector<MessageBoxCall> message_boxes;
    std::vector<std::string> modal_forms;  // names of the forms shown modally
    int open_file_dialogs = 0;
    int quits = 0;

    std::string program_path() const override { return program; }
    std::unique_ptr<NativeWindow> create_window(TForm& form) override;
    void run() override {}
    void quit() override { ++quits; }
    int message_box(const std::string& text, const std::string& caption, unsigned flags) override;
    bool open_file(TOpenDialog& dialog) override;
};

// Deactivates and activates a form's window again, as switching to another program and back
// does.
void switch_away_and_back(TForm& form);

}  // namespace duduziv
