// The save operation, with its checks that the places it writes still hold the loaded name.
#include "savefile/write_new_name.h"

#include <algorithm>
#include <array>

#include "savefile/name_places.h"
#include "savefile/rewrite_save.h"
#include "savefile/texts.h"

namespace duduziv {

namespace {

WriteResult refused(std::string message) {
    WriteResult result;
    result.outcome = WriteOutcome::Refused;
    result.message = std::move(message);
    result.caption = texts::kRefusalCaption;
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
    std::string bytes(static_cast<std::size_t>(state.Name_Offset + kNameFieldSize - from), '\0');
    file.seek(from);
    file.read_exact(bytes.data(), bytes.size());
    bytes.replace(static_cast<std::size_t>(state.Name_Offset - from), written.size(), written);
    return bytes.find("SCRD") != std::string::npos;
}

// The checks before the question, with the file open only while they read it.
std::optional<std::string> refusal(const RenamingState& state, bool rewrite, NamePlaces& places) {
    if (!state.Record.Loaded || state.Name_Offset < 0)
        return std::string(texts::kNotLoadedFromThisFile);
    ByteFile save;
    save.bind(state.Save_File.path());
    OpenedFile file(save);
    auto why = find_name_places(*file, state, rewrite, in_place_bytes(state), places);
    if (!why && !places.size_changed &&
        makes_tag_early(*file, state, rewrite ? rewritten_field(state) : in_place_bytes(state)))
        why = texts::kNameMakesTag;
    file->close();
    return why;
}

WriteResult write_in_place(RenamingState& state, const NamePlaces& before) {
    WriteResult result;
    const std::string bytes = in_place_bytes(state);
    OpenedFile file(state.Save_File);
    // A file that shrank or grew since the load was written by someone else; a shrunk one
    // may not even reach the places any more.
    if (before.size_changed ||
        (!before.nothing_to_write && !places_unchanged(*file, state, before, bytes))) {
        file->close();
        return refused(texts::kChangedSinceLoad);
    }
    // Each place remembers what went out to it only once the write there went through, so
    // that a save that failed half-way can be tried again.
    auto put = [&](std::int64_t at, RenamingState::WrittenPlace& place) {
        if (bytes.empty()) return;
        file->seek(at);
        file->write_exact(bytes.data(), bytes.size());
        place.Written = true;
        place.At = at;
        place.Last_Written.assign(bytes);
    };
    put(before.name_field, state.Record.Name_Field);
    put(before.second_place, state.Record.Second_Place);
    file->close();

    result.outcome = WriteOutcome::Saved;
    result.save_label = texts::kChangesSaved;
    return result;
}

}  // namespace

std::optional<std::string> save_refusal(const RenamingState& state, const WriteOptions& options) {
    NamePlaces places;
    try {
        return refusal(state, wants_rewrite(state, options), places);
    } catch (const IoError& error) {
        return error.display_text();
    }
}

WriteResult Write_New_Name(RenamingState& state, const AskSave& ask, const WriteOptions& options) {
    WriteResult result;
    if (state.New_Name.empty()) {
        result.outcome = WriteOutcome::Nothing_Pending;
        return result;
    }
    const bool rewrite = wants_rewrite(state, options);
    if (!state.Record.Loaded || state.Name_Offset < 0)
        return refused(texts::kNotLoadedFromThisFile);
    // A file that cannot be read now is told after the question, when the save opens it to
    // write, as it always was; its places are then found after the question.
    NamePlaces places;
    bool checked = false;
    try {
        if (auto why = refusal(state, rewrite, places)) return refused(std::move(*why));
        checked = true;
    } catch (const IoError&) {
    }
    if (!ask(SaveQuestion{texts::kSaveQuestion, texts::kSaveQuestionCaption})) {
        result.outcome = WriteOutcome::Declined;
        return result;
    }
    if (!checked)
        if (auto why = refusal(state, rewrite, places)) return refused(std::move(*why));
    if (!rewrite) return write_in_place(state, places);

    RewriteOutcome done = rewrite_save(state, places, longer_name(state));
    if (!done.saved) return refused(std::move(done.refusal));
    result.outcome = WriteOutcome::Saved;
    result.save_label = texts::kChangesSaved;
    result.rewritten = true;
    result.backup = std::move(done.backup);
    return result;
}

}  // namespace duduziv
