// The about window: a picture, the program's name and release, its author and distribution.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/forms.h"

namespace duduziv {

class TAboutForm : public TForm {
  public:
    TAboutForm();

    TImage HeroImage{*this, "HeroImage"};
    TSpeedButton SB_About_Close{*this, "SB_About_Close"};
    TStaticText StaticText1{*this, "StaticText1"};
    TStaticText StaticText2{*this, "StaticText2"};
    TStaticText StaticText3{*this, "StaticText3"};
    TStaticText StaticText4{*this, "StaticText4"};
    TStaticText StaticText5{*this, "StaticText5"};
    TStaticText StaticText6{*this, "StaticText6"};
    TStaticText StaticText7{*this, "StaticText7"};

    void SB_About_CloseClick();
};

}  // namespace duduziv
