// The load and the look of the command line's show and rename, below the words they get.
#include "actions/load_one_save.h"

#include "savefile/other_game.h"
#include "savefile/write_new_name.h"

namespace duduziv {

LoadAttempt load_one_save(const std::string& path, RenamingState& state, Access access) {
    LoadAttempt attempt;
    try {
        attempt.outcome = Locate_Name(path, state, access).outcome;
    } catch (const IoError& error) {
        attempt.error = error;
        attempt.changed_while_read = state.Record.Changed_While_Read;
        return attempt;
    }
    attempt.changed_while_read = state.Record.Changed_While_Read;
    if (*attempt.outcome == LoadOutcome::Not_Save_Game)
        attempt.other_game = other_game_tag_of_file(path);
    return attempt;
}

LoadedLook look_at_loaded(const RenamingState& state) {
    LoadedLook look;
    // The save itself would write nothing into an empty name.
    look.empty_name = state.Name_Length == 0;
    if (!look.empty_name) look.refusal = save_refusal(state);
    ByteFile file;
    file.bind(state.Save_File.path());
    {
        OpenedFile opened(file, Access::Read_Only);
        look.chain = read_record_chain(*opened);
        opened->close();
    }
    if (!look.empty_name && !look.refusal)
        look.not_writable = writable_error(state.Save_File.path());
    return look;
}

}  // namespace duduziv
