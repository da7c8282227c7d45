// The form: a window with its controls, shown normally or modally, with an activation event.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls.h"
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
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    TBorderIcons BorderIcons{true, true, true};
    TPosition Position = TPosition::poDesigned;
    TColor Color = clBtnFace;
    TFont Font;
    std::function<void()> OnActivate;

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

    // Reported by the backend: the window became the active one.
    void NativeActivated();
    // Reported by the backend: the window system asks the window to close (close box, Alt+F4).
    void NativeCloseRequested() { Close(); }

  private:
    friend class TControl;
    void add_control(TControl& control) { controls_.push_back(&control); }
    NativeWindow& native();

    std::string name_;
    std::vector<TControl*> controls_;
    std::unique_ptr<NativeWindow> native_;
    bool modal_ = false;
    bool visible_ = false;
};

}  // namespace duduziv
