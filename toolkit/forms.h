// The form: a window with its controls, shown normally or modally, with an activation event;
// it takes the input that its window reports and hands it to its controls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/types.h"

namespace duduziv {

class NativeWindow;

enum class TKey { Enter, Escape };

class TForm {
  public:
    explicit TForm(std::string name);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const std::string& Name() const { return name_; }

    std::string Caption;
    int ClientWidth = 0, ClientHeight = 0;
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    TBorderIcons BorderIcons{true, true, true};
    TPosition Position = TPosition::poDesigned;
    TColor Color = clBtnFace;
    TFont Font;
    std::function<void()> OnActivate;
    // Files dropped on the form's window, as UTF-8 paths in the order the system lists them.
    // A form without it takes no drops; one with it has its window accept files.
    std::function<void(const std::vector<std::string>&)> OnDropFiles;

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
    TControl* FindControl(const std::string& name) const;
    NativeWindow* Native() const { return native_.get(); }

    // The edit boxes and push buttons: those with a tab stop in their tab order, then the
    // others as declared. The backend makes its children, and moves the focus, in this order.
    std::vector<TControl*> TabOrderList() const;
    // The control that has the keyboard focus when the form is activated; null for none.
    TControl* FirstFocus() const;
    // Whether the first focus selects all of its control's text: an edit box's AutoSelect.
    bool FirstFocusSelectsAll() const;
    // The frame's buttons: the close box and the system menu with biSystemMenu, each of the
    // others with its own icon as well (for a single border too); sizeable for bsSizeable.
    TFrameButtons FrameButtons() const;
    // The form whose window this one's is centred over when it is first shown: for
    // poMainFormCenter the main form, when that is another form, visible, with a window;
    // else none, and the window is centred on the desktop (or placed as designed).
    const TForm* CentredOver() const;
    // Paints the background and every drawn control, in the order of declaration, in the
    // form's client coordinates.
    void PaintClient(Painter& painter) const;

    // Input reported by the backend (client coordinates of the form's window). Each entry
    // runs what it starts as an event: nothing escapes into the backend.
    //   - the window became the active one: the first activation of each showing runs
    //     OnActivate (when the form becomes the focused one) and then puts the focus on
    //     FirstFocus(), its text selected when FirstFocusSelectsAll();
    void NativeActivated();
    //   - the window system asks the window to close (close box, Alt+F4);
    void NativeCloseRequested();
    //   - the mouse pointer moved, left the window, or its left button went down or up;
    void NativePointerMoved(int x, int y);
    void NativePointerLeft();
    void NativePointerPressed(int x, int y);
    void NativePointerReleased(int x, int y);
    //   - another window took the input (the window was disabled or deactivated): no button
    //     stays framed or held;
    void NativeInputTaken();
    //   - Enter or Escape, pressed where the focus is; true when a default or cancel button
    //     took it.
    bool NativeKey(TKey key);
    //   - files dropped on the window (UTF-8 paths): OnDropFiles runs with them, unless a
    //     modal window, a message box or the file dialog is up, when the drop is ignored;
    void NativeFilesDropped(const std::vector<std::string>& paths);
    // Whether a drop would be taken now (for the pointer's feedback while files are dragged).
    bool TakesDrop() const;

  private:
    friend class TControl;
    friend class TApplication;
    void add_control(TControl& control) { controls_.push_back(&control); }
    // The window goes first, while every control is there; the control then leaves the list.
    void control_leaving(TControl& control) noexcept;
    // Destroys the window; the input it reports as it goes reaches no control.
    void release_native() noexcept;
    NativeWindow& native();
    SpeedButtonKind* button_at(int x, int y) const;
    // The control whose tooltip the pointer there asks for: the topmost drawn one that is a
    // speed button or has a hint.
    TControl* hint_control_at(int x, int y) const;
    void set_hovered(SpeedButtonKind* button);

    std::string name_;
    std::vector<TControl*> controls_;
    std::unique_ptr<NativeWindow> native_;
    bool modal_ = false;
    bool visible_ = false;
    bool releasing_ = false;        // the window is being destroyed
    bool first_focus_due_ = false;  // shown, and not activated since
    // False once the form has gone: a handler may destroy the form that runs it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SpeedButtonKind* hovered_ = nullptr;  // the speed button under the pointer
    SpeedButtonKind* held_ = nullptr;     // the one the mouse button went down on
};

}  // namespace duduziv
