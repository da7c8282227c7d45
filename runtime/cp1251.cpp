// Windows-1251 to and from UTF-8 through a table of the 256 bytes, filled once by the system's
// converter.
#include "runtime/cp1251.h"

#include <array>
#include <unordered_map>

#include "runtime/cp1251_native.h"
#include "runtime/utf8.h"

namespace duduziv {

namespace {

constexpr unsigned kWindows1251 = 1251;
constexpr unsigned char kUnassigned = 0x98;

struct Tables {
    std::array<char32_t, 256> to_unicode{};
    std::unordered_map<char32_t, char> from_unicode;

    // Throws CodePageUnavailable when the system cannot convert; the next use tries again.
    Tables() : to_unicode(native_code_page_chars(kWindows1251)) {
        for (int b = 0; b < 256; ++b) {
            auto byte = static_cast<unsigned char>(b);
            char32_t& c = to_unicode[byte];
            if (byte < 0x80) c = byte;
            // The one unassigned byte keeps its own number, so that a name holding it
            // shows and writes back unchanged.
            if (c == 0 || byte == kUnassigned) c = byte;
            from_unicode.emplace(c, static_cast<char>(byte));
        }
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

// Each character of `utf8` in Windows-1251; a malformed sequence (its lead byte and the
// continuation bytes after it) counts as one character without a form.
template <typename OnMissing>
bool encode(std::string_view utf8, std::string& out, OnMissing on_missing) {
    const auto& from = tables().from_unicode;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        std::size_t length = utf8_sequence(utf8, at, c);
        auto found = from.end();
        if (length > 0) {
            found = from.find(c);
            at += length;
        } else {
            ++at;
            while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
        }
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
    const auto& to = tables().to_unicode;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) append_utf8(out, to[static_cast<unsigned char>(b)]);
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
