// The toolkit tests' sample form: a control of every kind on a black ground, one form for the
// conformance suite and for each backend's own window tests.
#pragma once

#include <string>
#include <vector>

#include "test_pictures.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/list_box.h"
#include "toolkit/progress_bar.h"
#include "toolkit/scroll_bar.h"

namespace duduziv::test {

// Its glyph button shows a red square (0xC80000) on a near-black ground; SB_Text has a hint
// but no ShowHint; the edit box and the two push buttons are in tab order Edit_Box,
// Button_Next, Button_Last.
struct SampleForm : TForm {
    SampleForm() : TForm("SampleForm") {
        Caption = "Проба";
        ClientWidth = 320;
        ClientHeight = 220;
        BorderStyle = TBorderStyle::bsSingle;
        BorderIcons = TBorderIcons{.biSystemMenu = true};
        Position = TPosition::poDesktopCenter;
        Color = clBlack;
        OnActivate = [this] { ++activations; };

        Picture.SetBounds(0, 0, 100, 50);
        Picture.Picture = coordinate_picture(103, 53);
        Small_Picture.SetBounds(110, 0, 21, 21);
        Small_Picture.Picture = coordinate_picture(10, 10);
        Line_Top.SetBounds(0, 60, 300, 8);
        Line_Top.Shape = TBevelShape::bsTopLine;
        Line_Bottom.SetBounds(0, 70, 300, 8);
        Label_Fitted.SetBounds(8, 84, 5, 5);
        Label_Fitted.Font = TFont{"MS Sans Serif", 11, clWhite};
        Label_Fitted.SetCaption("Введите новое имя персонажа");
        Label_Wide.SetBounds(8, 104, 310, 20);
        Label_Wide.AutoSize = false;
        Label_Wide.Font = Label_Fitted.Font;
        Static_Boxed.SetBounds(135, 130, 56, 20);
        Static_Boxed.AutoSize = false;
        Static_Boxed.Alignment = TAlignment::taCenter;
        Static_Boxed.Font = TFont{"Tahoma", 13, clYellow};
        Static_Boxed.SetCaption("freeware");
        Static_Auto.SetBounds(8, 155, 5, 5);
        Static_Auto.Alignment = TAlignment::taCenter;
        Static_Auto.Font = TFont{"Tahoma", 13, clWhite};
        Static_Auto.SetCaption("Способ распространения:");
        SB_Glyph.SetBounds(200, 8, 33, 33);
        SB_Glyph.Glyph = square_glyph(0xC80000);
        SB_Glyph.Hint = "Подсказка кнопки";
        SB_Glyph.ShowHint = true;
        SB_Glyph.OnClick = [this] { ++clicks; };
        OnDropFiles = [this](const std::vector<std::string>& files) { drops.push_back(files); };
        SB_Text.SetBounds(250, 8, 55, 30);
        SB_Text.Font = TFont{"Tahoma", 13, clYellow};
        SB_Text.SetCaption("Ok");
        SB_Text.Hint = "без подсказки: ShowHint не задан";
        Edit_Box.SetBounds(8, 180, 100, 21);
        Edit_Box.TabOrder = 0;
        Edit_Box.Font = TFont{"Tahoma", 13, clWindowText};
        Button_Last.SetBounds(120, 180, 60, 25);
        Button_Last.SetCaption("Второй");
        Button_Last.TabOrder = 2;
        Button_Last.OnClick = [this] { ++lasts; };
        Button_Next.SetBounds(190, 180, 60, 25);
        Button_Next.SetCaption("Первый");
        Button_Next.TabOrder = 1;
        Button_Next.OnClick = [this] { ++nexts; };
    }
    TImage Picture{*this, "Picture"};
    TImage Small_Picture{*this, "Small_Picture"};
    TBevel Line_Top{*this, "Line_Top"};
    TBevel Line_Bottom{*this, "Line_Bottom"};
    TLabel Label_Fitted{*this, "Label_Fitted"};
    TLabel Label_Wide{*this, "Label_Wide"};
    TStaticText Static_Boxed{*this, "Static_Boxed"};
    TStaticText Static_Auto{*this, "Static_Auto"};
    TSpeedButton SB_Glyph{*this, "SB_Glyph"};
    TSpeedButton SB_Text{*this, "SB_Text"};
    TEdit Edit_Box{*this, "Edit_Box"};
    TButton Button_Last{*this, "Button_Last"};
    TButton Button_Next{*this, "Button_Next"};
    int activations = 0, clicks = 0, lasts = 0, nexts = 0;
    std::vector<std::vector<std::string>> drops;
};

// A list that counts the focus events it is sent, as each drawn control relies on them.
class FocusCountedList : public ListBoxKind {
  public:
    using ListBoxKind::ListBoxKind;
    bool Handle(const TEvent& event) override {
        if (event.type == TEvent::Type::FocusIn) ++focus_ins;
        if (event.type == TEvent::Type::FocusOut) ++focus_outs;
        return ListBoxKind::Handle(event);
    }
    int focus_ins = 0, focus_outs = 0;
};

// The sample of the drawn controls that take input: an edit box, a list of 2 000 rows (each a
// 128 x 128 chessboard of one-pixel squares, shown at 64 x 64, and two lines, the rows of
// even index a third) in rows of 70 pixels, four in view, counting its focus events, a push
// button, a scroll bar of positions 0..100 with a page of 10, and a progress bar at 37 %. The
// tab order: Name_Box, Rows, Button_Go. Rows asks for the rows it draws and counts them.
struct ListSampleForm : TForm {
    ListSampleForm() : TForm("ListSampleForm") {
        Caption = "Список";
        ClientWidth = 300;
        ClientHeight = 350;
        BorderStyle = TBorderStyle::bsSingle;
        BorderIcons = TBorderIcons{.biSystemMenu = true};
        Position = TPosition::poDesktopCenter;
        Name_Box.SetBounds(8, 8, 100, 21);
        Name_Box.TabOrder = 0;
        Rows.SetBounds(8, 36, 242, 282);
        Rows.RowHeight = 70;
        Rows.PictureSize = {64, 64};
        Rows.Font = TFont{"Tahoma", 13, clWindowText};
        Rows.MultiSelect = true;
        Rows.TabOrder = 1;
        Rows.OnGetRow = [this](int index, TListRow& row) {
            ++rows_asked;
            row.Picture = &picture;
            row.Lines[0] = "Сохранение " + std::to_string(index + 1);
            row.Lines[1] = "Уровень 7";
            if (index % 2 == 0) row.Lines[2] = "Третья строка описания";
        };
        Rows.OnSelectionChange = [this] { ++selection_changes; };
        Rows.OnRowActivated = [this](int index) { activated.push_back(index); };
        Rows.SetRowCount(2000);
        Button_Go.SetBounds(120, 6, 80, 25);
        Button_Go.SetCaption("Пуск");
        Button_Go.TabOrder = 2;
        Bar.SetBounds(260, 36, 16, 160);
        Bar.SetRange(100, 10);
        Bar.OnChange = [this] { ++bar_changes; };
        Progress.SetBounds(8, 326, 202, 16);
        Progress.SetPosition(37);
    }
    Bitmap picture = checker_picture(128, 128);
    TEdit Name_Box{*this, "Name_Box"};
    Leaving<FocusCountedList> Rows{*this, "Rows"};
    TButton Button_Go{*this, "Button_Go"};
    TScrollBar Bar{*this, "Bar"};
    TProgressBar Progress{*this, "Progress"};
    int rows_asked = 0, selection_changes = 0, bar_changes = 0;
    std::vector<int> activated;
};

}  // namespace duduziv::test
