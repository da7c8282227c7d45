// The window of one form: a top-level window whose drawn controls paint themselves through
// its buffer, with system edit boxes and push buttons as children; it reports its input to
// the form.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/win32/form_reader.h"

#include <windows.h>

#include <commctrl.h>

namespace duduziv {

class Win32Backend;

// How much wider and higher than its client area the form's window is: its frame and title.
TSize frame_size(const TForm& form);

class FormWindow final : public NativeWindow {
  public:
    FormWindow(Win32Backend& backend, TForm& form);
    ~FormWindow() override;

    void show() override;
    void run_modal() override;
    void end_modal() override;
    void hide() override;
    void activate() override;
    void focus(TControl& control, bool select_all) override;
    void control_changed(TControl& control) override;
    std::string edit_text(const EditKind& edit) const override;
    void show_tip(const std::string& text, TPoint at) override;
    void hide_tip() override;
    TRect placement() const override;
    void accessible_changed(const AccessibleItem& item, AccessibleChange change) override;

    HWND hwnd() const { return hwnd_; }
    TForm& form() const { return form_; }
    // The child window of an edit box or push button; null for controls drawn by the form.
    HWND child_of(const TControl& control) const;
    // A key pressed in one of the native children: Tab, Enter and Escape are the form's (it
    // moves the focus and has the default and cancel buttons); true when it took the key.
    bool child_key(const MSG& msg);

  private:
    template <typename Window>
    friend LRESULT CALLBACK object_window_proc(HWND, UINT, WPARAM, LPARAM);
    void attached(HWND hwnd) { hwnd_ = hwnd; }
    void detached();
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK child_proc(HWND child, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                       DWORD_PTR data);

    void create_children();
    void update_child(TControl& control);
    void create_tooltip();
    void place_first_time();
    // Gives the window its form's client area at the form's resolution, at the place `at`
    // says (a new monitor's suggestion of the whole window) or where it stands.
    void fit_client(const RECT* at);
    void on_activate(WPARAM wp);
    void on_command(WPARAM wp, LPARAM lp);
    void paint();
    void on_mouse_move(int x, int y, TShiftState shift);
    void on_button(UINT msg, WPARAM wp, LPARAM lp);
    void key_down(WPARAM vk);
    // Another window took the input: the pointer's leave is tracked no more, and the form
    // frames no button.
    void input_taken();

    Win32Backend& backend_;
    TForm& form_;
    std::unique_ptr<FormReader> reader_;  // what screen readers are given of the window
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    std::map<const TControl*, HWND> children_;
    std::wstring tip_;  // the text the tooltip shows now
    HWND last_focus_ = nullptr;
    bool placed_ = false;
    bool sized_ = false;  // the window has the size of its form at its resolution
    bool ending_ = false;
    bool tracking_leave_ = false;
};

}  // namespace duduziv
