// The command line's stop while the game runs: the check asked, its sentence and its JSON.
#include "app/cli/game_stop.h"

#include "app/cli/json.h"
#include "app/cli/printable.h"

namespace duduziv::cli {

std::optional<GameCheck> game_stop(const std::string& folder, bool even_if_running) {
    if (even_if_running) return std::nullopt;
    GameCheck check = check_game_running(folder);
    if (check.state == GameState::Not_Running) return std::nullopt;
    return check;
}

std::optional<GameCheck> game_stop_for_file(const std::string& file, bool even_if_running) {
    if (even_if_running) return std::nullopt;
    GameCheck check = check_game_running_for(file);
    if (check.state == GameState::Not_Running) return std::nullopt;
    return check;
}

const char* game_stop_outcome(const GameCheck& check) {
    return check.state == GameState::Running ? "game_running" : "game_unknown";
}

std::string game_stop_sentence(const GameCheck& check, const texts::Words& words) {
    if (check.state == GameState::Running)
        return texts::fill(
            words.tr("the game is running ({program}, process {pid}): a game that runs keeps the "
                     "old name and writes it into its next save; close it, then try again, or "
                     "pass --even-if-running to go on anyway; nothing written"),
            {{"program", printable(check.program)}, {"pid", check.pid}});
    return words.tr(
        "cannot tell whether the game is running: the system's list of processes cannot be "
        "read; close the game, then pass --even-if-running to go on; nothing written");
}

void print_game_stop(const std::string& path, const GameCheck& check, bool json, CliIo& io) {
    if (json) {
        JsonObject line;
        line.file(path).string("outcome", game_stop_outcome(check));
        if (check.state == GameState::Running) {
            line.path("program", check.program).integer("pid", check.pid);
        } else {
            line.null("program").null("pid");
        }
        line.path("game_folder", check.game_folder)
            .string("message", game_stop_sentence(check, texts::Words(texts::Language::English)));
        print_line(io, true, line.text());
        return;
    }
    print_line(io, false,
               "duduziv-cli: " + printable(path) + ": " + game_stop_sentence(check, io.words));
}

}  // namespace duduziv::cli
