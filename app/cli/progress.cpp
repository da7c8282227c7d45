// Drawing and blanking the progress line with carriage returns.
#include "app/cli/progress.h"

namespace duduziv::cli {

namespace {

// Columns left for the item's name, so that the line stays within a common terminal width.
constexpr std::size_t kLineWidth = 79;

std::size_t columns(const std::string& utf8) {
    std::size_t count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The leading bytes of `utf8` that hold at most `limit` characters.
std::string first_columns(const std::string& utf8, std::size_t limit) {
    std::size_t end = 0, count = 0;
    while (end < utf8.size()) {
        std::size_t next = end + 1;
        while (next < utf8.size() && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
            ++next;
        if (++count > limit) break;
        end = next;
    }
    return utf8.substr(0, end);
}

}  // namespace

void Progress::show(std::size_t done, const std::string& what) {
    if (!on_) return;
    std::string line = std::to_string(done) + "/" + std::to_string(total_) + " ";
    line += first_columns(what, line.size() < kLineWidth ? kLineWidth - line.size() : 0);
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
