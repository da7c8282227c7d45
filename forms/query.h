// The new-name dialog: states the length limit, offers the stored name, leaves the entry in
// New_Name.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/forms.h"

namespace duduziv {

class TQueryForm : public TForm {
  public:
    TQueryForm();

    TEdit Edit_Query{*this, "Edit_Query"};
    TLabel Label_Query{*this, "Label_Query"};
    TButton Button_Ok{*this, "Button_Ok"};
    TButton Button_Cancel{*this, "Button_Cancel"};

    void FormActivate();
    void Button_OkClick();
    void Button_CancelClick();
};

}  // namespace duduziv
