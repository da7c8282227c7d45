// Where a save writes the name: found before the question, checked again after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "savefile/record_chain.h"
#include "savefile/refusal.h"
#include "savefile/renaming_state.h"

namespace duduziv {

struct NamePlaces {
    bool chained = false;           // the records chain: the header's field and the player's FNAM
    bool nothing_to_write = false;  // in place with an empty stored name
    std::int64_t name_offset = 0;   // the name field
    std::int64_t copy_offset = 0;   // the player's FNAM data, or without a chain the load's copy
    std::size_t copy_length = 0;    // the bytes a save in place writes there: Name_Length, or
                                    // the FNAM's own name's length where that is longer
    RecordChain chain;              // the walk before the question
};

// Why the save must not write, or nothing with `places` set. A file whose size is not the
// load's is refused as changed. `rewrite`: the file is to be rewritten for a longer name.
// `now`: the bytes a save in place writes.
std::optional<Refusal> find_name_places(ByteFile& file, const RenamingState& state, bool rewrite,
                                        std::string_view now, NamePlaces& places);

// After the question: the file still has the size it had, and both places still hold the
// names the load found there, the bytes last written there, or (part of) `now`.
bool places_unchanged(ByteFile& file, const RenamingState& state, const NamePlaces& before,
                      std::string_view now);

}  // namespace duduziv
