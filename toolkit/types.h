// The toolkit's plain value types: colours, geometry, fonts, borders, placement, pictures,
// button codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace duduziv {

// 0x00BBGGRR for fixed colours; system colours carry the top bit and their index.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor kSystemColor = 0x80000000;
inline constexpr TColor clBtnFace = kSystemColor | 15;
inline constexpr TColor clBtnShadow = kSystemColor | 16;
inline constexpr TColor clBtnHighlight = kSystemColor | 20;
inline constexpr TColor clWindowText = kSystemColor | 8;
inline constexpr TColor clInfoBk = kSystemColor | 24;
inline constexpr TColor clScrollBar = kSystemColor | 0;
inline constexpr TColor clWindow = kSystemColor | 5;
inline constexpr TColor clHighlight = kSystemColor | 13;  // the selection's ground
inline constexpr TColor clHighlightText = kSystemColor | 14;

// The system colours the toolkit draws with, by their index. A backend switches over them
// with no default, so that a colour added here that it does not give fails to build.
enum class TSystemColor {
    ScrollBar = 0,
    Window = 5,
    WindowText = 8,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    BtnHighlight = 20,
    InfoBk = 24,
};
// The system colour a colour names; nothing for a fixed colour or an index not listed.
inline std::optional<TSystemColor> system_color_of(TColor c) {
    if (!(c & 0x80000000u)) return std::nullopt;
    switch (c & 0xFF) {
        case 0:
        case 5:
        case 8:
        case 13:
        case 14:
        case 15:
        case 16:
        case 20:
        case 24:
            return TSystemColor(c & 0xFF);
        default:
            return std::nullopt;
    }
}

inline constexpr bool is_system_color(TColor c) {
    return (c & kSystemColor) != 0;
}
inline constexpr int red_of(TColor c) {
    return c & 0xFF;
}
inline constexpr int green_of(TColor c) {
    return (c >> 8) & 0xFF;
}
inline constexpr int blue_of(TColor c) {
    return (c >> 16) & 0xFF;
}

// Points, sizes and rectangles in pixels.
struct TPoint {
    int x = 0, y = 0;
    bool operator==(const TPoint&) const = default;
};
struct TSize {
    int width = 0, height = 0;
    bool operator==(const TSize&) const = default;
};
struct TRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TRect&) const = default;
};

// Fonts are given by the height of their characters in pixels, as the layouts store them.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
    TColor Color = clWindowText;
    bool operator==(const TFont&) const = default;
};

enum class TBorderStyle { bsSingle, bsSizeable };
struct TBorderIcons {
    bool biSystemMenu = false;
    bool biMinimize = false;
    bool biMaximize = false;
    bool operator==(const TBorderIcons&) const = default;
};
// The buttons on a window's frame and whether the frame sizes it, as a form's border style and
// border icons give them.
struct TFrameButtons {
    bool close = false;  // with the system menu
    bool minimize = false;
    bool maximize = false;
    bool sizeable = false;
    bool operator==(const TFrameButtons&) const = default;
};
enum class TPosition { poDesigned, poDesktopCenter, poMainFormCenter };
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };
enum class TBevelShape { bsBottomLine, bsTopLine };

// Decoded pixels, rows top to bottom, 4 bytes a pixel: red, green, blue, alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width == 0 || height == 0; }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(std::size_t(y) * width + x) * 4];
    }
};

// Message box flags and answers, with the values the Windows calls use. Where <windows.h> came
// first its macros of the same names and values stand in for them.
#ifndef MB_OK
inline constexpr unsigned MB_OK = 0x0;
#endif
#ifndef MB_YESNO
inline constexpr unsigned MB_YESNO = 0x4;
#endif
#ifndef MB_ICONSTOP
inline constexpr unsigned MB_ICONSTOP = 0x10;
#endif
#ifndef IDOK
inline constexpr int IDOK = 1;
#endif
#ifndef IDCANCEL
inline constexpr int IDCANCEL = 2;
#endif
#ifndef IDYES
inline constexpr int IDYES = 6;
#endif
#ifndef IDNO
inline constexpr int IDNO = 7;
#endif
inline constexpr unsigned kButtonsMask = 0xF;
inline constexpr unsigned kIconMask = 0xF0;

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrCancel = 2;

// A text given to a control ends at its first zero byte.
inline std::string up_to_zero(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace duduziv
