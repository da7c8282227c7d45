// The controls that forms are made of: labels, speed buttons, images, bevels, static texts,
// edit boxes, push buttons, and the open-file dialog component. What a control does (its
// states, its size, its drawing) is here; a backend only delivers input and paints.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/events.h"
#include "toolkit/painter.h"
#include "toolkit/property.h"
#include "toolkit/types.h"

namespace duduziv {

class TForm;

enum class ControlKind {
    Label,
    SpeedButton,
    Image,
    Bevel,
    StaticText,
    Edit,
    Button,
    ListBox,
    ScrollBar,
    ProgressBar
};

// What the system makes of a control: nothing (the toolkit draws it), or one of its own
// children. Each backend switches over it with no default, so that a kind it does not know
// fails to build.
enum class NativeKind { None, Edit, Button };

// A control belongs to its form, which keeps them in the order of their declaration (the order
// in which they are created and stacked, the first lowest). Texts are UTF-8 and end at their
// first zero byte. A control goes with its form: the first of them to go, before anything of
// it goes, releases the form's window, so that the window never outlives a control it shows.
class TControl {
  public:
    TControl(TForm& owner, std::string name, ControlKind kind);
    virtual ~TControl() { leave_form(); }
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }
    TForm& Owner() const { return owner_; }

    int Left = 0, Top = 0, Width = 0, Height = 0;
    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {Left, Top, Width, Height}; }

    Property<TFont> Font{*this};
    Property<TColor> Color{*this, clBtnFace};  // the background where the control has one
    Property<std::string> Hint{*this};         // shown as a tooltip when ShowHint is set
    Property<bool> ShowHint{*this, false};
    // A disabled control takes no input and no focus; a disabled button is no default or
    // cancel button either. A native child shows it as the system does.
    Property<bool> Enabled{*this, true};
    int TabOrder = -1;  // -1: no tab stop

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text);

    // The tooltip that resting the pointer on the control shows now: its Hint while both it
    // and the application show hints, else nothing.
    std::string HintToShow() const;
    // None for a control that the toolkit draws through the backend's painter; else the
    // system's child that stands for it.
    virtual NativeKind Native() const { return NativeKind::None; }
    bool Drawn() const { return Native() == NativeKind::None; }
    // Draws the control in its own coordinates.
    virtual void Paint(Painter&) const {}
    // Takes the size of its text, for those that size themselves, once there is a window.
    virtual void Fit() {}
    // Input that its form gives it, the pointer in the control's own coordinates; true when
    // the control took it. A native child's input is the system's: it takes nothing here.
    virtual bool Handle(const TEvent&) { return false; }
    // A drawn control that takes the keyboard focus (and so a place in the tab order).
    virtual bool TakesFocus() const { return false; }
    // The control holds its form's keyboard focus.
    bool Focused() const;

  protected:
    friend class TForm;
    friend void property_changed(TControl& owner);
    template <typename Kind>
    friend class Leaving;
    void changed();  // fits the control and tells the window, once there is one
    // Releases the form's window and leaves the form: Leaving's destructor, first, while all
    // of the control is still there.
    void leave_form() noexcept;

  private:
    // Only Leaving completes a control: a kind of control that is not made one cannot be
    // made at all.
    virtual void sealed() const noexcept = 0;

    TForm& owner_;
    std::string name_;
    ControlKind kind_;
    std::string caption_;
};

// Every control that a form holds is a Leaving<kind>: its destructor, the first to run,
// releases the form's window before anything of the control goes. It is final and the only
// class that completes a control, so no control can forget to leave its form.
template <typename Kind>
class Leaving final : public Kind {
  public:
    using Kind::Kind;
    ~Leaving() override { this->leave_form(); }

  private:
    void sealed() const noexcept override {}
};

// Transparent text that takes the size of its text; with WordWrap it keeps its width, breaks
// its text into the lines that fit it (wrap_text) and, sizing itself, takes their height.
class LabelKind : public TControl {
  public:
    LabelKind(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::Label) {}
    bool Transparent = true;
    bool AutoSize = true;
    bool WordWrap = false;
    // The control the label names for a reader (its text is read as that control's name).
    TControl* FocusControl = nullptr;
    // The lines it shows: its text's lines, broken at its width with WordWrap.
    std::vector<std::string> Lines() const;
    void Paint(Painter& painter) const override;
    void Fit() override;
};
using TLabel = Leaving<LabelKind>;

enum class TButtonState { bsUp, bsHover, bsDown };

// A flat tool button with a picture (or a caption); no keyboard focus. The glyph's
// bottom-left pixel gives the colour that is drawn transparent. No frame at rest, a thin
// raised frame under the pointer, a thin sunken one while held over it, when the glyph also
// moves one pixel right and down; it clicks when released over it.
class SpeedButtonKind : public TControl {
  public:
    SpeedButtonKind(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::SpeedButton) {}
    bool Flat = true;
    Property<Bitmap> Glyph{*this};  // as decoded; the transparency is applied when drawn
    std::function<void()> OnClick;
    void Click();  // runs OnClick as an event: an error that escapes it is shown

    TButtonState State() const;
    // Where the glyph's (or the caption ink's) top-left corner stands now: centred, an odd
    // pixel going right and down, one more pixel right and down while held.
    TPoint ContentOffset() const;
    void Paint(Painter& painter) const override;
    // Framed under the pointer, held by the left button, clicked when it is released over it.
    bool Handle(const TEvent& event) override;

  private:
    void set_pointer(bool hovered, bool held, bool inside);

    bool hovered_ = false;
    bool held_ = false;
    bool inside_ = false;  // while held: the pointer is over the button
};
using TSpeedButton = Leaving<SpeedButtonKind>;

// A picture at its natural size, offset by (control size - picture size) / 2 and clipped.
class ImageKind : public TControl {
  public:
    ImageKind(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::Image) {}
    Property<Bitmap> Picture{*this};
    TPoint PictureOffset() const;
    void Paint(Painter& painter) const override;
};
using TImage = Leaving<ImageKind>;

// An etched line of two pixel rows: button shadow over button highlight.
class BevelKind : public TControl {
  public:
    BevelKind(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::Bevel) {}
    TBevelShape Shape = TBevelShape::bsBottomLine;
    int LineRow() const;  // the first of the two rows
    void Paint(Painter& painter) const override;
};
using TBevel = Leaving<BevelKind>;

// Text with its own font, colour and alignment, on the form's background; sized to its text
// it keeps a border's room of two pixels on each side.
class StaticTextKind : public TControl {
  public:
    StaticTextKind(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::StaticText) {}
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool AutoSize = true;
    // Where the line's start stands across: left; right; or centred, with the middle of its
    // ink on the middle of the box (rounded toward the left).
    int TextLeft() const;
    void Paint(Painter& painter) const override;
    void Fit() override;
};
using TStaticText = Leaving<StaticTextKind>;

// What an edit box without a MaxLength takes: as many characters as a single-line edit box of
// the system can hold.
inline constexpr int kEditNoLimit = 0x7FFFFFFE;

// A single-line edit box; MaxLength 0 means no limit.
class EditKind : public TControl {
  public:
    EditKind(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::Edit) {}
    NativeKind Native() const override { return NativeKind::Edit; }
    int MaxLength = 0;
    // Its whole text is selected when it takes the focus as its form is activated, so that a
    // name typed at once replaces the one it offers.
    bool AutoSelect = true;
    // The most characters the box takes: MaxLength, or kEditNoLimit for 0.
    int EffectiveMaxLength() const { return MaxLength > 0 ? MaxLength : kEditNoLimit; }
    // Its text changed, typed or set.
    std::function<void()> OnChange;
    // What the box holds now, as typed (UTF-8).
    std::string Text() const;
    void SetText(const std::string& text);
};
using TEdit = Leaving<EditKind>;

// A push button; neither default (Enter) nor cancel (Escape) unless set.
class ButtonKind : public TControl {
  public:
    ButtonKind(TForm& owner, std::string name)
        : TControl(owner, std::move(name), ControlKind::Button) {}
    NativeKind Native() const override { return NativeKind::Button; }
    bool Default = false;
    bool Cancel = false;
    std::function<void()> OnClick;
    void Click();
};
using TButton = Leaving<ButtonKind>;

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

// The system's dialog that chooses a folder.
class TFolderDialog {
  public:
    explicit TFolderDialog(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    std::string Title;      // empty: the system's own
    std::string Directory;  // where the dialog opens, and the folder last chosen
    // Shows the dialog modally; true when a folder was chosen (Directory then holds its path).
    bool Execute();

  private:
    std::string name_;
};

}  // namespace duduziv
