// The form: a window with its controls, shown normally or modally, with an activation event;
// it takes the input that its window reports and hands it to its controls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/events.h"
#include "toolkit/scaling.h"
#include "toolkit/types.h"

namespace duduziv {

class NativeWindow;

class TForm {
  public:
    explicit TForm(std::string name);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const std::string& Name() const { return name_; }

    std::string Caption;
    int ClientWidth = 0, ClientHeight = 0;
    // The least client area that a sizeable window can be given (0: any); a sizeable window
    // also opens no larger than the screen's work area holds, nor smaller than this.
    TSize MinClientSize{0, 0};
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    TBorderIcons BorderIcons{true, true, true};
    TPosition Position = TPosition::poDesigned;
    // Where the window's outer top-left corner goes when it is first shown, instead of where
    // Position puts it: kept from an earlier run, it counts only while the window's title bar
    // is then within reach on a screen.
    std::optional<TPoint> PlacedAt;
    TColor Color = clBtnFace;
    TFont Font;
    std::function<void()> OnActivate;
    // Files dropped on the form's window, as UTF-8 paths in the order the system lists them.
    // A form without it takes no drops; one with it has its window accept files.
    std::function<void(const std::vector<std::string>&)> OnDropFiles;
    // A key that the focused control left, before the form's own keys (Tab, the default and
    // cancel buttons); true when the handler took it.
    std::function<bool(const TEvent&)> OnKey;
    // The keyboard focus went to another control of the form (FocusedControl()).
    std::function<void()> OnFocusChange;
    // The form is about to close (Close(), the close box): its window still stands where the
    // user left it (Placement()).
    std::function<void()> OnClose;
    // The client area took another size (ClientWidth and ClientHeight hold it).
    std::function<void()> OnResize;

    void Show();
    // Shows the form with every other window of the program disabled, and returns when it
    // closes, with its modal result.
    int ShowModal();
    // Ends a modal showing (result mrCancel), ends the program for the main form, else hides.
    void Close();
    bool Modal() const { return modal_; }
    bool Visible() const { return visible_; }
    int ModalResult = mrNone;

    const std::vector<TControl*>& Controls() const { return controls_; }
    // Destroys the window (before the controls, when the form goes); the input it reports as
    // it goes reaches no control.
    void ReleaseWindow() noexcept;
    TControl* FindControl(const std::string& name) const;
    NativeWindow* Native() const { return native_.get(); }
    // Where the window stands now, its frame included, and its client size; nothing before
    // it has been made.
    std::optional<TRect> Placement() const;
    // False once the form has gone: what runs later keeps a copy and asks it first.
    std::shared_ptr<bool> Alive() const { return alive_; }

    // The native children and the drawn controls that take the focus: those with a tab stop
    // in their tab order, then the others as declared. The backend makes its children in this
    // order; Tab moves the focus through the tab stops in it.
    std::vector<TControl*> TabOrderList() const;
    // The control that holds the keyboard focus in the form (null for none).
    TControl* FocusedControl() const { return focus_; }
    // Puts the keyboard focus on the control (a native child or a drawn one that takes it);
    // an edit box's whole text selected when select_all.
    void FocusControl(TControl& control, bool select_all = false);
    // The control that has the keyboard focus when the form is activated: ActiveControl while
    // it is enabled, else the first enabled tab stop; null for none.
    TControl* FirstFocus() const;
    TControl* ActiveControl = nullptr;
    // Whether the first focus selects all of its control's text: an edit box's AutoSelect.
    bool FirstFocusSelectsAll() const;
    // The frame's buttons: the close box and the system menu with biSystemMenu, each of the
    // others with its own icon as well (for a single border too); sizeable for bsSizeable.
    TFrameButtons FrameButtons() const;
    // The form whose window this one's is centred over when it is first shown: for
    // poMainFormCenter the main form, when that is another form, visible, with a window;
    // else none, and the window is centred on the desktop (or placed as designed).
    const TForm* CentredOver() const;
    // Paints the background and every drawn control, in the order of declaration, onto the
    // window's pixels: scaled from the layout to them at its resolution.
    void PaintClient(Painter& painter) const;
    // The resolution the form's window shows it at, in pixels per inch: the layout's 96 until
    // the window tells another (NativeDpiChanged). Positions, sizes and font heights stay in
    // layout pixels; the core draws them, and takes the window's input, at this resolution.
    int PixelsPerInch() const { return pixels_per_inch_; }

    // Input reported by the backend (client coordinates of the form's window, in its own
    // pixels). Each entry runs what it starts as an event: nothing escapes into the backend.
    //   - the window became the active one: the first activation of each showing runs
    //     OnActivate (when the form becomes the focused one) and then puts the focus on
    //     FirstFocus(), its text selected when FirstFocusSelectsAll();
    void NativeActivated();
    //   - the window system asks the window to close (close box, Alt+F4);
    void NativeCloseRequested();
    //   - the pointer (moved, left the window, a button down or up), the wheel, or a key
    //     where the focus is: the pointer goes to the control that holds it (while a button
    //     is down) or else to the topmost under it that takes it, the wheel likewise and then
    //     to the focused control; a key to the focused control, then to the form (Tab and
    //     Shift+Tab through the tab stops, Alt with a button's mnemonic to that button, Enter
    //     and Escape without modifiers to the default and cancel buttons). True when a control or
    //     the form took it. A backend hands over the keys of a native edit box only when they are
    //     Tab, Enter or Escape;
    bool NativeInput(const TEvent& event);
    //   - the system put the focus on a native child (a click into it);
    void NativeFocused(TControl& control);
    //   - the user or the system gave the client area another size;
    void NativeResized(int width, int height);
    //   - the window is made at, or moved to, a resolution (a monitor's pixels per inch): the
    //     texts take their sizes again in the fonts of that resolution and all is drawn again;
    //     the layout stays as it is, and the backend gives the window the client size that
    //     the layout's takes there;
    void NativeDpiChanged(int pixels_per_inch);
    //   - the text of a native edit box changed, typed or set;
    void NativeEditChanged(EditKind& edit);
    //   - another window took the input (the window was disabled or deactivated): no button
    //     stays framed or held;
    void NativeInputTaken();
    //   - files dropped on the window (UTF-8 paths): OnDropFiles runs with them, unless a
    //     modal window, a message box or the file dialog is up, when the drop is ignored;
    void NativeFilesDropped(const std::vector<std::string>& paths);
    // Whether a drop would be taken now (for the pointer's feedback while files are dragged).
    bool TakesDrop() const;

  private:
    friend class TControl;
    void add_control(TControl& control) { controls_.push_back(&control); }
    // The window goes first, while every control is there; the control then leaves the list.
    void control_leaving(TControl& control) noexcept;
    NativeWindow& native();
    // The control whose tooltip the pointer there asks for: the topmost drawn one that is a
    // speed button or has a hint.
    TControl* hint_control_at(int x, int y) const;
    // The event given to the control, in its own coordinates.
    bool give(TControl& control, const TEvent& event);
    // The topmost drawn control under the pointer that takes the event, given it.
    TControl* give_topmost(const TEvent& event);
    void pointer_moved(const TEvent& event);
    void pointer_left();
    bool pointer_down(const TEvent& event);
    void pointer_up(const TEvent& event);
    bool wheel(const TEvent& event);
    bool key(const TEvent& event);
    void set_hovered(TControl* control);
    void move_focus(bool forward);
    // The enabled button whose mnemonic the character typed with Alt chooses; null for none.
    ButtonKind* mnemonic_button(const std::string& typed) const;
    void focus_changed();

    std::string name_;
    std::vector<TControl*> controls_;
    std::unique_ptr<NativeWindow> native_;
    int pixels_per_inch_ = kLayoutPixelsPerInch;
    bool modal_ = false;
    bool visible_ = false;
    bool releasing_ = false;        // the window is being destroyed
    bool first_focus_due_ = false;  // shown, and not activated since
    // False once the form has gone: a handler may destroy the form that runs it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TControl* hovered_ = nullptr;   // the drawn control that took the pointer last
    TControl* captured_ = nullptr;  // the one a mouse button went down on, while it is down
    TControl* focus_ = nullptr;     // the one with the keyboard focus
};

}  // namespace duduziv
