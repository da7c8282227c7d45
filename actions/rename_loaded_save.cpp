// Saving one loaded save with the requests that end the program held off while it is written.
#include "actions/rename_loaded_save.h"

#include "runtime/held_signals.h"

namespace duduziv {

SaveAttempt rename_loaded_save(RenamingState& state, const std::string& new_name,
                               const WriteOptions& options, const AskSave& ask,
                               std::optional<HeldSignals>* held) {
    SaveAttempt attempt;
    state.New_Name.assign(new_name);
    std::optional<HeldSignals> own;
    std::optional<HeldSignals>& hold = held ? *held : own;
    try {
        const AskSave ask_then_hold = [&](const SaveQuestion& question) {
            const bool yes = ask(question);
            if (yes) hold.emplace();
            return yes;
        };
        attempt.result = Write_New_Name(state, ask_then_hold, options);
    } catch (const IoError& error) {
        attempt.error = error;
    }
    return attempt;
}

}  // namespace duduziv
