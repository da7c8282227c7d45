// The modal dialog's layout, and the sample form as the main window.
#include "sample_forms.h"

#include "toolkit/application.h"

namespace duduziv::qt {

ModalForm::ModalForm() : TForm("ModalForm") {
    Caption = "Введите новое имя персонажа ";
    ClientWidth = 345;
    ClientHeight = 120;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{};
    Position = TPosition::poMainFormCenter;
    Font = TFont{"MS Sans Serif", 11, clWindowText};
    OnActivate = [this] { ++activations; };

    Label_Prompt.SetBounds(8, 16, 0, 0);
    Label_Prompt.Font = Font;
    Label_Prompt.SetCaption("Введите новое имя персонажа");
    Edit_Name.SetBounds(8, 40, 329, 21);
    Edit_Name.Font = Font;
    Edit_Name.TabOrder = 0;
    Button_Ok.SetBounds(216, 80, 57, 25);
    Button_Ok.Font = Font;
    Button_Ok.TabOrder = 1;
    Button_Ok.SetCaption("Готово");
    Button_Ok.OnClick = [this] {
        confirmed = Edit_Name.Text();
        Close();
    };
    Button_Cancel.SetBounds(280, 80, 57, 25);
    Button_Cancel.Font = Font;
    Button_Cancel.TabOrder = 2;
    Button_Cancel.SetCaption("Отмена");
    Button_Cancel.OnClick = [this] { Close(); };
}

void SampleFormTest::SetUp() {
    QtWindowTest::SetUp();
    main = &Application.CreateForm<test::SampleForm>();
    Application.ShowMainForm();
    ASSERT_TRUE(wait_active(form_widget(*main)));
}

}  // namespace duduziv::qt
