// Loads one saved game and prints what the load found: load_once FILE (for peak memory).
#include <cstdio>

#include "savefile/locate_name.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_once FILE\n");
        return 2;
    }
    try {
        duduziv::RenamingState state;
        duduziv::LoadResult result = duduziv::Locate_Name(argv[1], state);
        std::printf("outcome %d, name at %d, length %d, copy %s at %d\n",
                    static_cast<int>(result.outcome), state.Name_Offset, state.Name_Length,
                    state.Record.Copy_Found ? "found" : "not found", state.Copy_Offset);
    } catch (const duduziv::IoError& error) {
        std::fprintf(stderr, "load_once: %s\n", error.display_text().c_str());
        return 1;
    }
    return 0;
}
