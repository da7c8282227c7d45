// The rewrite of a save for a longer name: a new file beside it, checked, then put in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "savefile/name_places.h"
#include "savefile/save_time.h"

namespace duduziv {

struct RewriteOutcome {
    std::optional<Refusal> refusal;      // why nothing was written; none when saved
    std::string backup;                  // saved: the path the original lives on at (UTF-8)
    std::vector<std::string> leftovers;  // an earlier run's new files beside the save (an
                                         // IoError of the rewrite carries them too)
    std::uint32_t other_names = 0;       // saved: the save's other names, which keep the old
};

// The size of the chained file once `name` is in it.
std::int64_t rewritten_size(const RecordChain& chain, std::string_view name);

// Rewrites the chained file of `state` with `name` (1 to 31 bytes, no zero byte) in the
// header's name field and the player's FNAM, the player's record grown with it, after the
// question. The places found before it must still be there. Afterwards `state` describes
// the new file (its chain to be walked again by the next save). Throws IoError at the first failing
// call; the original then stays as it was, byte for byte, and no new file is left behind. The
// new file belongs to the original's owner and group; a user who may not give it to them is
// refused before anything is written. When the path names another file than the one read by
// the time the backup is made or the new file takes its place, the grow is refused as changed,
// and that file is left as it is. The new file gets the time `time` asks for, from the
// original's; the backup keeps the original's.
RewriteOutcome rewrite_save(RenamingState& state, const NamePlaces& before, std::string_view name,
                            SaveTime time);

}  // namespace duduziv
