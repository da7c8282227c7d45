// Windows-1251 to and from UTF-8 through a table of the 256 bytes, filled once by the system's
// converter.
#include "runtime/cp1251.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace duduziv {

// The platform's converter: the character of one Windows-1251 byte, or 0 when it has none.
char32_t native_cp1251_char(unsigned char byte);

namespace {

constexpr unsigned char kUnassigned = 0x98;

struct Tables {
    std::array<char32_t, 256> to_unicode{};
    std::unordered_map<char32_t, char> from_unicode;

    Tables() {
        for (int b = 0; b < 256; ++b) {
            auto byte = static_cast<unsigned char>(b);
            char32_t c = byte < 0x80 ? char32_t(byte) : native_cp1251_char(byte);
            // The one unassigned byte keeps its own number, so that a name holding it
            // shows and writes back unchanged.
            if (c == 0 || byte == kUnassigned) c = byte;
            to_unicode[byte] = c;
            from_unicode.emplace(c, static_cast<char>(byte));
        }
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of a UTF-8 text; false for a malformed sequence, which is eaten whole.
bool next_utf8(std::string_view text, std::size_t& at, char32_t& c) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    auto malformed = [&] {
        ++at;
        while (at < text.size() && (byte(at) & 0xC0) == 0x80) ++at;
        return false;
    };
    unsigned char lead = byte(at);
    if (lead < 0x80) {
        c = lead;
        ++at;
        return true;
    }
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    if (extra == 0 || at + extra >= text.size()) return malformed();
    char32_t value = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return malformed();
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    at += extra + 1;
    if (value < kMin[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    c = value;
    return true;
}

template <typename OnMissing>
bool encode(std::string_view utf8, std::string& out, OnMissing on_missing) {
    const auto& from = tables().from_unicode;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        bool ok = next_utf8(utf8, at, c);
        auto found = ok ? from.find(c) : from.end();
        if (found != from.end()) {
            out += found->second;
        } else if (!on_missing(out)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string cp1251_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) append_utf8(out, tables().to_unicode[static_cast<unsigned char>(b)]);
    return out;
}

std::optional<std::string> utf8_to_cp1251(std::string_view utf8) {
    std::string out;
    if (!encode(utf8, out, [](std::string&) { return false; })) return std::nullopt;
    return out;
}

std::string utf8_to_cp1251_lossy(std::string_view utf8) {
    std::string out;
    encode(utf8, out, [](std::string& o) {
        o += '?';
        return true;
    });
    return out;
}

}  // namespace duduziv
