// A control's property: a value that tells the control when it is set, so that a change made
// after the window is shown reaches the window.
#pragma once

#include <utility>

namespace duduziv {

class TControl;

// Defined with the controls: re-fits and redraws the control.
void property_changed(TControl& owner);

template <typename T>
class Property {
  public:
    explicit Property(TControl& owner, T value = T{}) : owner_(owner), value_(std::move(value)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property& other) { return *this = other.value_; }
    Property& operator=(T value) {
        value_ = std::move(value);
        property_changed(owner_);
        return *this;
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }
    friend bool operator==(const Property& a, const T& b) { return a.value_ == b; }

  private:
    TControl& owner_;
    T value_;
};

}  // namespace duduziv
