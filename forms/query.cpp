// The new-name dialog's layout and handlers.
#include "forms/query.h"

#include <string>

#include "forms/layout.h"
#include "forms/renaming.h"
#include "runtime/cp1251.h"

namespace duduziv {

TQueryForm::TQueryForm() : TForm("QueryForm") {
    Caption = "Введите новое имя персонажа ";
    ClientWidth = 345;
    ClientHeight = 120;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{};
    Position = TPosition::poMainFormCenter;
    Color = clBtnFace;
    Font = layout::kFormFont;

    const layout::Row rows[] = {
        {Edit_Query, {8, 40, 329, 21}, "", layout::kFormFont},
        {Label_Query, {8, 16, 157, 13}, "Введите новое имя персонажа", layout::kFormFont},
        {Button_Ok, {216, 80, 57, 25}, "Готово", layout::kFormFont},
        {Button_Cancel, {280, 80, 57, 25}, "Отмена", layout::kFormFont},
    };
    for (const auto& row : rows) layout::apply(row);
    Label_Query.FocusControl = &Edit_Query;
    Edit_Query.MaxLength = 0;
    Edit_Query.TabOrder = 0;
    Button_Ok.TabOrder = 1;
    Button_Cancel.TabOrder = 2;
    // Only the two click handlers end the dialog: Enter and Escape do nothing here.
    Button_Ok.Default = false;
    Button_Cancel.Cancel = false;

    OnActivate = [this] { FormActivate(); };
    Button_Ok.OnClick = [this] { Button_OkClick(); };
    Button_Cancel.OnClick = [this] { Button_CancelClick(); };
}

void TQueryForm::FormActivate() {
    Label_Query.SetCaption("Введите новое имя персонажа (символов не более " +
                           std::to_string(Renaming.Name_Length) + "):");
    // Always the stored name, never an earlier entry.
    Edit_Query.SetText(cp1251_to_utf8(Renaming.Old_Name.up_to_zero()));
}

void TQueryForm::Button_OkClick() {
    // One Windows-1251 byte per character typed; spaces are kept, nothing is checked.
    const std::string typed = utf8_to_cp1251_lossy(Edit_Query.Text());
    Renaming.New_Name.assign(std::string_view(typed).substr(0, Renaming.Name_Length));
    Close();
}

void TQueryForm::Button_CancelClick() {
    Renaming.New_Name.clear();
    Close();
}

}  // namespace duduziv
