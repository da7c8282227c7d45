// The test forms' layouts.
#include "sample_forms.h"

#include "../test_pictures.h"
#include "toolkit/application.h"

namespace duduziv::qt {

namespace {
const TFont kTahoma13{"Tahoma", 13, clYellow};
}

Bitmap square_picture(int size, Rgb background, Rgb square, int square_at, int square_size) {
    Bitmap bitmap{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool inside = x >= square_at && x < square_at + square_size && y >= square_at &&
                                y < square_at + square_size;
            const Rgb c = inside ? square : background;
            std::uint8_t* p = &bitmap.rgba[(std::size_t(y) * size + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return bitmap;
}

SampleForm::SampleForm() : TForm("SampleForm") {
    Caption = "Образец: все элементы";
    ClientWidth = 400;
    ClientHeight = 240;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{.biSystemMenu = true};
    Position = TPosition::poDesktopCenter;
    Color = clBtnFace;
    OnActivate = [this] { ++activations; };

    Picture.SetBounds(0, 0, 100, 60);
    Picture.Picture = test::coordinate_picture(101, 61);
    Small_Frame.SetBounds(340, 180, 10, 10);
    Small_Frame.Picture = test::coordinate_picture(15, 16);

    Label_Tall.SetBounds(110, 8, 0, 0);
    Label_Tall.Font = kTahoma13;
    Label_Tall.SetCaption("Ёжик Йод йё");
    Label_Small.SetBounds(110, 30, 0, 0);
    Label_Small.Font = TFont{"Tahoma", 12, clBlack};
    Label_Small.SetCaption(std::string("Примечание\0скрыто", 31));
    Label_Small.Hint = "у метки подсказки нет";

    Bevel_Top.SetBounds(110, 50, 200, 8);
    Bevel_Top.Shape = TBevelShape::bsTopLine;
    Bevel_Bottom.SetBounds(110, 60, 200, 8);
    Bevel_Bottom.Shape = TBevelShape::bsBottomLine;

    SB_Glyph.SetBounds(10, 80, 33, 33);
    SB_Glyph.Glyph = square_picture(28, {0, 0, 0}, {255, 0, 0}, 9, 10);
    SB_Glyph.Hint = "Первая подсказка";
    SB_Glyph.ShowHint = true;
    SB_Glyph.OnClick = [this] { ++glyph_clicks; };
    SB_Second.SetBounds(50, 80, 33, 33);
    SB_Second.Glyph = square_picture(30, {16, 16, 16}, {0, 255, 0}, 10, 10);
    SB_Second.Hint = "Вторая";
    SB_Second.ShowHint = true;
    SB_Caption.SetBounds(90, 80, 55, 30);
    SB_Caption.Font = kTahoma13;
    SB_Caption.SetCaption("Ok");
    SB_Caption.Hint = "не показывается: ShowHint снят";

    Static_Centred.SetBounds(160, 80, 120, 20);
    Static_Centred.Font = TFont{"Tahoma", 13, clWhite};
    Static_Centred.Alignment = TAlignment::taCenter;
    Static_Centred.AutoSize = false;
    Static_Centred.SetCaption("freeware");
    Static_Auto.SetBounds(160, 104, 0, 0);
    Static_Auto.Font = kTahoma13;
    Static_Auto.SetCaption("Kelvaran Duduziv");

    Edit_Text.SetBounds(10, 130, 200, 21);
    Edit_Text.TabOrder = 0;
    Edit_Text.SetText("начало");
    Button_First.SetBounds(220, 130, 57, 25);
    Button_First.TabOrder = 1;
    Button_First.SetCaption("Готово");
    Button_Second.SetBounds(280, 130, 57, 25);
    Button_Second.TabOrder = 2;
    Button_Second.SetCaption("Отмена");

    Label_Long.SetBounds(300, 220, 0, 0);
    Label_Long.Font = kTahoma13;
    Label_Long.SetCaption("Марина -> Ольга, и ещё много букв за краем окна");
}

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
    main = &Application.CreateForm<SampleForm>();
    Application.ShowMainForm();
    ASSERT_TRUE(wait_active(form_widget(*main)));
}

}  // namespace duduziv::qt
