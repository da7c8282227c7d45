// Painting a form's client area into a 32-bit DIB section, then onto the window in one go.
#include "toolkit/win32/form_painter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "runtime/utf16.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/win32_backend.h"

namespace duduziv {

namespace {

// An off-screen picture of the client area, rows top-down, pixels 0x00RRGGBB.
class BackBuffer {
  public:
    BackBuffer(HDC like, int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        dc_ = CreateCompatibleDC(like);
        bitmap_ = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (dc_ && bitmap_) {
            old_ = SelectObject(dc_, bitmap_);
            bits_ = static_cast<std::uint32_t*>(bits);
        }
    }
    ~BackBuffer() {
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    bool ok() const { return bits_ != nullptr; }
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Direct access to the pixels; GDI's pending drawing is finished first.
    std::uint32_t* row(int y) {
        GdiFlush();
        return bits_ + std::size_t(y) * width_;
    }

  private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

std::uint32_t pixel_of(COLORREF c) {
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

void fill(BackBuffer& buffer, RECT r, COLORREF color) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, buffer.width());
    r.bottom = std::min<LONG>(r.bottom, buffer.height());
    const std::uint32_t p = pixel_of(color);
    for (LONG y = r.top; y < r.bottom; ++y)
        std::fill(buffer.row(y) + r.left, buffer.row(y) + r.right, p);
}

// Draws the picture with its top-left corner at (x, y), blended by its alpha, clipped to
// the rectangle clip and to the buffer.
void draw_bitmap(BackBuffer& buffer, const Bitmap& picture, int x, int y, RECT clip) {
    clip.left = std::max<LONG>(clip.left, 0);
    clip.top = std::max<LONG>(clip.top, 0);
    clip.right = std::min<LONG>(clip.right, buffer.width());
    clip.bottom = std::min<LONG>(clip.bottom, buffer.height());
    const int x0 = std::max<int>(x, clip.left), x1 = std::min<int>(x + picture.width, clip.right);
    const int y0 = std::max<int>(y, clip.top), y1 = std::min<int>(y + picture.height, clip.bottom);
    for (int row = y0; row < y1; ++row) {
        std::uint32_t* out = buffer.row(row);
        for (int col = x0; col < x1; ++col) {
            const std::uint8_t* p = picture.pixel(col - x, row - y);
            const unsigned a = p[3];
            if (a == 0) continue;
            std::uint32_t& d = out[col];
            auto mix = [a](unsigned src, unsigned dst) {
                return (src * a + dst * (255 - a)) / 255;
            };
            d = (mix(p[0], (d >> 16) & 0xFF) << 16) | (mix(p[1], (d >> 8) & 0xFF) << 8) |
                mix(p[2], d & 0xFF);
        }
    }
}

RECT bounds_of(const TControl& c) {
    return RECT{c.Left, c.Top, c.Left + c.Width, c.Top + c.Height};
}

// Draws one line of text with its glyphs where the measuring put them: left of the line at x,
// clipped to r. Left to itself the system spaces the glyphs otherwise than it measures them
// (wider for MS Sans Serif, narrower for Tahoma), and a fitted text lost its last letters.
void draw_text_at(BackBuffer& buffer, Win32Backend& backend, const TControl& c, int x, int y,
                  RECT r) {
    const std::wstring text = utf8_to_wide(c.Caption());
    if (text.empty()) return;
    HGDIOBJ old = SelectObject(buffer.dc(), backend.font(c.Font));
    const TextLayout layout = text_layout(buffer.dc(), text);
    SetBkMode(buffer.dc(), TRANSPARENT);
    SetTextColor(buffer.dc(), color_ref(c.Font.Color));
    ExtTextOutW(buffer.dc(), x, y, ETO_CLIPPED, &r, text.c_str(), UINT(text.size()),
                layout.advances.data());
    SelectObject(buffer.dc(), old);
}

// A text in its box: left, right, or with its ink's middle on the box's middle.
void draw_aligned_text(BackBuffer& buffer, Win32Backend& backend, const TControl& c,
                       TAlignment alignment) {
    const RECT r = bounds_of(c);
    int x = r.left;
    if (alignment != TAlignment::taLeftJustify) {
        const TextSize size = text_size(backend.font(c.Font), c.Caption());
        if (alignment == TAlignment::taCenter)
            x = r.left + (c.Width - (size.ink_right - size.ink_left)) / 2 - size.ink_left;
        else
            x = r.right - size.width;
    }
    draw_text_at(buffer, backend, c, x, r.top, r);
}

void draw_bevel(BackBuffer& buffer, const TBevel& bevel) {
    const int first = bevel.Shape == TBevelShape::bsTopLine ? 0 : bevel.Height - 2;
    RECT shadow{bevel.Left, bevel.Top + first, bevel.Left + bevel.Width, bevel.Top + first + 1};
    RECT light{shadow.left, shadow.top + 1, shadow.right, shadow.bottom + 1};
    fill(buffer, shadow, GetSysColor(COLOR_BTNSHADOW));
    fill(buffer, light, GetSysColor(COLOR_BTNHIGHLIGHT));
}

// A flat button: no frame at rest, a thin raised frame under the pointer, a thin sunken one
// while held, when the glyph or caption also moves one pixel right and down.
void draw_speed_button(BackBuffer& buffer, Win32Backend& backend, const TSpeedButton& button,
                       const Bitmap& glyph, bool hovered, bool held) {
    RECT r = bounds_of(button);
    if (held || hovered || !button.Flat) {
        DrawEdge(buffer.dc(), &r, held ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    const int shift = held ? 1 : 0;
    if (!glyph.empty()) {
        const int x = button.Left + (button.Width - glyph.width) / 2 + shift;
        const int y = button.Top + (button.Height - glyph.height) / 2 + shift;
        RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        draw_bitmap(buffer, glyph, x, y, inside);
    } else if (!button.Caption().empty()) {
        const TextSize size = text_size(backend.font(button.Font), button.Caption());
        const int x =
            r.left + (button.Width - (size.ink_right - size.ink_left)) / 2 - size.ink_left + shift;
        const int y = r.top + (button.Height - size.height) / 2 + shift;
        draw_text_at(buffer, backend, button, x, y, r);
    }
}

}  // namespace

COLORREF color_ref(TColor color) {
    if (is_system_color(color)) return GetSysColor(int(color & 0xFF));
    return RGB(red_of(color), green_of(color), blue_of(color));
}

TextLayout text_layout(HDC dc, const std::wstring& text) {
    TextLayout layout;
    if (text.empty()) return layout;
    std::vector<INT> ends(text.size());
    INT fit = 0;
    SIZE size{0, 0};
    GetTextExtentExPointW(dc, text.c_str(), int(text.size()), 0, &fit, ends.data(), &size);
    layout.advances.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        layout.advances[i] = ends[i] - (i ? ends[i - 1] : 0);
    layout.width = ends.back();
    // The ink, as the line is drawn: the system's glyph metrics do not tell it to the pixel.
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int margin = metrics.tmHeight;  // room for ink left of the start or past the end
    BackBuffer scratch(dc, layout.width + 2 * margin, std::max<int>(metrics.tmHeight, 1));
    if (!scratch.ok()) {
        layout.ink_right = layout.width;
        return layout;
    }
    fill(scratch, RECT{0, 0, scratch.width(), scratch.height()}, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(scratch.dc(), GetCurrentObject(dc, OBJ_FONT));
    SetBkMode(scratch.dc(), TRANSPARENT);
    SetTextColor(scratch.dc(), RGB(255, 255, 255));
    ExtTextOutW(scratch.dc(), margin, 0, 0, nullptr, text.c_str(), UINT(text.size()),
                layout.advances.data());
    SelectObject(scratch.dc(), old);
    int first = INT_MAX, last = INT_MIN;
    for (int y = 0; y < scratch.height(); ++y) {
        const std::uint32_t* row = scratch.row(y);
        for (int x = 0; x < scratch.width(); ++x)
            if (row[x] != 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    }
    if (first <= last) {
        layout.ink_left = first - margin;
        layout.ink_right = last + 1 - margin;
    }
    return layout;
}

TextSize text_size(HFONT font, const std::string& utf8) {
    const std::wstring text = utf8_to_wide(utf8);
    TextSize size;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    size.height = metrics.tmHeight;
    const TextLayout layout = text_layout(dc, text);
    size.width = layout.width;
    size.ink_left = layout.ink_left;
    size.ink_right = layout.ink_right;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

void paint_form(HDC dc, const FormWindow& window, Win32Backend& backend, int width, int height) {
    if (width <= 0 || height <= 0) return;
    BackBuffer buffer(dc, width, height);
    if (!buffer.ok()) return;
    const TForm& form = window.form();
    fill(buffer, RECT{0, 0, width, height}, color_ref(form.Color));

    const auto& controls = form.Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControl& c = *controls[i];
        switch (c.Kind()) {
            case ControlKind::Image: {
                const Bitmap& picture = static_cast<const TImage&>(c).Picture;
                const int x = c.Left + (c.Width - picture.width) / 2;
                const int y = c.Top + (c.Height - picture.height) / 2;
                draw_bitmap(buffer, picture, x, y, bounds_of(c));
                break;
            }
            case ControlKind::Bevel:
                draw_bevel(buffer, static_cast<const TBevel&>(c));
                break;
            case ControlKind::Label: {
                const auto& label = static_cast<const TLabel&>(c);
                if (!label.Transparent) fill(buffer, bounds_of(c), color_ref(c.Color));
                draw_aligned_text(buffer, backend, c, TAlignment::taLeftJustify);
                break;
            }
            case ControlKind::StaticText: {
                draw_aligned_text(buffer, backend, c, static_cast<const TStaticText&>(c).Alignment);
                break;
            }
            case ControlKind::SpeedButton: {
                const auto& button = static_cast<const TSpeedButton&>(c);
                draw_speed_button(buffer, backend, button, window.glyph_of(i),
                                  window.hovered_button() == int(i),
                                  window.held_button() == int(i));
                break;
            }
            case ControlKind::Edit:
            case ControlKind::Button:
                break;  // child windows paint themselves
        }
    }
    GdiFlush();
    BitBlt(dc, 0, 0, width, height, buffer.dc(), 0, 0, SRCCOPY);
}

}  // namespace duduziv
