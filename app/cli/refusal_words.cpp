// The refusals in the window's words, and those only a grow meets in the command line's.
#include "app/cli/refusal_words.h"

#include "app/cli/chain_words.h"
#include "forms/texts.h"

namespace duduziv::cli {

std::string refusal_message(const Refusal& refusal) {
    if (refusal.kind == RefusalKind::Broken_Chain)
        return "the file's records do not chain (the chain " + describe_break(refusal.chain_break) +
               "), so it cannot be rewritten for a longer name";
    if (refusal.kind == RefusalKind::Owner_Not_Kept)
        return "the save belongs to another user or group, which this user may not give the "
               "rewritten file, so it is not rewritten; grow it as the save's owner or as root";
    if (refusal.kind == RefusalKind::Result_Too_Large)
        return "the rewritten file would be larger than 2147483647 bytes, the most that a save "
               "may hold to be loaded, so it is not rewritten";
    const char* text = texts::refusal_message(refusal.kind);
    return text ? text : "";
}

}  // namespace duduziv::cli
