// The new-name dialog of the saves window: its layout, the note of a longer name, the check of
// what was typed.
#include "forms/saves_name.h"
#include "toolkit/scaling.h"

#include <algorithm>

#include "forms/layout.h"
#include "forms/saves_words.h"
#include "forms/scope_exit.h"
#include "runtime/cp1251.h"
#include "toolkit/application.h"
#include "toolkit/text_wrap.h"

namespace duduziv {

namespace {

constexpr int kLongestName = 31;
constexpr int kButtonHeight = 25;

// The notes under the name, the longest of which the dialog makes room for.
constexpr const char* kLongerNote =
    "Имя длиннее прежнего: эти файлы будут записаны заново, а прежние останутся рядом, с "
    "окончанием .bak.";
constexpr const char* kEmptyNote = "Имя не может быть пустым.";
std::string foreign_note(const std::string& character) {
    return "Символа «" + character + "» нет в кодировке Windows-1251: игра не может его хранить.";
}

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
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{.biSystemMenu = true};
    Position = TPosition::poMainFormCenter;
    Color = clBtnFace;
    const TFont font = layout::tahoma(11, clWindowText);
    Font = font;

    const layout::Row rows[] = {
        {Label_Name, {8, 12, 404, 14}, "Новое имя персонажа (не более 31 символа):", font},
        {Edit_Name, {8, 32, 404, 21}, "", font},
        {Label_Note, {8, 64, 404, 30}, "", font},
        {Button_Ok, {248, 116, 80, kButtonHeight}, "Готово", font},
        {Button_Cancel, {332, 116, 80, kButtonHeight}, "Отмена", font},
    };
    for (const auto& row : rows) layout::apply(row);
    // The note's room: as many lines as its longest needs, the buttons under them.
    Label_Note.WordWrap = true;
    Label_Note.AutoSize = false;
    std::size_t lines = 2;
    for (const std::string& note :
         {std::string(kLongerNote), foreign_note("Ж"), std::string(kEmptyNote)})
        lines = std::max(lines, wrap_text(note, Label_Note.Width, *this, font).size());
    const int line_height = measure_in(*this, font, "").height;
    Label_Note.Height = int(lines) * line_height;
    const int buttons = std::max(116, Label_Note.Top + Label_Note.Height + 12);
    Button_Ok.Top = Button_Cancel.Top = buttons;
    ClientHeight = buttons + kButtonHeight + 9;
    Label_Name.FocusControl = &Edit_Name;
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
        Label_Note.SetCaption(foreign_note(foreign));
        return;
    }
    const std::string bytes = utf8_to_cp1251_lossy(typed);
    Label_Note.SetCaption(bytes.size() > Old_Name.size() ? kLongerNote : "");
}

void TSavesNameForm::Button_OkClick() {
    const std::string typed = Edit_Name.Text();
    const std::optional<std::string> bytes = utf8_to_cp1251(typed);
    if (!bytes || !first_foreign(typed).empty()) return;  // the note says why
    if (bytes->find_first_not_of(" \t\xA0") == std::string::npos) {
        Label_Note.SetCaption(kEmptyNote);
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
