// Saves of the other games that name their saves *.ess too, told apart by their first bytes.
#pragma once

#include <string>
#include <string_view>

namespace duduziv {

// The other games' saves begin with at most this many bytes of their own.
inline constexpr std::size_t kOtherGameTagBytes = 16;

// The tag that the file's first bytes begin with when they are another game's save
// ("TES4SAVEGAME", ...); empty when they are not.
std::string other_game_tag(std::string_view first_bytes);

// The same for the file at `path`; empty too when it cannot be read.
std::string other_game_tag_of_file(const std::string& path);

}  // namespace duduziv
