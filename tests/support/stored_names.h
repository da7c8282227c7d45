// The name a save holds now, read back as the load finds it, for tests that rename.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "savefile/locate_name.h"

namespace duduziv::test {

// The name in the save's header, checked to be the player's record's too (a failure names the
// file otherwise). For the tests of programs that link the load.
inline std::string stored_name_in(const std::string& path) {
    RenamingState state;
    Locate_Name(path, state, Access::Read_Only);
    const std::string name(state.Old_Name.view().substr(0, state.Name_Length));
    if (!state.Record.Fnam_Name)
        ADD_FAILURE() << path << ": no player's name";
    else
        EXPECT_EQ(std::string(state.Record.Fnam_Name->up_to_zero()), name) << path;
    return name;
}

}  // namespace duduziv::test
