// The save operation, with its checks that the places it writes still hold the loaded name.
#include "savefile/write_new_name.h"

#include <algorithm>
#include <array>

#include "savefile/bytes_at.h"
#include "savefile/name_places.h"
#include "savefile/rewrite_save.h"
#include "savefile/save_lock.h"

namespace duduziv {

namespace {

WriteResult refused(Refusal why) {
    WriteResult result;
    result.outcome = WriteOutcome::Refused;
    result.refusal = std::move(why);
    return result;
}

// The name that a rewrite would store: up to its first zero byte, at most 31 bytes.
std::string_view longer_name(const RenamingState& state) {
    std::string_view name = state.New_Name.up_to_zero();
    return name.substr(0, std::min<std::size_t>(name.size(), kNameBytesRead));
}

bool wants_rewrite(const RenamingState& state, const WriteOptions& options) {
    return options.grow && longer_name(state).size() > state.Name_Length;
}

// New_Name cut to Name_Length and padded with zero bytes up to it.
std::string in_place_bytes(const RenamingState& state) {
    std::string bytes(state.Name_Length, '\0');
    std::copy_n(state.New_Name.data(), std::min(state.New_Name.length(), bytes.size()),
                bytes.begin());
    return bytes;
}

// The 32-byte name field of a rewrite: the longer name, zero bytes after it.
std::string rewritten_field(const RenamingState& state) {
    std::string field(longer_name(state));
    field.resize(kNameFieldSize, '\0');
    return field;
}

// Whether "SCRD" would stand in the name field once `written` is there, alone or with the
// three bytes before the field: the next load would take the tag from there and read other
// bytes as the name. (The tag itself cannot be part of such a match: "SCRD" does not overlap
// itself.)
bool makes_tag_early(ByteFile& file, const RenamingState& state, std::string_view written) {
    const std::int64_t from = std::max<std::int64_t>(0, state.Name_Offset - 3);
    std::string bytes =
        read_at(file, from, static_cast<std::size_t>(state.Name_Offset + kNameFieldSize - from));
    bytes.replace(static_cast<std::size_t>(state.Name_Offset - from), written.size(), written);
    return bytes.find("SCRD") != std::string::npos;
}

// The checks before the question, with the file open only while they read it.
std::optional<Refusal> refusal(const RenamingState& state, bool rewrite, NamePlaces& places) {
    if (!state.Record.Loaded || state.Name_Offset < 0)
        return Refusal{RefusalKind::Not_Loaded_From_This_File};
    // Only read here: a file this user may not write is refused by the write itself.
    ByteFile save;
    save.bind(state.Save_File.path());
    OpenedFile file(save, Access::Read_Only);
    auto why = find_name_places(*file, state, rewrite, in_place_bytes(state), places);
    // A file that the load would then refuse to read is not made.
    if (!why && rewrite && rewritten_size(places.chain, longer_name(state)) > kLargestSave)
        why = Refusal{RefusalKind::Result_Too_Large};
    if (!why &&
        makes_tag_early(*file, state, rewrite ? rewritten_field(state) : in_place_bytes(state)))
        why = Refusal{RefusalKind::Name_Makes_Tag};
    file->close();
    return why;
}

// The checks before the question, for the rewrite that `options` and the names call for: a
// grow, where allowed, also puts a name that fits the name field into a player's FNAM that
// holds a shorter name of its own. Says in `rewrite` which it is.
std::optional<Refusal> plan(const RenamingState& state, const WriteOptions& options, bool& rewrite,
                            NamePlaces& places) {
    rewrite = wants_rewrite(state, options);
    std::optional<Refusal> why = refusal(state, rewrite, places);
    if (why && why->kind == RefusalKind::Player_Record_Other_Name && options.grow && !rewrite &&
        !refusal(state, true, places)) {
        rewrite = true;
        return std::nullopt;
    }
    return why;
}

WriteResult write_in_place(RenamingState& state, const NamePlaces& before, SaveTime time) {
    WriteResult result;
    const std::string bytes = in_place_bytes(state);
    // At the copy, the FNAM's own longer name is overwritten with zero bytes too.
    std::string copy_bytes = bytes;
    copy_bytes.resize(std::max(before.copy_length, bytes.size()), '\0');
    OpenedFile file(state.Save_File);
    if (std::optional<Refusal> why = lock_save(*file, state.Save_File.path())) {
        file->close();
        return refused(std::move(*why));
    }
    // Another program that opens the save meanwhile (the game saving) waits until this is done,
    // where the system gives a lease.
    SaveLease lease(*file);
    if (!before.nothing_to_write && !places_unchanged(*file, state, before, bytes)) {
        file->close();
        return refused(Refusal{RefusalKind::Changed_Since_Load});
    }
    const std::int64_t old_time = bytes.empty() ? 0 : file->facts().modified_ns;
    // Each place remembers what went out to it only once the write there went through, so
    // that a save that failed half-way can be tried again.
    auto put = [&](std::int64_t at, const std::string& what, RenamingState::WrittenPlace& place) {
        if (bytes.empty()) return;
        file->seek(at);
        file->write_exact(what.data(), what.size());
        place.Written = true;
        place.At = at;
        place.Last_Written.assign(what);
    };
    put(before.name_offset, bytes, state.Record.Name_Field);
    put(before.copy_offset, copy_bytes, state.Record.Copy);
    // On the disk before the save is reported, with its time (which goes with the next
    // commit of the file system's metadata: only the data is waited for).
    if (!bytes.empty()) {
        give_time(*file, time, old_time);
        file->flush_data();
    }
    // And still the file loaded: the path names it, it has the size it had, and both places
    // hold what went out there (another program may have cut it short, or written its own
    // save into it, meanwhile).
    if (!bytes.empty() && (!path_names(state.Save_File.path(), file->facts()) ||
                           file->size() != state.Record.File_Size ||
                           read_at(*file, before.name_offset, bytes.size()) != bytes ||
                           read_at(*file, before.copy_offset, copy_bytes.size()) != copy_bytes)) {
        file->close();
        return refused(Refusal{RefusalKind::Changed_Since_Load});
    }
    file->close();

    result.outcome = WriteOutcome::Saved;
    return result;
}

}  // namespace

std::optional<Refusal> save_refusal(const RenamingState& state, const WriteOptions& options) {
    NamePlaces places;
    bool rewrite = false;
    return plan(state, options, rewrite, places);
}

WriteResult Write_New_Name(RenamingState& state, const AskSave& ask, const WriteOptions& options) {
    WriteResult result;
    if (state.New_Name.empty()) {
        result.outcome = WriteOutcome::Nothing_Pending;
        return result;
    }
    bool rewrite = wants_rewrite(state, options);
    if (!state.Record.Loaded || state.Name_Offset < 0)
        return refused(Refusal{RefusalKind::Not_Loaded_From_This_File});
    // A file that cannot be read now is told after the question, when the save opens it to
    // write, as it always was; its places are then found after the question.
    NamePlaces places;
    std::optional<Refusal> why;
    bool checked = false;
    try {
        why = plan(state, options, rewrite, places);
        checked = true;
    } catch (const IoError&) {
    }
    // A file changed since the load is refused after the question, as a change found then is.
    if (why && why->kind != RefusalKind::Changed_Since_Load) return refused(std::move(*why));
    if (!ask(SaveQuestion{.rewrite = rewrite})) {
        result.outcome = WriteOutcome::Declined;
        return result;
    }
    try {
        if (!checked) why = plan(state, options, rewrite, places);
        if (why) return refused(std::move(*why));
        if (!rewrite) return write_in_place(state, places, options.time);

        RewriteOutcome done = rewrite_save(state, places, longer_name(state), options.time);
        result.leftovers = std::move(done.leftovers);
        if (done.refusal) {
            WriteResult why_not = refused(std::move(*done.refusal));
            why_not.leftovers = std::move(result.leftovers);
            return why_not;
        }
        result.outcome = WriteOutcome::Saved;
        result.rewritten = true;
        result.backup = std::move(done.backup);
        result.other_names = done.other_names;
        return result;
    } catch (const IoError& error) {
        // Every read here is of places the load found, or within a size checked just before
        // through the same handle: one that ends early met another program cutting the file
        // short since (the game saving again, which may have written a save of the same size
        // by the time anything looks), not damage.
        if (error.code() == kShortRead) {
            WriteResult changed = refused(Refusal{RefusalKind::Changed_Since_Load});
            changed.leftovers = error.leftovers();
            return changed;
        }
        throw;
    }
}

}  // namespace duduziv
