// What the conformance suite needs of a backend, one small driver per backend: show a form,
// move and press the pointer, press keys, type, grab the window's pixels, get through a
// modal window, and read what the system shows (placement, a child's font, a tooltip).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/forms.h"

namespace duduziv::test {

// A form's client area as drawn: pixels 0x00RRGGBB, rows top to bottom.
struct Grab {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * width + x]; }
};

enum class Key {
    Tab,
    BackTab,
    Enter,
    Escape,
    Up,
    Down,
    PageDown,
    Home,
    End,
    F2,
    F3,
    F5,
    Menu,      // the key that calls up a context menu
    ShiftF10,  // F10 with Shift held
};

// What a window that came up showed: its caption, and a message box's text (else empty).
struct Shown {
    std::string caption, text;
    bool operator==(const Shown&) const = default;
};
inline void PrintTo(const Shown& shown, std::ostream* out) {
    *out << '"' << shown.caption << "\": \"" << shown.text << '"';
}

// What a message box offered and did when the user pressed Escape on it, then Enter if it
// stayed: its buttons' answers left to right, its default, its icon and close box, what
// Escape gave (0: the box stayed), and the answer that MessageBox returned.
struct BoxSeen {
    std::vector<int> buttons;
    int default_answer = 0;
    bool stop_icon = false;
    bool close_box = false;
    int escape_answer = 0;
    int answer = 0;
    bool operator==(const BoxSeen&) const = default;
};
inline void PrintTo(const BoxSeen& s, std::ostream* out) {
    *out << "{buttons";
    for (int b : s.buttons) *out << ' ' << b;
    *out << ", default " << s.default_answer << ", stop icon " << s.stop_icon << ", close box "
         << s.close_box << ", Escape " << s.escape_answer << ", answer " << s.answer << '}';
}

// What the user does with a window that comes up: chooses the file in the open-file dialog,
// types into a modal form's focused edit box (as it stands) and clicks one of its buttons, or
// answers a message box with one of its buttons.
struct UserStep {
    // Unanswered: the box ends without a button, as when the program is told to quit while it
    // is up. DropAndClose: the file is dropped on the main form's window, then the window that
    // is up is closed (a box with its close box or Escape, a form with its close box).
    enum Kind { ChooseFile, ChooseFolder, TypeAndClick, Answer, Unanswered, DropAndClose } kind;
    std::string text;    // the file's or folder's path; what is typed; the file dropped
    std::string button;  // the form's button, by its control's name
    int answer = 0;      // the message box's button
};

// One thing a screen reader finds in a form's window through the backend's reader interface,
// in the core's words (accessible.h's role_word and action_word): a list's rows follow it.
struct ReaderItem {
    std::string role, name;
    std::string action;  // the default action (the first it has); empty for none
    bool operator==(const ReaderItem&) const = default;
};
inline void PrintTo(const ReaderItem& item, std::ostream* out) {
    *out << item.role << " \"" << item.name << "\" " << item.action;
}

class Driver {
  public:
    virtual ~Driver() = default;
    // Why this backend cannot run here (no display), or nothing.
    virtual std::string unavailable() const { return {}; }
    virtual Backend& backend() = 0;
    // Lets the windows of a test that has ended go (after the application's shutdown).
    virtual void settle() {}
    // Shows the form (the application's main form) and returns once it is up and active.
    virtual void show(TForm& form) = 0;
    // The pointer at a point of the form's client area; off the window; its left button.
    virtual void move_to(TForm& form, int x, int y) = 0;
    virtual void leave(TForm& form) = 0;
    // The left button, with the modifiers held (Shift and Ctrl).
    virtual void press(TForm& form, int x, int y, TShiftState shift = {}) = 0;
    virtual void release(TForm& form, int x, int y, TShiftState shift = {}) = 0;
    // A double click of the left button there.
    virtual void double_click(TForm& form, int x, int y) = 0;
    // The wheel turned by notches there (negative: toward the user).
    virtual void wheel(TForm& form, int x, int y, int notches) = 0;
    // A key pressed where the keyboard focus is.
    virtual void key(TForm& form, Key key) = 0;
    // The name of the control with the keyboard focus (a drawn one where the form's own
    // window has it); empty for none.
    virtual std::string focus(TForm& form) = 0;
    // Types into the edit box as the user does, at the caret as it stands: over the selected
    // text, if any.
    virtual void type(EditKind& edit, const std::string& text) = 0;
    virtual Grab grab(TForm& form) = 0;
    // A system colour as this backend draws it.
    virtual std::uint32_t rgb(TColor color) = 0;
    // Runs the action, which puts up a message box, the open-file dialog or a modal form, and
    // closes that window as the user would.
    virtual void while_modal(const std::function<void()>& action) = 0;
    // Runs the action, which puts up message boxes or modal forms, one after another or one
    // over another; the user closes each once it is the active window (a box's OK, a form's
    // close box), up to `count` of them. Returns what they showed, in the order they closed.
    virtual std::vector<Shown> close_windows(int count, const std::function<void()>& action) = 0;
    // Runs the action, which puts up the file dialog, modal forms or message boxes one after
    // another; the user works each, once it is the active window, by the next step. Returns
    // what the forms and boxes showed.
    virtual std::vector<Shown> work_windows(const std::vector<UserStep>& steps,
                                            const std::function<void()>& action) = 0;
    // Runs the action, which puts up a popup menu; once it is up the user presses the keys in
    // it, one after another (Up, Down, Enter, Escape). Returns the items as the menu shows them
    // ("-" for a line).
    virtual std::vector<std::string> work_menu(const std::vector<Key>& keys,
                                               const std::function<void()>& action) = 0;
    // The window's outer rectangle on the screen, and the size of the area all monitors span.
    virtual TRect outer(TForm& form) = 0;
    virtual TSize desktop() = 0;
    // The user drags the sizeable window's frame until its client area is width x height.
    virtual void resize(TForm& form, int width, int height) = 0;
    // The buttons on the form's frame and whether the frame sizes the window, as the system
    // was asked for them.
    virtual TFrameButtons frame_buttons(TForm& form) = 0;
    // The most characters the edit box takes, as the system holds it.
    virtual int edit_limit(EditKind& edit) = 0;
    // Puts up a message box with the flags through the application, and works it: Escape,
    // then Enter if the box stayed.
    virtual BoxSeen message_box(unsigned flags) = 0;
    // The pixel height of the font a native child (edit box, push button) shows its text in.
    virtual int child_font_height(TControl& control) = 0;
    // Files dropped on the form's window as the system drops them (UTF-8 paths); true when
    // the window took them. Returns once the form has had them.
    virtual bool drop(TForm& form, const std::vector<std::string>& paths) = 0;
    // The tooltip that the form's window shows now; empty for none.
    virtual std::string tooltip(TForm& form) = 0;
    // The user switches to another program's window and back to the form's.
    virtual void switch_away_and_back(TForm& form) = 0;
    // Lets the time pass, the program's loop running meanwhile.
    virtual void wait(int ms) = 0;
    // The characters of the text that the font this backend draws it in has no glyph for.
    virtual std::string missing_glyphs(const TFont& font, const std::string& utf8) = 0;
    // What a screen reader finds in the form's window, through the platform's own interface
    // (AT-SPI's Qt side, MSAA), in the order it is given.
    virtual std::vector<ReaderItem> read_by_reader(TForm& form) = 0;
};

// The driver of the backend that this test program is built with.
std::unique_ptr<Driver> make_driver();

}  // namespace duduziv::test
