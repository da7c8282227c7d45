// A text broken into the lines that fit a width: at spaces, after a path's separators, and
// between the characters of a word that is wider than a line by itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/types.h"

namespace duduziv {

class TForm;

// How far a line reaches across: its advance, or its ink where that goes further.
using LineReach = std::function<int(const std::string& line)>;

// The lines of `text` (each of its own lines broken where it is wider than `width`): a line
// ends after a space (which it drops), after a "\" or "/", or, for a word that fits no line
// alone, after the last of its characters that still fits; every line holds at least one
// character. An empty text is one empty line.
std::vector<std::string> wrap_text(const std::string& text, int width, const LineReach& reach);

// The same, measured in the font as the backend draws it on the form's window, in the form's
// layout pixels.
std::vector<std::string> wrap_text(const std::string& text, int width, const TForm& form,
                                   const TFont& font);

// How far the line reaches in the font, as the backend draws it on the form's window, in the
// form's layout pixels.
int line_reach(const TForm& form, const TFont& font, const std::string& line);

}  // namespace duduziv
