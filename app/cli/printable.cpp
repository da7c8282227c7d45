// Escaping control characters, bidirectional controls and stray bytes for the text output.
#include "app/cli/printable.h"

#include "runtime/cp1251.h"
#include "runtime/utf8.h"

namespace duduziv::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

void append_unicode_escape(std::string& out, char32_t c) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

void append_hex_byte(std::string& out, unsigned char byte) {
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

bool is_escaped_character(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||  // C0, DEL, C1
           c == 0x061C ||                           // the Arabic letter mark
           c == 0x200E || c == 0x200F ||            // the left-to-right and right-to-left marks
           (c >= 0x202A && c <= 0x202E) ||          // embeddings, overrides and their end
           (c >= 0x2066 && c <= 0x2069);            // isolates and their end
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        std::size_t length = utf8_sequence(text, at, c);
        if (length == 0) {
            out += "\\x";
            append_hex_byte(out, static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (is_escaped_character(c)) {
            append_unicode_escape(out, c);
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

std::string quoted(std::string_view utf8) {
    std::string escaped;
    for (char c : utf8) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return '"' + printable(escaped) + '"';
}

std::string quoted_name(std::string_view cp1251) {
    return quoted(cp1251_to_utf8(cp1251));
}

}  // namespace duduziv::cli
