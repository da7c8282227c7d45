// The application object: title, icon, tooltips, the forms it owns, the message loop, message
// boxes, and the display of errors that escape an event handler.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/hints.h"

// <windows.h> names its MessageBoxA or MessageBoxW "MessageBox" by a macro: the member keeps
// its own name in every file, whichever header came first. Where that macro is in force, the
// box is called as ShowMessageBox.
#pragma push_macro("MessageBox")
#undef MessageBox

namespace duduziv {

class TApplication {
  public:
    // Puts the backend in place and takes the title from the program file's name.
    void Initialize(Backend& backend);

    std::string Title;
    // The program's one id (org.example.duduziv): what the desktop matches its windows to.
    std::string Id;
    Bitmap Icon;
    bool ShowHint = true;

    // Creates a form owned by the application; the first one becomes the main form.
    template <typename Form>
    Form& CreateForm() {
        auto form = std::make_unique<Form>();
        Form& ref = *form;
        adopt(std::move(form));
        return ref;
    }
    // Destroys the form: its window first, then its controls. A form shown modally cannot be
    // destroyed (std::logic_error): its showing has to end first.
    void DestroyForm(TForm& form);
    TForm* MainForm() const { return main_form_; }

    // Shows the main form and handles input until the main form closes; then destroys every
    // form.
    void Run();
    // Shows the main form, as Run() does before its loop (for driving the forms in tests).
    void ShowMainForm();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Destroys every form, the main form included.
    void Shutdown();

    // A modal message box; no button of any form stays framed behind it. A box that ends
    // without one of its buttons answers as a box shut unanswered (message_box_rules).
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
        return ShowMessageBox(text, caption, flags);
    }
    int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);
    // The default display of an error: its message with the full-stop rule, captioned with
    // the title, with the stop icon and one OK button.
    void ShowException(const std::exception& error);
    // Runs an event handler; an error that escapes it is shown, and the program goes on.
    void Dispatch(const std::function<void()>& handler) { Guard(handler); }
    // The one guard between the toolkit and a backend's event loop: runs the call and shows
    // whatever escapes it (an unknown error as "Unknown error."), as ShowException does; with
    // no backend to show it, or should showing it fail too, the message goes to the standard
    // error. Nothing leaves it. False when something escaped.
    bool Guard(const std::function<void()>& call) noexcept;

    // Another window (a message box, the file dialog, a modal form) takes the input: no
    // button of any form stays framed or held.
    void InputTaken();
    // Runs a system window that takes the input until it closes (a message box, the file
    // dialog) and returns what it gives; ModalUp() holds meanwhile.
    template <typename Call>
    auto RunSystemModal(Call&& call) {
        InputTaken();
        SystemModalScope scope(system_modals_);
        return call();
    }
    // A modal form, a message box or the file dialog is up.
    bool ModalUp() const;

    // A modal showing that is ending or up returns the focus to the form.
    bool ReturningTo(const TForm& form) const;
    // The tooltips of every form.
    HintMachine& Hints() { return hints_; }
    // The form that holds or last held the input focus.
    TForm* FocusedForm() const { return focused_; }
    // The form's window became the active one: it is the focused form from now on.
    void FormFocused(TForm& form) { focused_ = &form; }
    // The form goes: it is the focused form no more.
    void FormGone(const TForm& form) noexcept {
        if (focused_ == &form) focused_ = nullptr;
    }
    // A modal showing begins: the focused form is the one that it returns to, which it gives.
    TForm* ModalShowingBegins();
    // The showing ends: the form it returns to is the focused one again.
    void ModalShowingEnds(TForm* returns_to) noexcept;
    Backend& backend();

  private:
    void adopt(std::unique_ptr<TForm> form);

    // Counts a system window up for its scope, however the scope ends.
    class SystemModalScope {
      public:
        explicit SystemModalScope(int& count) : count_(count) { ++count_; }
        ~SystemModalScope() { --count_; }
        SystemModalScope(const SystemModalScope&) = delete;
        SystemModalScope& operator=(const SystemModalScope&) = delete;

      private:
        int& count_;
    };
    int system_modals_ = 0;
    HintMachine hints_;

    std::vector<const TForm*> returns_to_;  // of each modal showing, the outermost first
    Backend* backend_ = nullptr;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* main_form_ = nullptr;
    TForm* focused_ = nullptr;
    bool terminated_ = false;
};

extern TApplication Application;

// "C:\GAMES\DEZURUR.EXE" gives "Dezurur": the name after the last separator, cut before its
// first ".", every letter after the first in lower case.
std::string title_from_program_path(const std::string& path);

// A message with a full stop added when its last character sorts above ".".
std::string with_closing_stop(std::string message);

}  // namespace duduziv

#pragma pop_macro("MessageBox")
