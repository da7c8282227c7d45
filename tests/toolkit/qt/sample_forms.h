// Small forms of the Qt window tests: one with a control of every kind, and a modal dialog.
#pragma once

#include <cstdint>
#include <string>

#include "qt_test_support.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"

namespace duduziv::qt {

struct Rgb {
    std::uint8_t r, g, b;
};

// A square picture of one colour with a square of another on it.
Bitmap square_picture(int size, Rgb background, Rgb square, int square_at, int square_size);

// A control of every kind, on the button-face background.
struct SampleForm : TForm {
    SampleForm();
    TImage Picture{*this, "Picture"};
    TImage Small_Frame{*this, "Small_Frame"};  // a picture larger than its control
    TLabel Label_Tall{*this, "Label_Tall"};
    TLabel Label_Small{*this, "Label_Small"};
    TBevel Bevel_Top{*this, "Bevel_Top"};
    TBevel Bevel_Bottom{*this, "Bevel_Bottom"};
    TButton Button_Second{*this, "Button_Second"};
    TSpeedButton SB_Glyph{*this, "SB_Glyph"};
    TSpeedButton SB_Second{*this, "SB_Second"};
    TSpeedButton SB_Caption{*this, "SB_Caption"};
    TStaticText Static_Centred{*this, "Static_Centred"};
    TStaticText Static_Auto{*this, "Static_Auto"};
    TEdit Edit_Text{*this, "Edit_Text"};
    TButton Button_First{*this, "Button_First"};
    TLabel Label_Long{*this, "Label_Long"};  // runs past the window's right edge

    int activations = 0;
    int glyph_clicks = 0;
};

// A modal dialog: an edit box and two buttons that close it.
struct ModalForm : TForm {
    ModalForm();
    TLabel Label_Prompt{*this, "Label_Prompt"};
    TButton Button_Ok{*this, "Button_Ok"};
    TButton Button_Cancel{*this, "Button_Cancel"};
    TEdit Edit_Name{*this, "Edit_Name"};

    int activations = 0;
    std::string confirmed;  // the edit box's text when Button_Ok was clicked
};

// A sample form shown as the main window, and active.
class SampleFormTest : public QtWindowTest {
  protected:
    void SetUp() override;
    SampleForm* main = nullptr;
};

}  // namespace duduziv::qt
