// Drawing and blanking the progress line with carriage returns.
#include "app/cli/progress.h"

#include <algorithm>

#include "runtime/utf8.h"

namespace duduziv::cli {

namespace {

// Columns left for the item's name, so that the line stays within a common terminal width.
constexpr std::size_t kLineWidth = 79;

// The length of the character at `at` (a byte that starts none counts as one).
std::size_t character_at(const std::string& text, std::size_t at) {
    char32_t c = 0;
    return std::max<std::size_t>(utf8_sequence(text, at, c), 1);
}

std::size_t columns(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += character_at(text, at)) ++count;
    return count;
}

// `text` in at most `limit` characters: when longer, "…" and its last ones, since the end of
// a path is what tells one file from the next.
std::string fitted(const std::string& text, std::size_t limit) {
    std::size_t count = columns(text);
    if (count <= limit) return text;
    if (limit == 0) return {};
    std::size_t start = 0;
    for (; count > limit - 1; --count) start += character_at(text, start);
    std::string out = "\xE2\x80\xA6";  // U+2026
    out.append(text, start);
    return out;
}

}  // namespace

void Progress::show(std::size_t done, const std::string& what) {
    if (!on_) return;
    std::string line = std::to_string(done) + "/" + std::to_string(total_) + " ";
    line += fitted(what, line.size() < kLineWidth ? kLineWidth - line.size() : 0);
    const std::size_t width = columns(line);
    err_ << '\r' << line;
    if (width < shown_) err_ << std::string(shown_ - width, ' ') << '\r' << line;
    err_.flush();
    shown_ = width;
}

void Progress::clear() {
    if (!on_ || shown_ == 0) return;
    err_ << '\r' << std::string(shown_, ' ') << '\r';
    err_.flush();
    shown_ = 0;
}

}  // namespace duduziv::cli
