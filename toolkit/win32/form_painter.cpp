// Painting a form's client area into a 32-bit DIB section, then onto the window in one go, and
// the measuring of text with the same fonts.
#include "toolkit/win32/form_painter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/utf16.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/pixel_painter.h"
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

PixelRows rows_of(BackBuffer& buffer) {
    return {buffer.row(0), buffer.width(), buffer.height(), std::size_t(buffer.width())};
}

RECT rect_of(const TRect& r) {
    return RECT{r.left, r.top, r.left + r.width, r.top + r.height};
}

// The toolkit's painter on the buffer, in the form's client coordinates: fills and pictures
// into its pixels (GDI's pending text finished first), texts through GDI.
class BufferPainter final : public PixelPainter {
  public:
    BufferPainter(BackBuffer& buffer, Win32Backend& backend)
        : PixelPainter(rows_of(buffer), [](TColor c) { return pixel_of(color_ref(c)); }),
          buffer_(buffer),
          backend_(backend) {}

    void fill(const TRect& rect, TColor color) override {
        GdiFlush();
        PixelPainter::fill(rect, color);
    }

    void bitmap(int x, int y, const Bitmap& picture, const TRect& clip) override {
        GdiFlush();
        PixelPainter::bitmap(x, y, picture, clip);
    }

    // The glyphs stand where the measuring put them: left to itself the system spaces them
    // otherwise than it measures them (wider for MS Sans Serif, narrower for Tahoma), and a
    // fitted text lost its last letters.
    void text(int x, int y, const std::string& utf8, const TFont& font,
              const TRect& clip) override {
        const std::wstring text = utf8_to_wide(utf8);
        if (text.empty()) return;
        HDC dc = buffer_.dc();
        HGDIOBJ old = SelectObject(dc, backend_.font(font));
        const TextLayout layout = text_layout(dc, text);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, color_ref(font.Color));
        const RECT r = rect_of(clip);
        ExtTextOutW(dc, x, y, ETO_CLIPPED, &r, text.c_str(), UINT(text.size()),
                    layout.advances.data());
        SelectObject(dc, old);
    }

  private:
    BackBuffer& buffer_;
    Win32Backend& backend_;
};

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
    const PixelRows rows = rows_of(scratch);
    for (int y = 0; y < rows.height; ++y) std::fill(rows.row(y), rows.row(y) + rows.width, 0u);
    HGDIOBJ old = SelectObject(scratch.dc(), GetCurrentObject(dc, OBJ_FONT));
    SetBkMode(scratch.dc(), TRANSPARENT);
    SetTextColor(scratch.dc(), RGB(255, 255, 255));
    ExtTextOutW(scratch.dc(), margin, 0, 0, nullptr, text.c_str(), UINT(text.size()),
                layout.advances.data());
    SelectObject(scratch.dc(), old);
    GdiFlush();
    TextMetrics ink;
    scan_ink(rows, margin, ink);
    layout.ink_left = ink.ink_left;
    layout.ink_right = ink.ink_right;
    return layout;
}

TextMetrics text_size(HFONT font, const std::string& utf8) {
    const std::wstring text = utf8_to_wide(utf8);
    TextMetrics size;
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

void paint_form(HDC dc, const TForm& form, Win32Backend& backend, int width, int height) {
    if (width <= 0 || height <= 0) return;
    BackBuffer buffer(dc, width, height);
    if (!buffer.ok()) return;
    BufferPainter painter(buffer, backend);
    painter.fill({0, 0, width, height}, form.Color);
    form.PaintClient(painter);
    GdiFlush();
    BitBlt(dc, 0, 0, width, height, buffer.dc(), 0, 0, SRCCOPY);
}

}  // namespace duduziv
