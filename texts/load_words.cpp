// The sentences for the load's outcomes.
#include "texts/load_words.h"

namespace duduziv::texts {

std::string load_sentence(LoadOutcome outcome, const Words& words) {
    switch (outcome) {
        case LoadOutcome::Not_Save_Game:
            return words.tr(
                "not a saved game: the file does not begin with \"TES3\"; choose a save (.ess) "
                "of Kelvaran");
        case LoadOutcome::Name_Not_Found:
            return words.tr(
                "no name found: the file has no \"SCRD\" tag, so it may be damaged; choose "
                "another save");
        case LoadOutcome::No_File:
            return words.tr("no such file: check the path and try again");
        case LoadOutcome::Name_Found:
            break;
    }
    return {};
}

std::string changed_while_read_sentence(const Words& words) {
    return words.tr(
        "the file was changed by another program while it was read (the game saving it, "
        "perhaps), so what was read may be half of one save: wait until it is done and try "
        "again; nothing written");
}

}  // namespace duduziv::texts
