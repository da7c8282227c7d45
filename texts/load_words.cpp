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

}  // namespace duduziv::texts
