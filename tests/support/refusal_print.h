// How a failing expectation shows a refusal: its kind's number and, for a broken chain, where;
// and a refusal's kind, or none, to compare.
#pragma once

#include <optional>
#include <ostream>

#include "savefile/refusal.h"

namespace duduziv {

inline void PrintTo(RefusalKind kind, std::ostream* out) {
    *out << "refusal kind " << static_cast<int>(kind);
}

inline void PrintTo(const Refusal& refusal, std::ostream* out) {
    PrintTo(refusal.kind, out);
    if (refusal.kind == RefusalKind::Broken_Chain)
        *out << " (break kind " << static_cast<int>(refusal.chain_break.kind) << " at "
             << refusal.chain_break.offset << ")";
}

inline std::optional<RefusalKind> kind_of(const std::optional<Refusal>& refusal) {
    return refusal ? std::optional<RefusalKind>(refusal->kind) : std::nullopt;
}

}  // namespace duduziv
