// The rewrite of a save for a longer name: a new file beside it, checked, then put in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "savefile/name_places.h"

namespace duduziv {

struct RewriteOutcome {
    std::optional<Refusal> refusal;  // why nothing was written; none when saved
    std::string backup;              // saved: the path the original lives on at (UTF-8)
};

// Rewrites the chained file of `state` with `name` (1 to 31 bytes, no zero byte) in the
// header's name field and the player's FNAM, the player's record grown with it, after the
// question. The places found before it must still be there. Afterwards `state` describes
// the new file (its chain to be walked again by the next save). Throws IoError at the first failing
// call; the original then stays as it was, byte for byte, and no new file is left behind.
RewriteOutcome rewrite_save(RenamingState& state, const NamePlaces& before, std::string_view name);

}  // namespace duduziv
