// A caption's mnemonic: the character after its "&", underlined where it is drawn, that Alt
// with its key chooses, on a Latin keyboard layout as on the Russian one.
#pragma once

#include <cstddef>
#include <string>

namespace duduziv {

// The caption as it is drawn (its "&" marks gone, "&&" drawn as one "&") and where the marked
// character stands in that text: its first byte and its length (0 for none).
struct Mnemonic {
    std::string text;
    std::size_t at = 0;
    std::size_t length = 0;
    bool operator==(const Mnemonic&) const = default;
};
Mnemonic mnemonic_of(const std::string& caption);

// Whether the character typed with Alt (UTF-8) chooses the mnemonic character: the same
// letter in either case, or the one its key types on the other of the two layouts (Alt+G and
// Alt+П both choose "П").
bool mnemonic_matches(const std::string& mnemonic, const std::string& typed);

}  // namespace duduziv
