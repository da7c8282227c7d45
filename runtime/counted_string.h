// A text held as a length and up to a fixed capacity of raw bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace duduziv {

template <std::size_t Capacity>
class CountedString {
    static_assert(Capacity <= 255, "the length is one byte");

  public:
    CountedString() = default;
    explicit CountedString(std::string_view bytes) { assign(bytes); }

    static constexpr std::size_t capacity() { return Capacity; }
    std::size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    const char* data() const { return bytes_.data(); }
    std::string_view view() const { return {bytes_.data(), length_}; }
    std::string str() const { return std::string(view()); }

    // Takes the bytes, cut to the capacity.
    void assign(std::string_view bytes) {
        length_ = static_cast<std::uint8_t>(std::min(bytes.size(), Capacity));
        std::copy_n(bytes.data(), length_, bytes_.data());
    }
    void clear() { length_ = 0; }

    // The text up to its first zero byte: what a label or an edit box shows of it.
    std::string_view up_to_zero() const {
        std::string_view all = view();
        return all.substr(0, std::min(all.find('\0'), all.size()));
    }

    // Only the bytes within the length are part of the value.
    friend bool operator==(const CountedString& a, const CountedString& b) {
        return a.view() == b.view();
    }

  private:
    std::uint8_t length_ = 0;
    std::array<char, Capacity> bytes_{};
};

}  // namespace duduziv
