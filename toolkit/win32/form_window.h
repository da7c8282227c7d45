// The window of one form: a top-level window that draws its labels, pictures, bevels, static
// texts and speed buttons itself and holds system edit boxes and push buttons as children.
#pragma once

#include <map>
#include <string>

#include "toolkit/backend.h"
#include "toolkit/forms.h"

#include <windows.h>

namespace duduziv {

class Win32Backend;

class FormWindow final : public NativeWindow {
  public:
    FormWindow(Win32Backend& backend, TForm& form);
    ~FormWindow() override;

    void show() override;
    void run_modal() override;
    void end_modal() override;
    void hide() override;
    void activate() override;
    void control_changed(TControl& control) override;
    std::string edit_text(const TEdit& edit) const override;

    HWND hwnd() const { return hwnd_; }
    TForm& form() const { return form_; }
    // The child window of an edit box or push button; null for controls drawn by the form.
    HWND child_of(const TControl& control) const;

    // The speed button states the painting shows.
    int hovered_button() const { return hovered_; }
    int held_button() const { return held_ >= 0 && held_inside_ ? held_ : -1; }
    // A speed button's glyph with its transparent colour applied (empty for other controls).
    const Bitmap& glyph_of(std::size_t index) const;

  private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

    void create_children();
    void update_child(TControl& control);
    void fit_text(TControl& control);
    void update_tooltips();
    void place_first_time();
    void on_activate(WPARAM wp);
    void focus_first_control();
    void on_command(WPARAM wp, LPARAM lp);
    void paint();

    int button_at(int x, int y) const;
    void on_mouse_move(int x, int y);
    void on_mouse_leave();
    // The pointer no longer counts as over a button: it left, or another window took the
    // input.
    void end_hover();
    void on_button_down(int x, int y);
    void on_button_up(int x, int y);
    void set_hovered(int index);

    Win32Backend& backend_;
    TForm& form_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    std::map<const TControl*, HWND> children_;
    std::map<const TControl*, Bitmap> glyphs_;
    HWND last_focus_ = nullptr;
    bool placed_ = false;
    bool ending_ = false;
    int tools_ = 0;  // tooltip tools registered, by control index 0..tools_-1 at most

    int hovered_ = -1;  // index in the form's controls of the speed button under the pointer
    int held_ = -1;     // the speed button the mouse button went down on
    bool held_inside_ = false;
    bool tracking_leave_ = false;
};

}  // namespace duduziv
