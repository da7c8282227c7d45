// What a backend gives the toolkit: windows for forms, the message loop, message boxes and the
// open-file dialog. Each backend folder implements this and one factory, create_backend().
#pragma once

#include <memory>
#include <string>

namespace duduziv {

class TForm;
class TControl;
class TEdit;
class TOpenDialog;

// The native window of one form and of the controls in it.
class NativeWindow {
  public:
    virtual ~NativeWindow() = default;
    // Shows the window, placed by its form's Position the first time, and activates it.
    virtual void show() = 0;
    // Shows the window with the program's other windows disabled and runs a nested loop until
    // end_modal(); then hides it and enables the others again.
    virtual void run_modal() = 0;
    virtual void end_modal() = 0;
    virtual void hide() = 0;
    // Makes the window the active one again (after a modal window closed over it).
    virtual void activate() = 0;
    // A control's text or bounds changed; an auto-sized control's Width and Height are set to
    // fit its text here.
    virtual void control_changed(TControl& control) = 0;
    // The text that an edit box holds now.
    virtual std::string edit_text(const TEdit& edit) const = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // The running program's file, as the system reports it.
    virtual std::string program_path() const = 0;
    virtual std::unique_ptr<NativeWindow> create_window(TForm& form) = 0;
    // Handles input until quit() is called.
    virtual void run() = 0;
    virtual void quit() = 0;
    // A modal message box; flags and result as the Windows message box takes and gives them.
    virtual int message_box(const std::string& text, const std::string& caption,
                            unsigned flags) = 0;
    // The system's open-file dialog; true when a file was chosen, whose path is then in
    // dialog.FileName.
    virtual bool open_file(TOpenDialog& dialog) = 0;
};

// The backend compiled into this program.
std::unique_ptr<Backend> create_backend();

}  // namespace duduziv
