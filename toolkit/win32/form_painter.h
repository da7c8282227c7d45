// Painting a form's client area: background, pictures, bevels, labels, static texts and flat
// speed buttons, in the order of the controls' declaration, through one off-screen buffer.
#pragma once

#include <string>
#include <vector>

#include "toolkit/types.h"

#include <windows.h>

namespace duduziv {

class FormWindow;
class Win32Backend;

// Paints the whole client area (width x height) of the window onto dc.
void paint_form(HDC dc, const FormWindow& window, Win32Backend& backend, int width, int height);

// One line of text as it is measured, and drawn: each glyph's advance, the whole advance, and
// the columns its ink spans from the start of the line.
struct TextLayout {
    std::vector<INT> advances;
    int width = 0;
    int ink_left = 0, ink_right = 0;
};
TextLayout text_layout(HDC dc, const std::wstring& text);

// The size of one line of text in the font: its advance, the line's height, and its ink.
struct TextSize {
    int width = 0, height = 0;
    int ink_left = 0, ink_right = 0;
};
TextSize text_size(HFONT font, const std::string& utf8);

// The colour as a COLORREF, system colours resolved.
COLORREF color_ref(TColor color);

}  // namespace duduziv
