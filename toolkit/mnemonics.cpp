// Mnemonics: the caption's marked character, and the keys that choose it on both layouts.
#include "toolkit/mnemonics.h"

#include <algorithm>
#include <cstdint>

namespace duduziv {

namespace {

// The one character of a short UTF-8 text; 0 for anything else.
char32_t code_point(const std::string& utf8) {
    const auto b = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1 && b(0) < 0x80) return b(0);
    if (utf8.size() == 2 && (b(0) & 0xE0) == 0xC0) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    return 0;
}

// Lower case, for the Latin and Cyrillic letters.
char32_t lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= U'А' && c <= U'Я') return c + 32;
    if (c == U'Ё') return U'ё';
    return c;
}

// The keys of the Russian layout by the Latin characters they type on the US layout.
constexpr char kLatin[] = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
constexpr char32_t kRussian[] = U"йцукенгшщзхъфывапролджэячсмитьбюё";

char32_t other_layout(char32_t c) {
    for (std::size_t i = 0; kLatin[i]; ++i) {
        if (c == char32_t(static_cast<unsigned char>(kLatin[i]))) return kRussian[i];
        if (c == kRussian[i]) return char32_t(static_cast<unsigned char>(kLatin[i]));
    }
    return 0;
}

std::size_t character_length(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(n, text.size() - at);
}

}  // namespace

Mnemonic mnemonic_of(const std::string& caption) {
    Mnemonic m;
    for (std::size_t i = 0; i < caption.size();) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            if (caption[i + 1] == '&') {
                m.text += '&';
                i += 2;
                continue;
            }
            const std::size_t n = character_length(caption, i + 1);
            if (m.length == 0) {
                m.at = m.text.size();
                m.length = n;
            }
            m.text += caption.substr(i + 1, n);
            i += 1 + n;
            continue;
        }
        m.text += caption[i++];
    }
    return m;
}

bool mnemonic_matches(const std::string& mnemonic, const std::string& typed) {
    const char32_t want = lower(code_point(mnemonic)), got = lower(code_point(typed));
    if (want == 0 || got == 0) return false;
    return want == got || other_layout(got) == want;
}

}  // namespace duduziv
