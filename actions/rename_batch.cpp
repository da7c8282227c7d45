// Loading, sorting and renaming the files of a batch, one a step.
#include "actions/rename_batch.h"

#include <algorithm>

#include "actions/load_one_save.h"
#include "actions/save_list.h"
#include "runtime/byte_file.h"

namespace duduziv {

namespace {

// A Windows-1251 letter in lower case: Latin, Cyrillic and Ё.
char folded(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) return static_cast<char>(b + 0x20);
    if (b == 0xA8) return static_cast<char>(0xB8);
    return c;
}

bool equal_but_for_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

// Whether the file is too short to begin with the tag of a save: a read that ran past its end
// there says nothing of whether it is a save. Unknown (it cannot be opened) counts as no.
bool shorter_than_tag(const std::string& path) {
    try {
        ByteFile file;
        file.bind(path);
        // Only read: a file that this user may not write is still told apart.
        OpenedFile opened(file, Access::Read_Only);
        const bool short_file = opened->size() < 4;
        opened->close();
        return short_file;
    } catch (const IoError&) {
        return false;
    }
}

// What a load that found no name makes of the file: a save that could not be read (a tag of
// a save, a file that vanished or one that could not be read at all, any of which may have
// been the character's), or no save.
BatchKind kind_of_failure(const BatchFile& file) {
    if (file.load == LoadOutcome::Not_Save_Game) return BatchKind::Other;
    if (file.load_error && shorter_than_tag(file.path)) return BatchKind::Other;
    return BatchKind::Unreadable;
}

}  // namespace

RenameBatch::RenameBatch(std::vector<std::string> paths, std::string old_name, std::string new_name,
                         WriteOptions options)
    : old_name_(std::move(old_name)), new_name_(std::move(new_name)), options_(options) {
    files_.reserve(paths.size());
    for (std::string& path : paths) {
        files_.emplace_back();
        files_.back().path = std::move(path);
    }
}

const BatchFile& RenameBatch::load_next() {
    BatchFile& file = files_[loaded_++];
    file.state = std::make_unique<RenamingState>();
    LoadAttempt attempt = load_one_save(file.path, *file.state, Access::Read_Only);
    file.load = attempt.outcome;
    file.load_error = attempt.error;
    file.other_game = std::move(attempt.other_game);
    if (attempt.changed_while_read) {
        file.changed_while_read = true;
        file.state.reset();
        file.kind = BatchKind::Unreadable;
        tally_.unreadable.push_back(file.path);
        return file;
    }
    const bool found = file.load == LoadOutcome::Name_Found;
    if (found)
        file.stored_name =
            std::string(file.state->Old_Name.view().substr(0, file.state->Name_Length));
    if (found && file.state->Record.Fnam_Name)
        file.record_name = std::string(file.state->Record.Fnam_Name->up_to_zero());
    // A save of the character where either place holds the old name: one whose write was cut
    // off between them holds it in the player's record alone, and is finished here.
    if (found && (file.stored_name == old_name_ || file.record_name == old_name_)) {
        file.kind = BatchKind::Match;
        ++tally_.matched;
        return file;
    }
    file.state.reset();
    file.kind = found ? BatchKind::Other : kind_of_failure(file);
    if (file.kind == BatchKind::Unreadable) {
        tally_.unreadable.push_back(file.path);
    } else {
        ++tally_.other;
        file.other_case = found && equal_but_for_case(file.stored_name, old_name_);
        if (file.other_case) ++tally_.other_case[file.stored_name];
    }
    return file;
}

const BatchFile& RenameBatch::rename_next(const AskSave& ask, std::optional<HeldSignals>* held) {
    BatchFile& file = files_[visited_++];
    if (file.kind != BatchKind::Match) return file;
    ++renamed_;
    file.save = rename_loaded_save(*file.state, new_name_, options_, ask, held);
    if (file.save->saved()) {
        ++tally_.saved;
    } else {
        tally_.not_renamed.push_back(file.path);
    }
    file.state.reset();  // done with: nothing of it is needed any more
    return file;
}

std::vector<std::string> RenameBatch::matches() const {
    std::vector<std::string> paths;
    for (const BatchFile& file : files_)
        if (file.kind == BatchKind::Match) paths.push_back(file.path);
    return paths;
}

std::vector<std::string> RenameBatch::untouched() const {
    std::vector<std::string> paths;
    for (std::size_t i = visited_; i < files_.size(); ++i)
        if (files_[i].kind == BatchKind::Match) paths.push_back(files_[i].path);
    return paths;
}

std::vector<FolderTally> tally_by_folder(const RenameBatch& batch) {
    std::vector<FolderTally> tallies;
    for (const BatchFile& file : batch.files()) {
        const std::string folder = folder_of(file.path);
        auto tally = std::find_if(tallies.begin(), tallies.end(),
                                  [&](const FolderTally& t) { return t.folder == folder; });
        if (tally == tallies.end()) tally = tallies.insert(tallies.end(), {folder, 0, 0});
        ++tally->files;
        if (file.save && file.save->saved()) ++tally->saved;
    }
    return tallies;
}

}  // namespace duduziv
