// What a backend gives the toolkit: windows for forms, a painter and the measuring of text,
// the message loop, message boxes, popup menus, the file dialogs and the file manager. Each
// backend folder implements this and one factory, create_backend(); backend.md beside this
// file is the whole contract.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/accessible.h"
#include "toolkit/controls.h"
#include "toolkit/painter.h"

namespace duduziv {

class TForm;
class TOpenDialog;
class TFolderDialog;
class TPopupMenu;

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
    // Puts the keyboard focus on a native child, an edit box's text all selected (select_all)
    // so that what is typed next replaces it, or else the caret at its end; for a drawn
    // control, on the form's window itself, whose keys then go to the form.
    virtual void focus(TControl& control, bool select_all) = 0;
    // Something of the control changed (text, bounds, font, colour, picture, hint, state):
    // a native child takes it over, a drawn control is drawn again.
    virtual void control_changed(TControl& control) = 0;
    // The text that an edit box holds now.
    virtual std::string edit_text(const EditKind& edit) const = 0;
    // Shows the tooltip window with the text by the point (the pointer's) of the client
    // area, or shows the new text there; hide_tip takes it away. When is the core's.
    virtual void show_tip(const std::string& text, TPoint at) = 0;
    virtual void hide_tip() = 0;
    // Where the window stands on the screen now, its frame included, and the size of its
    // client area: what a later run may place it at again (TForm::PlacedAt).
    virtual TRect placement() const = 0;
    // The core tells a screen reader of a change of the item (accessible.h); a backend with no
    // reader interface leaves it.
    virtual void accessible_changed(const AccessibleItem& item, AccessibleChange change) {
        (void)item;
        (void)change;
    }
};

class Backend {
  public:
    virtual ~Backend() = default;
    // The running program's file, as the system reports it.
    virtual std::string program_path() const = 0;
    virtual std::unique_ptr<NativeWindow> create_window(TForm& form) = 0;
    // One line of text in the font, measured with the font object that the window's painter
    // then draws it with.
    virtual TextMetrics measure_text(const TFont& font, const std::string& utf8) = 0;
    // Runs the call once, from the event loop, after ms milliseconds, unless cancel_timer is
    // called with the id it returns (never 0) before.
    virtual int start_timer(int ms, std::function<void()> call) = 0;
    virtual void cancel_timer(int id) = 0;
    // The lines that one notch of the wheel scrolls, as the system is set.
    virtual int wheel_scroll_lines() const = 0;
    // The largest client area that the form's window, its frame included, can have within
    // the work area of the screen it opens on (the screen less its task bars and docks).
    virtual TSize largest_client(const TForm& form) = 0;
    // Handles input until quit() is called.
    virtual void run() = 0;
    virtual void quit() = 0;
    // A modal message box; flags and result as the Windows message box takes and gives them.
    virtual int message_box(const std::string& text, const std::string& caption,
                            unsigned flags) = 0;
    // The system's open-file dialog; true when a file was chosen, whose path is then in
    // dialog.FileName.
    virtual bool open_file(TOpenDialog& dialog) = 0;
    // The system's dialog that chooses a folder; true when one was chosen, whose path is then
    // in dialog.Directory.
    virtual bool choose_folder(TFolderDialog& dialog) = 0;
    // The system's popup menu of the items at the point of the form's client area; the index
    // of the item chosen, -1 when the menu was dismissed.
    virtual int popup_menu(TForm& form, const TPopupMenu& menu, TPoint at) = 0;
    // Opens the file's folder in the system's file manager with the file chosen there; false
    // when no file manager could be asked to.
    virtual bool show_in_folder(const std::string& path) = 0;
    // The work areas of the screens (each less its task bars and docks), in the coordinates
    // that the windows' outer rectangles stand in.
    virtual std::vector<TRect> work_areas() = 0;
};

// The backend compiled into this program.
std::unique_ptr<Backend> create_backend();

}  // namespace duduziv
