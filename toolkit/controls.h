// The controls that forms are made of: labels, speed buttons, images, bevels, static texts,
// edit boxes, push buttons, and the open-file dialog component.
#pragma once

#include <functional>
#include <string>

#include "toolkit/types.h"

namespace duduziv {

class TForm;

enum class ControlKind { Label, SpeedButton, Image, Bevel, StaticText, Edit, Button };

// A control belongs to its form, which keeps them in the order of their declaration (the order
// in which they are created and stacked, the first lowest). Texts are UTF-8 and end at their
// first zero byte.
class TControl {
  public:
    TControl(TForm& owner, std::string name, ControlKind kind);
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }
    TForm& Owner() const { return owner_; }

    int Left = 0, Top = 0, Width = 0, Height = 0;
    void SetBounds(int left, int top, int width, int height);

    TFont Font;
    TColor Color = clBtnFace;  // the background where the control has one
    std::string Hint;          // shown as a tooltip when ShowHint is set
    bool ShowHint = false;
    int TabOrder = -1;  // -1: no tab stop

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text);

  protected:
    void changed();  // tells the window, once there is one

  private:
    TForm& owner_;
    std::string name_;
    ControlKind kind_;
    std::string caption_;
};

// Transparent text that takes the size of its text and never wraps.
class TLabel : public TControl {
  public:
    TLabel(TForm& owner, std::string name) : TControl(owner, std::move(name), ControlKind::Label) {}
    bool Transparent = true;
    bool AutoSize = true;
};

// A flat tool button with a picture (or a caption); no keyboard focus. The glyph's
// bottom-left pixel gives the colour that is drawn transparent.
class TSpeedButton : public TControl {
  public:
    TSpeedButton(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::SpeedButton) {}
    bool Flat = true;
    Bitmap Glyph;  // as decoded; the transparency is applied when drawn
    std::function<void()> OnClick;
    void Click();  // runs OnClick as an event: an error that escapes it is shown
};

// A picture at its natural size, offset by (control size - picture size) / 2 and clipped.
class TImage : public TControl {
  public:
    TImage(TForm& owner, std::string name) : TControl(owner, std::move(name), ControlKind::Image) {}
    Bitmap Picture;
};

// An etched line of two pixel rows: button shadow over button highlight.
class TBevel : public TControl {
  public:
    TBevel(TForm& owner, std::string name) : TControl(owner, std::move(name), ControlKind::Bevel) {}
    TBevelShape Shape = TBevelShape::bsBottomLine;
};

// Text with its own font, colour and alignment, on the form's background.
class TStaticText : public TControl {
  public:
    TStaticText(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::StaticText) {}
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool AutoSize = true;
};

// A single-line edit box; MaxLength 0 means no limit.
class TEdit : public TControl {
  public:
    TEdit(TForm& owner, std::string name) : TControl(owner, std::move(name), ControlKind::Edit) {}
    int MaxLength = 0;
    // What the box holds now, as typed (UTF-8).
    std::string Text() const;
    void SetText(const std::string& text);
};

// A push button; neither default (Enter) nor cancel (Escape) unless set.
class TButton : public TControl {
  public:
    TButton(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::Button) {}
    bool Default = false;
    bool Cancel = false;
    std::function<void()> OnClick;
    void Click();
};

// The system's open-file dialog. Filter is "description|pattern" pairs joined by "|".
class TOpenDialog {
  public:
    explicit TOpenDialog(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    std::string Filter;
    std::string FileName;  // the path last chosen, offered again at the next showing
    std::string Title;     // empty: the system's own
    std::string InitialDir;
    bool HideReadOnly = true;
    bool EnableSizing = true;
    // Shows the dialog modally; true when a file was chosen (FileName then holds its path).
    bool Execute();

  private:
    std::string name_;
};

}  // namespace duduziv
