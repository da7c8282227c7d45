// Escaping control characters and stray bytes for the text output.
#include "app/cli/printable.h"

#include "runtime/utf8.h"

namespace duduziv::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        std::size_t length = utf8_sequence(text, at, c);
        if (length == 0) {
            auto byte = static_cast<unsigned char>(text[at]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            ++at;
            continue;
        }
        if (is_control(c)) {
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

}  // namespace duduziv::cli
