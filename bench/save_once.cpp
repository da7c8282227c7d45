// Loads one saved game and saves a new name, answering yes: save_once FILE NAME [--grow]
// (for the time and the peak memory of a save or a grow).
#include <cstdio>
#include <cstring>

#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"

int main(int argc, char** argv) {
    const bool grow = argc == 4 && std::strcmp(argv[3], "--grow") == 0;
    if (argc != 3 && !grow) {
        std::fprintf(stderr, "usage: save_once FILE NAME [--grow]\n");
        return 2;
    }
    try {
        duduziv::RenamingState state;
        if (duduziv::Locate_Name(argv[1], state).outcome != duduziv::LoadOutcome::Name_Found) {
            std::fprintf(stderr, "save_once: no name in %s\n", argv[1]);
            return 1;
        }
        state.New_Name.assign(argv[2]);
        const duduziv::WriteResult result = duduziv::Write_New_Name(
            state, [](const duduziv::SaveQuestion&) { return true; },
            duduziv::WriteOptions{.grow = grow});
        if (result.outcome != duduziv::WriteOutcome::Saved) {
            std::fprintf(stderr, "save_once: not saved (refusal %d)\n",
                         result.refusal ? static_cast<int>(result.refusal->kind) : -1);
            return 1;
        }
        std::printf("saved%s%s\n", result.rewritten ? ", rewritten; backup " : "",
                    result.backup.c_str());
    } catch (const duduziv::IoError& error) {
        std::fprintf(stderr, "save_once: %s\n", error.display_text().c_str());
        return 1;
    }
    return 0;
}
