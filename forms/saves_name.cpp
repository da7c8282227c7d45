// The new-name dialog of the saves window: its layout, the note of a longer name, the check of
// what was typed.
#include "forms/saves_name.h"

#include "forms/layout.h"
#include "forms/saves_words.h"
#include "forms/scope_exit.h"
#include "runtime/cp1251.h"
#include "toolkit/application.h"

namespace duduziv {

namespace {

constexpr int kLongestName = 31;

// The first character of `utf8` that Windows-1251 cannot hold; empty when there is none.
std::string first_foreign(const std::string& utf8) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        const std::string one = utf8.substr(at, length);
        if (!utf8_to_cp1251(one)) return one;
        at += length;
    }
    return {};
}

}  // namespace

TSavesNameForm::TSavesNameForm() : TForm("SavesNameForm") {
    Caption = "Новое имя персонажа";
    ClientWidth = 420;
    ClientHeight = 150;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{.biSystemMenu = true};
    Position = TPosition::poMainFormCenter;
    Color = clBtnFace;
    const TFont font = layout::tahoma(11, clWindowText);
    Font = font;

    const layout::Row rows[] = {
        {Label_Name, {8, 12, 404, 14}, "Новое имя персонажа (не более 31 символа):", font},
        {Edit_Name, {8, 32, 404, 21}, "", font},
        {Label_Note, {8, 64, 404, 14}, "", font},
        {Label_Note2, {8, 80, 404, 14}, "", font},
        {Button_Ok, {248, 116, 80, 25}, "Готово", font},
        {Button_Cancel, {332, 116, 80, 25}, "Отмена", font},
    };
    for (const auto& row : rows) layout::apply(row);
    Edit_Name.MaxLength = kLongestName;
    Edit_Name.TabOrder = 0;
    Button_Ok.TabOrder = 1;
    Button_Cancel.TabOrder = 2;
    Button_Ok.Default = true;
    Button_Cancel.Cancel = true;

    OnActivate = [this] { FormActivate(); };
    Edit_Name.OnChange = [this] { Edit_NameChange(); };
    Button_Ok.OnClick = [this] { Button_OkClick(); };
    Button_Cancel.OnClick = [this] { Button_CancelClick(); };
}

void TSavesNameForm::FormActivate() {
    Edit_Name.SetText(cp1251_to_utf8(Old_Name));
    Edit_NameChange();
}

void TSavesNameForm::Edit_NameChange() {
    const std::string typed = Edit_Name.Text();
    const std::string foreign = first_foreign(typed);
    if (!foreign.empty()) {
        Label_Note.SetCaption("Символа «" + foreign + "» нет в кодировке Windows-1251:");
        Label_Note2.SetCaption("игра не может его хранить.");
        return;
    }
    const std::string bytes = utf8_to_cp1251_lossy(typed);
    if (bytes.size() > Old_Name.size()) {
        Label_Note.SetCaption("Имя длиннее прежнего: эти файлы будут записаны заново,");
        Label_Note2.SetCaption("а прежние останутся рядом, с окончанием .bak.");
    } else {
        Label_Note.SetCaption("");
        Label_Note2.SetCaption("");
    }
}

void TSavesNameForm::Button_OkClick() {
    const std::string typed = Edit_Name.Text();
    const std::optional<std::string> bytes = utf8_to_cp1251(typed);
    if (!bytes || !first_foreign(typed).empty()) return;  // the note says why
    if (bytes->find_first_not_of(" \t\xA0") == std::string::npos) {
        Label_Note.SetCaption("Имя не может быть пустым.");
        Label_Note2.SetCaption("");
        return;
    }
    New_Name = *bytes;
    Close();
}

void TSavesNameForm::Button_CancelClick() {
    New_Name.reset();
    Close();
}

std::optional<std::string> ask_new_name(const std::string& old_name) {
    TSavesNameForm& dialog = Application.CreateForm<TSavesNameForm>();
    ScopeExit destroy([&dialog] { Application.DestroyForm(dialog); });
    dialog.Old_Name = old_name;
    dialog.ShowModal();
    return dialog.New_Name;
}

}  // namespace duduziv
