// The vertical scroll bar: its parts' places, its drawing and its pointer input, as a part
// that the list keeps along its right side and as a control of its own.
#pragma once

#include <functional>

#include "toolkit/controls.h"

namespace duduziv {

// The bar's width, and the shortest its thumb gets.
inline constexpr int kScrollBarWidth = 16;
inline constexpr int kScrollThumbMin = 8;

// An arrow or the track held down goes on scrolling, first after kScrollRepeatFirstMs, then
// every kScrollRepeatMs, while the pointer stays on what it pressed (in the track, until the
// thumb has come to the pointer).
inline constexpr int kScrollRepeatFirstMs = 250;
inline constexpr int kScrollRepeatMs = 50;

// Positions 0..Max, PageSize of them in view at once: the arrows move the position by one, a
// click in the track above or below the thumb by a page, and the thumb is dragged to where
// the pointer takes it. The thumb's length is the track's share of PageSize in
// Max + PageSize (at least kScrollThumbMin); its top stands at (track - thumb) * Position /
// Max below the track's top, rounded down. With Max 0 there is no thumb and the bar takes no
// clicks.
class ScrollBarPart {
  public:
    ScrollBarPart() = default;
    ~ScrollBarPart() { stop_repeating(); }
    ScrollBarPart(const ScrollBarPart&) = delete;
    ScrollBarPart& operator=(const ScrollBarPart&) = delete;

    TRect Bounds;  // in the coordinates of what holds the bar
    int Max = 0;
    int PageSize = 1;
    int Position = 0;
    // The user moved the bar to a new position (already clamped to 0..Max).
    std::function<void(int position)> OnScroll;

    TRect UpArrow() const;
    TRect DownArrow() const;
    TRect Track() const;  // between the arrows
    TRect Thumb() const;  // empty when there is none
    void Paint(Painter& painter) const;
    // Pointer events in the holder's coordinates; true when the bar took the event (a press
    // on it, and every event after it until the button goes up). `changed` tells whether it
    // must be drawn again.
    bool Handle(const TEvent& event, bool& changed);
    bool Held() const { return held_ != Part::None; }

  private:
    enum class Part { None, Up, Down, PageUp, PageDown, Thumb };
    void scroll_to(int position);
    // One step of the arrow or the track held, where the pointer still stands on it.
    void step();
    void repeat_after(int ms);
    void stop_repeating() noexcept;
    Part held_ = Part::None;
    int grab_ = 0;                       // where in the thumb the pointer took it
    int pointer_x_ = 0, pointer_y_ = 0;  // where the pointer is while the bar is held
    int repeat_timer_ = 0;
};

// A vertical scroll bar as a control of its own: OnChange runs each time the user moves it.
class ScrollBarKind : public TControl {
  public:
    ScrollBarKind(TForm& owner, std::string name);
    int Max() const { return bar_.Max; }
    int PageSize() const { return bar_.PageSize; }
    int Position() const { return bar_.Position; }
    // The range and the page, and the position clamped to it.
    void SetRange(int max, int page_size);
    void SetPosition(int position);
    std::function<void()> OnChange;
    const ScrollBarPart& Bar() const { return bar_; }
    void Fit() override;  // the bar takes the control's bounds
    void Paint(Painter& painter) const override;
    bool Handle(const TEvent& event) override;

  private:
    ScrollBarPart bar_;
};
using TScrollBar = Leaving<ScrollBarKind>;

}  // namespace duduziv
