// The about window's layout and its one handler.
#include "forms/about.h"

#include "forms/layout.h"
#include "resources/embedded.h"
#include "toolkit/pictures.h"

namespace duduziv {

namespace {

struct TextRow {
    TStaticText& text;
    layout::Bounds bounds;
    TColor color;
    TAlignment alignment;
    const char* caption;
};

}  // namespace

TAboutForm::TAboutForm() : TForm("AboutForm") {
    Caption = "О программе";
    ClientWidth = 372;
    ClientHeight = 263;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{};
    Position = TPosition::poDesktopCenter;
    Color = clBlack;
    Font = layout::kFormFont;

    // The picture is a column wider than the control: its last column is not shown.
    HeroImage.SetBounds(8, 8, 107, 250);
    HeroImage.Picture = decode_jpeg(embedded_file("hero.jpg"));

    using enum TAlignment;
    const TextRow texts[] = {
        {StaticText1, {135, 16, 121, 20}, clWhite, taCenter, "Kelvaran Duduziv"},
        {StaticText2, {135, 40, 142, 20}, clYellow, taLeftJustify, "release 1.0, 18/02/2003"},
        {StaticText3, {135, 80, 44, 20}, clWhite, taCenter, "Автор:"},
        {StaticText4, {135, 104, 140, 20}, clYellow, taCenter, "Команда Duduziv"},
        {StaticText5, {135, 128, 87, 20}, clYellow, taCenter, "duduziv@example.org"},
        {StaticText6, {135, 168, 157, 20}, clWhite, taCenter, "Способ распространения:"},
        {StaticText7, {135, 192, 56, 20}, clYellow, taCenter, "freeware"},
    };
    for (const auto& row : texts) {
        layout::apply({row.text, row.bounds, row.caption, layout::tahoma(13, row.color)});
        row.text.Alignment = row.alignment;
        row.text.Color = clBlack;
    }
    StaticText7.AutoSize = false;  // the one text of a fixed size

    layout::apply({SB_About_Close, {308, 224, 55, 30}, "Ok", layout::tahoma(13, clYellow)});
    SB_About_Close.Flat = true;
    SB_About_Close.OnClick = [this] { SB_About_CloseClick(); };
}

void TAboutForm::SB_About_CloseClick() {
    Close();
}

}  // namespace duduziv
