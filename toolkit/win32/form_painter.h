// Painting a form's client area: background, pictures, bevels, labels, static texts and flat
// speed buttons, in the order of the controls' declaration, through one off-screen buffer.
#pragma once

#include <string>

#include "toolkit/types.h"

#include <windows.h>

namespace duduziv {

class FormWindow;
class Win32Backend;

// Paints the whole client area (width x height) of the window onto dc.
void paint_form(HDC dc, const FormWindow& window, Win32Backend& backend, int width, int height);

// The size of one line of text in the font.
SIZE text_extent(HFONT font, const std::string& utf8);

// The colour as a COLORREF, system colours resolved.
COLORREF color_ref(TColor color);

}  // namespace duduziv
