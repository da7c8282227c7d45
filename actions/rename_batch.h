// Many saves renamed at once, one file a step: every file loaded first, then each save of the
// character renamed in turn, with a stop that takes effect between files, never inside one.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/rename_loaded_save.h"
#include "runtime/io_error.h"
#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"

namespace duduziv {

// What a file given to the batch is to it.
enum class BatchKind {
    Match,       // a save of the character (its stored name is the old name, byte for byte)
    Other,       // a save of another name, or no save at all
    Unreadable,  // a save (or what may be one) whose name could not be read
};

// One file of the batch, as far as its turn has come.
struct BatchFile {
    std::string path;  // UTF-8
    BatchKind kind = BatchKind::Other;
    std::optional<LoadOutcome> load;    // the load ran to its end with this outcome
    std::optional<IoError> load_error;  // or failed at a file call
    std::string other_game;             // Not_Save_Game: another game's tag, if it is one
    // Another program wrote the file while it was loaded (the game saving it, say): whatever
    // the load came to, nothing is taken from it, and it counts as unreadable.
    bool changed_while_read = false;
    std::string stored_name;  // the name found (Windows-1251), when one was
    // The name in the player's own record, where the load read one there; it differs from
    // stored_name where a write was cut off between the two places.
    std::optional<std::string> record_name;
    // The old name but for the case of its letters (Latin, Cyrillic and Ё): not taken, since
    // names are matched exactly, but worth telling.
    bool other_case = false;
    std::unique_ptr<RenamingState> state;  // a match, loaded, until its rename is done
    std::optional<SaveAttempt> save;       // a match whose rename was tried
};

// What the batch came to so far.
struct BatchTally {
    std::size_t matched = 0;               // saves of the character
    std::size_t saved = 0;                 // of them, renamed
    std::size_t other = 0;                 // files of other names, and files that are no saves
    std::vector<std::string> unreadable;   // paths
    std::vector<std::string> not_renamed;  // matches whose rename was tried and did not save
    std::map<std::string, std::size_t> other_case;  // stored name -> files, see BatchFile
};

// A folder's part of a batch: how many of the files given lie in it, and of them how many the
// rename saved.
struct FolderTally {
    std::string folder;
    std::size_t files = 0, saved = 0;
};

class RenameBatch {
  public:
    // `old_name` and `new_name` are Windows-1251; the files are taken in the order given.
    RenameBatch(std::vector<std::string> paths, std::string old_name, std::string new_name,
                WriteOptions options);

    // The loads, read only: while loading(), load_next() loads the file next_to_load().
    bool loading() const { return loaded_ < files_.size() && !stopped_; }
    const std::string& next_to_load() const { return files_[loaded_].path; }
    const BatchFile& load_next();

    // The renames, once every file is loaded: while renaming(), rename_next() takes the next
    // file in order; a match is renamed after `ask`, any other passes by untouched.
    bool renaming() const {
        return loaded_ == files_.size() && visited_ < files_.size() && !stopped_;
    }
    const BatchFile& next_to_rename() const { return files_[visited_]; }
    // With `held`, a signal that comes once the save is under way waits until the caller lets
    // `held` go (see rename_loaded_save).
    const BatchFile& rename_next(const AskSave& ask, std::optional<HeldSignals>* held = nullptr);

    // No file is begun after this one, to load or to rename; the one at work, if any, ends
    // first.
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    std::size_t size() const { return files_.size(); }
    std::size_t loaded_count() const { return loaded_; }
    std::size_t renamed_count() const { return renamed_; }  // matches whose rename was tried
    std::size_t visited_count() const { return visited_; }  // files whose turn to rename came
    const std::vector<BatchFile>& files() const { return files_; }
    // The paths of the matches found so far, in order.
    std::vector<std::string> matches() const;
    // The matches that a stop left without a rename.
    std::vector<std::string> untouched() const;
    const BatchTally& tally() const { return tally_; }
    const std::string& old_name() const { return old_name_; }
    const std::string& new_name() const { return new_name_; }

  private:
    std::vector<BatchFile> files_;
    std::string old_name_, new_name_;
    WriteOptions options_;
    std::size_t loaded_ = 0, visited_ = 0, renamed_ = 0;
    bool stopped_ = false;
    BatchTally tally_;
};

// The batch's files by the folder that holds them, in the order the folders are first met.
std::vector<FolderTally> tally_by_folder(const RenameBatch& batch);

}  // namespace duduziv
