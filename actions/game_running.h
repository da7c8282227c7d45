// Whether the game whose saves lie in a folder is running, asked before anything is written
// there: a process of this user that runs a program from the game's folder or below it, or
// holds a file there open.
#pragma once

#include <cstdint>
#include <string>

#include "actions/save_folders.h"

namespace duduziv {

enum class GameState {
    Not_Running,
    Running,
    Could_Not_Look,  // the system's list of processes cannot be read (or not all of it)
};

struct GameCheck {
    GameState state = GameState::Not_Running;
    std::string game_folder;  // the folder looked at; empty when the saves lie in no game's
    std::string program;      // Running: the program's file (UTF-8), as the system names it
    std::uint32_t pid = 0;    // Running: its process
};

// The folder the game is installed in, for a folder of its saves: the folder that holds it
// when it is named Saves (in any case), and for a copy that Windows keeps in VirtualStore the
// Program Files folder it stands for. Empty when the saves lie in no Saves folder, or its
// folder would be a drive's or the file system's root. `saves_folder` is a full path.
std::string game_folder_of(const std::string& saves_folder, const SearchPlaces& places);

// Whether the game of the saves in `saves_folder` runs, through the runtime's list of
// processes (a test may put its own in). Duduziv's own programs, wherever they lie, are not
// the game.
GameCheck check_game_running(const std::string& saves_folder,
                             const SearchPlaces& places = search_places());

// The same for the folder that holds the save at `save_path`.
GameCheck check_game_running_for(const std::string& save_path,
                                 const SearchPlaces& places = search_places());

}  // namespace duduziv
