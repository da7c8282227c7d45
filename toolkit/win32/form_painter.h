// Painting a form's client area through one off-screen buffer (the controls draw themselves
// through its painter), and measuring text as it is then drawn.
#pragma once

#include <string>
#include <vector>

#include "toolkit/painter.h"
#include "toolkit/types.h"

#include <windows.h>

namespace duduziv {

class TForm;
class Win32Backend;

// Paints the whole client area (width x height) of the form's window onto dc.
void paint_form(HDC dc, const TForm& form, Win32Backend& backend, int width, int height);

// One line of text as it is measured, and drawn: each glyph's advance, the whole advance, and
// the columns its ink spans from the start of the line.
struct TextLayout {
    std::vector<INT> advances;
    int width = 0;
    int ink_left = 0, ink_right = 0;
};
TextLayout text_layout(HDC dc, const std::wstring& text);

// One line of text in the font: its advance, the line's height, and its ink.
TextMetrics text_size(HFONT font, const std::string& utf8);

// The colour as a COLORREF, system colours resolved.
COLORREF color_ref(TColor color);

}  // namespace duduziv
