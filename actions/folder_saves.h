// The saved games directly in a folder: every entry named *.ess, in any case, but folders;
// and the saves of several folders at once, each file once however many folders show it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace duduziv {

// Whether a file name ends in ".ess", in any case of its letters.
bool has_save_extension(const std::string& name);

// The paths of the entries of `folder` named *.ess that are not folders themselves, in byte
// order of their names. Throws IoError when the folder cannot be read.
std::vector<std::string> saves_in_folder(const std::string& folder);

// One folder of several: its path and, for a copy that Windows keeps of what a game wrote
// into Program Files without the right (VirtualStore), the folder it stands for, where known.
struct SavesFolder {
    std::string path;
    std::string stands_for;
};

// A save of the set: its path, the folder it was found in, and, for a save under Program Files
// whose folder's VirtualStore copy holds a save of the same name, that copy: the two are
// different files, and the copy is the one the game reads and writes.
struct SetSave {
    std::string path;
    std::size_t folder = 0;  // into SaveSet::folders()
    std::string game_uses;
};

// The saves of several folders, each file once: a save shown by a second folder (a link to
// the first, the same folder named twice, a second name of the file) is left to the first,
// told apart by its device and inode, not by its path.
class SaveSet {
  public:
    // Adds the folder and the saves directly in it that the set does not hold yet. Throws
    // IoError when the folder cannot be read; the set is as it was then.
    void add_folder(SavesFolder folder);
    // Adds the folder with the saves given, as add_folder, where they are read already (a
    // listing); returns, for each of them, whether it was new to the set.
    std::vector<bool> add_folder(SavesFolder folder, const std::vector<std::string>& paths);

    const std::vector<SavesFolder>& folders() const { return folders_; }
    const std::vector<SetSave>& saves() const { return saves_; }
    std::vector<std::string> paths() const;
    // The save at `path` as the set holds it, or null.
    const SetSave* find(const std::string& path) const;
    // How many of `paths` each folder holds, in the folders' order: (folder, count), the
    // folders that hold none left out.
    std::vector<std::pair<std::size_t, std::size_t>> counts(
        const std::vector<std::string>& paths) const;

  private:
    void pair_copies();

    std::vector<SavesFolder> folders_;
    std::vector<SetSave> saves_;
    std::map<std::string, std::size_t> by_path_;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> by_id_;
};

}  // namespace duduziv
