// The refusals in the window's words, and those only a grow meets in the command line's.
#include "app/cli/refusal_words.h"

#include "app/cli/chain_words.h"
#include "forms/texts.h"

namespace duduziv::cli {

std::string refusal_message(const Refusal& refusal) {
    if (refusal.kind == RefusalKind::Broken_Chain)
        return "the file's records do not chain (the chain " + describe_break(refusal.chain_break) +
               "), so it cannot be rewritten for a longer name";
    const char* text = texts::refusal_message(refusal.kind);
    return text ? text : "";
}

}  // namespace duduziv::cli
