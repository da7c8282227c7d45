// Filters and message texts.
#include "toolkit/dialog_texts.h"

#include <algorithm>

namespace duduziv {

namespace {

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The length of the UTF-8 sequence that begins with this byte.
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::vector<FilterEntry> parse_filter(std::string_view filter) {
    std::vector<FilterEntry> entries;
    if (filter.empty()) return entries;
    const std::vector<std::string> parts = split(filter, '|');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry entry{parts[i], {}};
        for (std::string& pattern : split(parts[i + 1], ';'))
            if (!pattern.empty()) entry.patterns.push_back(std::move(pattern));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> message_lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            lines.back() += c;
            continue;
        }
        lines.emplace_back();
        const bool pair =
            i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        if (pair) ++i;
    }
    return lines;
}

int average_char_width(const AdvanceOf& advance) {
    static constexpr int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                         56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    double sum = 166 * advance(" ");
    for (int i = 0; i < 26; ++i) sum += kWeights[i] * advance(std::string(1, char('a' + i)));
    return std::max(1, static_cast<int>(sum / 1000 + 0.5));
}

std::string expand_tabs(std::string_view line, int average_width, const AdvanceOf& advance) {
    const int stop = 8 * std::max(1, average_width);
    const int space = std::max(1, static_cast<int>(advance(" ")));
    std::string result;
    int column = 0;  // in pixels, from the start of the line
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t n =
            std::min(sequence_length(static_cast<unsigned char>(line[i])), line.size() - i);
        const std::string_view character = line.substr(i, n);
        i += n;
        if (character == "\t") {
            const int next = (column / stop + 1) * stop;
            const int spaces = (next - column + space - 1) / space;
            result.append(std::size_t(spaces), ' ');
            column += spaces * space;
        } else {
            result += character;
            column += static_cast<int>(advance(character));
        }
    }
    return result;
}

}  // namespace duduziv
