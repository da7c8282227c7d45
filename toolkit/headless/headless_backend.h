// The scripted backend: no windows; the test answers every modal thing through callbacks, and
// the forms paint into pictures in memory with a simple font of its own.
#pragma once

#include <cstdint>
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

// A form's client area as painted: pixels 0x00RRGGBB, rows top to bottom.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * width + x]; }
};

// Its font: every character a cell of Height / 2 pixels across (at least 1), the line
// Height + Height / 4 pixels high; each character but the space inks its cell but for the
// cell's last column and the line's first and last rows.
TextMetrics headless_text_metrics(const TFont& font, const std::string& utf8);

// The system colours it paints with.
std::uint32_t headless_rgb(TColor color);

// A popup menu as it came up: over which form, where, and its items' captions.
struct PopupMenuCall {
    std::string form;
    TPoint at;
    std::vector<std::string> items;
};

class HeadlessBackend final : public Backend {
  public:
    std::string program = "/usr/bin/Duduziv";
    // The area all monitors span, on which the windows are placed, and the screen's work
    // area (its windows have no frame: a client area can take all of it).
    TSize desktop{1280, 1024};
    TSize work_area{1280, 1024};
    // The screens' work areas where there are several; none: one, the work area at 0, 0.
    std::vector<TRect> screens;
    // The resolution of the monitor the windows are made on, in pixels per inch.
    int pixels_per_inch = 96;

    // The answer to each message box; without one, the answer of a box shut unanswered.
    std::function<int(const MessageBoxCall&)> on_message_box;
    // The file chosen in the open-file dialog, or nothing for Cancel.
    std::function<std::optional<std::string>(TOpenDialog&)> on_open_file;
    // The folder chosen in the folder dialog, or nothing for Cancel.
    std::function<std::optional<std::string>(TFolderDialog&)> on_choose_folder;
    // Drives a form shown modally; it must close the form, or the showing ends as if the
    // window system had closed it.
    std::function<void(TForm&)> on_modal_form;
    // The item chosen in a popup menu, -1 to dismiss it; without it, every menu is dismissed.
    std::function<int(const PopupMenuCall&, const TPopupMenu&)> on_popup_menu;
    // Whether a file manager takes the files shown in their folders.
    bool file_manager = true;

    // Everything shown, in order.
    std::vector<MessageBoxCall> message_boxes;
    std::vector<std::string> modal_forms;  // names of the forms shown modally
    // What the core told a screen reader, in order: the control's name, the row (-1 for the
    // control itself) and the change.
    struct ReaderChange {
        std::string control;
        int row = -1;
        AccessibleChange change = AccessibleChange::Focus;
        bool operator==(const ReaderChange&) const = default;
    };
    std::vector<ReaderChange> reader_changes;
    int open_file_dialogs = 0;
    int folder_dialogs = 0;
    std::vector<PopupMenuCall> popup_menus;
    std::vector<std::string> shown_in_folder;  // the files shown in the file manager
    int quits = 0;

    std::string program_path() const override { return program; }
    std::unique_ptr<NativeWindow> create_window(TForm& form) override;
    TextMetrics measure_text(const TFont& font, const std::string& utf8) override {
        return headless_text_metrics(font, utf8);
    }
    void run() override {}
    void quit() override { ++quits; }
    // The lines one notch of the wheel scrolls, as the system's setting gives them.
    int wheel_lines = 3;
    int wheel_scroll_lines() const override { return wheel_lines; }
    TSize largest_client(const TForm&) override { return work_area; }
    int start_timer(int ms, std::function<void()> call) override;
    void cancel_timer(int id) override;
    // Lets the time pass: the timers that fall due meanwhile run, in the order they do.
    void advance(int ms);
    // Runs the one timer that is due first, if one is due now (one turn of the loop); false
    // when none is.
    bool run_due_timer();
    int message_box(const std::string& text, const std::string& caption, unsigned flags) override;
    bool open_file(TOpenDialog& dialog) override;
    bool choose_folder(TFolderDialog& dialog) override;
    int popup_menu(TForm& form, const TPopupMenu& menu, TPoint at) override;
    bool show_in_folder(const std::string& path) override;
    std::vector<TRect> work_areas() override;

  private:
    struct Timer {
        long long due;
        int id;
        std::function<void()> call;
    };
    bool run_timer_due_by(long long until);
    std::vector<Timer> timers_;
    long long now_ms_ = 0;
    int next_timer_ = 1;
};

// Deactivates and activates a form's window again, as switching to another program and back
// does.
void switch_away_and_back(TForm& form);

// Where the form's window stands, in its pixels: placed as the form says when first shown (it
// has no frame: its outer size is the client size at its resolution).
TRect headless_outer(const TForm& form);
// The most characters that the edit box takes.
int headless_edit_limit(const EditKind& edit);

// The tooltip that the form's window shows now; empty for none.
std::string headless_tip(const TForm& form);

// What the form's window shows now, in its pixels.
Pixels headless_picture(const TForm& form);
// The control that holds the keyboard focus in the form's window (null for none).
TControl* headless_focus(const TForm& form);
// Tab (Shift+Tab for backward) pressed in the form's window: the form moves the focus.
void headless_tab(TForm& form, bool backward = false);
// Typing into an edit box, as the user does: the text replaces what is selected there, else
// goes after what the box holds.
void headless_type(EditKind& edit, const std::string& text);
// The user gives the form's window another client size (in its pixels), as dragging its
// frame does (which stops at the form's MinClientSize).
void headless_resize(TForm& form, int width, int height);
// The form's window goes to a monitor of another resolution, as dragging it there does.
void headless_move_to_dpi(TForm& form, int pixels_per_inch);

}  // namespace duduziv
