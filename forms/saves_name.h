// The saves window's own dialog for the new name: the old name offered and wholly selected, at
// most 31 characters, those that Windows-1251 has; a note as soon as the name grows.
#pragma once

#include <optional>
#include <string>

#include "toolkit/bit_button.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"

namespace duduziv {

class TSavesNameForm : public TForm {
  public:
    TSavesNameForm();

    TLabel Label_Name{*this, "Label_Name"};
    TEdit Edit_Name{*this, "Edit_Name"};
    TLabel Label_Note{*this, "Label_Note"};  // wrapped; the buttons stand below its longest
    TBitBtn Button_Ok{*this, "Button_Ok"};
    TBitBtn Button_Cancel{*this, "Button_Cancel"};

    // Set before the showing: the stored name (Windows-1251).
    std::string Old_Name;
    // After it: the new name (Windows-1251), or nothing for Cancel.
    std::optional<std::string> New_Name;

    void FormActivate();
    void Edit_NameChange();
    void Button_OkClick();
    void Button_CancelClick();
};

// Shows the dialog modally, `old_name` offered; the new name, or nothing for Cancel.
std::optional<std::string> ask_new_name(const std::string& old_name);

}  // namespace duduziv
