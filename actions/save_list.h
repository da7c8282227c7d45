// A folder's saves listed with their header's facts and their backups, grouped by character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "actions/folder_saves.h"
#include "runtime/io_error.h"
#include "savefile/header_facts.h"

namespace duduziv {

// A backup that a grow keeps beside its save: NAME.bak, NAME.1.bak, ...
struct BackupFile {
    std::string path;
    std::int64_t modified_ns = 0;
};

struct ListedSave {
    std::string path;
    // The header's facts, or why there are none (Not_Header: no save; Other_Game: another
    // game's save); none at all when the file could not be read (`error`) or is gone. The
    // picture is not kept (a list of hundreds of saves would hold 64 KiB for each): whether
    // there is one is `screenshot`, and read_save_picture gives it.
    HeaderFacts facts;
    bool screenshot = false;
    std::optional<IoError> error;
    bool gone = false;  // only its backups are there
    std::int64_t modified_ns = 0;
    std::vector<BackupFile> backups;  // newest first
    // Listed with other folders (list_folders_saves): the folder it was found in, and the copy
    // the game reads and writes in its place (see SetSave).
    std::size_t folder = 0;
    std::string game_uses;
    // A save whose header gives no facts (cut short, damaged, unreadable) but whose name the
    // load still finds (read_damaged_names): the character it bears, in Windows-1251.
    std::optional<std::string> damaged_name;
};

// Whether `name` is a backup's name, NAME.bak or NAME.N.bak; the save's name when it is.
std::optional<std::string> backup_of(const std::string& name);

// The saves of a folder (every *.ess directly in it, as saves_in_folder gives them) with their
// backups, and a save of its own for each backup whose save is gone. Throws IoError when the
// folder cannot be read.
std::vector<ListedSave> list_folder_saves(const std::string& folder);

// The saves of several folders, each file once (as SaveSet tells them apart), in the folders'
// order; each save's `folder` is its index in `folders`. A folder that cannot be read is
// passed over, with its error.
struct FoldersListing {
    std::vector<ListedSave> saves;
    std::vector<std::pair<std::size_t, IoError>> errors;  // (folder, why)
};
FoldersListing list_folders_saves(const std::vector<SavesFolder>& folders);

// For each save without facts that may still be a save of the game (its header cut short or
// damaged, its file unreadable to the listing), the name the load finds in it, if any, into
// `damaged_name`: it is then counted with its character.
void read_damaged_names(std::vector<ListedSave>& saves);

// The character a save bears: its header's name, or the damaged save's; empty for none.
const std::string& character_of(const ListedSave& save);

// One save named by its path, with the backups beside it. A file that is not there is listed
// as gone when backups of it are, else with its error.
ListedSave list_save(const std::string& path);

// Reads one save's facts and time into `save` (its path set); errors end up in `save.error`.
void read_listed(ListedSave& save);

// A save's picture read again from its header (a list keeps none): its pixels, the top row
// first, four bytes each; empty when it has none or cannot be read now.
std::string read_save_picture(const std::string& path);

// The saves with facts grouped by character (the name field's bytes): the most recently saved
// character first, its saves newest first. Each group holds indexes into `saves`. With
// `damaged_too`, the saves of a damaged name join their character's group after the others.
std::vector<std::vector<std::size_t>> group_by_character(const std::vector<ListedSave>& saves,
                                                         bool damaged_too = false);

// The folder that holds `path`, and the name in it.
std::string folder_of(const std::string& path);
std::string name_in_folder(const std::string& path);

}  // namespace duduziv
