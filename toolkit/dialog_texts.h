// The texts of the system's dialogs: an open-file filter taken apart, and a message box's
// text as lines with its tabs set.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace duduziv {

// "description|pattern;pattern|description|pattern": one entry a pair; an odd last part is
// left out.
struct FilterEntry {
    std::string description;
    std::vector<std::string> patterns;
    bool operator==(const FilterEntry&) const = default;
};
std::vector<FilterEntry> parse_filter(std::string_view filter);

// The lines of a message: CR, LF, and CR LF or LF CR as a pair, each make one line break.
std::vector<std::string> message_lines(std::string_view text);

// The width of one character (a UTF-8 sequence) in a box's font.
using AdvanceOf = std::function<double(std::string_view character)>;

// A line with each tab turned into the spaces that reach the next tab stop, a stop every
// eight average characters, as the system's message box sets them.
std::string expand_tabs(std::string_view line, int average_width, const AdvanceOf& advance);

// The average character width as the system's fonts state it: the lower-case letters and the
// space weighted by how often they occur in English text. (What a font file stores for it is,
// in newer files such as Wine's Tahoma, the mean of all its glyphs, which is wider.)
int average_char_width(const AdvanceOf& advance);

}  // namespace duduziv
