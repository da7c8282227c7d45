// Emptying the renaming state.
#include "savefile/renaming_state.h"

namespace duduziv {

void forget_loaded_name(RenamingState& state) {
    state.Old_Name.clear();
    state.New_Name.clear();
    state.Name_Offset = 0;
    state.Copy_Offset = 0;
    state.Record = {};
}

}  // namespace duduziv
