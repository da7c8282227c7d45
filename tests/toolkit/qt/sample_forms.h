// The Qt window tests' forms: the toolkit tests' sample form as the main window, and a modal
// dialog.
#pragma once

#include <cstdint>
#include <string>

#include "../sample_form.h"
#include "qt_test_support.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"

namespace duduziv::qt {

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
    test::SampleForm* main = nullptr;
};

}  // namespace duduziv::qt
