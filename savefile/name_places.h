// Where a save writes the name: found before the question, checked again after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "savefile/record_chain.h"
#include "savefile/renaming_state.h"

namespace duduziv {

struct NamePlaces {
    bool chained = false;           // the records chain: the header's field and the player's FNAM
    bool nothing_to_write = false;  // in place with an empty stored name
    bool size_changed = false;      // the file is no longer as long as at the load
    std::int64_t name_field = 0;
    std::int64_t second_place = 0;  // the player's FNAM data, or without a chain the copy
    RecordChain chain;              // the walk before the question
};

// Why the save must not write (a refusal's text), or nothing with `places` set. `rewrite`:
// the file is to be rewritten for a longer name. `now`: the bytes a save in place writes.
std::optional<std::string> find_name_places(ByteFile& file, const RenamingState& state,
                                            bool rewrite, std::string_view now, NamePlaces& places);

// After the question: the file still has the size it had, and both places still hold the
// loaded name, the bytes last written there, or (part of) `now`.
bool places_unchanged(ByteFile& file, const RenamingState& state, const NamePlaces& before,
                      std::string_view now);

}  // namespace duduziv
