// Word wrapping measured by the backend's own font, so that a line drawn is a line that fits.
#include "toolkit/text_wrap.h"

#include <algorithm>

#include "toolkit/scaling.h"

namespace duduziv {

namespace {

std::size_t character_length(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(n, text.size() - at);
}

// The pieces a line may end after: up to and with a space, a "\" or a "/".
std::vector<std::string> pieces_of(const std::string& paragraph) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        const char c = paragraph[i];
        if (c != ' ' && c != '\\' && c != '/') continue;
        // Spaces that follow one another stay with the piece they end.
        if (c == ' ' && i + 1 < paragraph.size() && paragraph[i + 1] == ' ') continue;
        pieces.push_back(paragraph.substr(start, i + 1 - start));
        start = i + 1;
    }
    if (start < paragraph.size()) pieces.push_back(paragraph.substr(start));
    return pieces;
}

std::string without_trailing_spaces(std::string line) {
    while (line.size() > 1 && line.back() == ' ') line.pop_back();
    return line;
}

void wrap_paragraph(const std::string& paragraph, int width, const LineReach& reach,
                    std::vector<std::string>& lines) {
    const auto fits = [&](const std::string& line) {
        return reach(without_trailing_spaces(line)) <= width;
    };
    std::string line;
    for (const std::string& piece : pieces_of(paragraph)) {
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(without_trailing_spaces(line));
            line.clear();
            if (fits(piece)) {
                line = piece;
                continue;
            }
        }
        // A word wider than a line: as many of its characters as fit on each.
        for (std::size_t at = 0; at < piece.size();) {
            const std::size_t n = character_length(piece, at);
            const std::string one = piece.substr(at, n);
            if (!line.empty() && !fits(line + one)) {
                lines.push_back(line);
                line.clear();
            }
            line += one;
            at += n;
        }
    }
    lines.push_back(without_trailing_spaces(line));
}

}  // namespace

std::vector<std::string> wrap_text(const std::string& text, int width, const LineReach& reach) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        wrap_paragraph(text.substr(at, end - at), width, reach, lines);
        at = end + 1;
    }
    return lines;
}

int line_reach(const TForm& form, const TFont& font, const std::string& line) {
    const TextMetrics m = measure_in(form, font, line);
    return std::max(m.width, m.ink_right);
}

std::vector<std::string> wrap_text(const std::string& text, int width, const TForm& form,
                                   const TFont& font) {
    return wrap_text(text, width, [&form, &font](const std::string& line) {
        return line_reach(form, font, line);
    });
}

}  // namespace duduziv
