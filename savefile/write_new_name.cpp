// The save operation, with its checks that the places still hold the loaded name.
#include "savefile/write_new_name.h"

#include <algorithm>
#include <array>

#include "savefile/texts.h"

namespace duduziv {

namespace {

constexpr std::int64_t kFileTagSize = 4;
constexpr std::int64_t kNameTagSize = 4;

bool overlaps(std::int64_t at, std::int64_t length, std::int64_t begin, std::int64_t size) {
    return length > 0 && at < begin + size && begin < at + length;
}

bool touches_tags(std::int64_t at, std::int64_t length, std::int64_t tag) {
    return overlaps(at, length, 0, kFileTagSize) || overlaps(at, length, tag, kNameTagSize);
}

WriteResult refused(std::string message) {
    WriteResult result;
    result.outcome = WriteOutcome::Refused;
    result.message = std::move(message);
    result.caption = texts::kRefusalCaption;
    return result;
}

// Whether the bytes now at a place are the loaded name or what this program wrote there.
bool still_ours(ByteFile& file, std::int32_t at, const RenamingState& state) {
    std::array<char, kNameFieldSize> now{};
    file.seek(at);
    file.read_exact(now.data(), state.Name_Length);
    std::string_view here(now.data(), state.Name_Length);
    return here == state.Old_Name.view().substr(0, state.Name_Length) ||
           (state.Record.Written && here == state.Record.Last_Written.view());
}

}  // namespace

std::optional<std::string> save_refusal(const RenamingState& state) {
    const auto& record = state.Record;
    if (!record.Loaded || state.Name_Offset < 0) return std::string(texts::kNotLoadedFromThisFile);
    // With an empty stored name nothing is written, so nothing can land in the wrong place.
    if (state.Name_Length == 0) return std::nullopt;
    if (!record.Copy_Found) return std::string(texts::kNoSecondCopy);
    if (touches_tags(state.Name_Offset, state.Name_Length, record.Tag_Offset) ||
        touches_tags(state.Copy_Offset, state.Name_Length, record.Tag_Offset))
        return std::string(texts::kOverlapsTags);
    if (!record.Copy_In_Name_Record) return std::string(texts::kNotUnique);
    return std::nullopt;
}

WriteResult Write_New_Name(RenamingState& state, const AskSave& ask) {
    WriteResult result;
    if (state.New_Name.empty()) {
        result.outcome = WriteOutcome::Nothing_Pending;
        return result;
    }
    if (auto why = save_refusal(state)) return refused(std::move(*why));
    if (!ask(SaveQuestion{texts::kSaveQuestion, texts::kSaveQuestionCaption})) {
        result.outcome = WriteOutcome::Declined;
        return result;
    }

    std::array<char, kNameFieldSize> buffer{};
    const std::size_t length = state.Name_Length;
    std::copy_n(state.New_Name.data(), std::min(state.New_Name.length(), length), buffer.data());

    OpenedFile file(state.Save_File);
    // A file that shrank or grew since the load was written by someone else; a shrunk one
    // may not even reach the places any more.
    if (length > 0 &&
        (file->size() != state.Record.File_Size || !still_ours(*file, state.Name_Offset, state) ||
         !still_ours(*file, state.Copy_Offset, state))) {
        file->close();
        return refused(texts::kChangedSinceLoad);
    }
    // Recorded before the first byte goes out, so that after a write that failed half-way
    // both places still count as ours and the save can be tried again.
    state.Record.Last_Written.assign(std::string_view(buffer.data(), length));
    state.Record.Written = true;
    file->seek(state.Name_Offset);
    file->write_exact(buffer.data(), length);
    file->seek(state.Copy_Offset);
    file->write_exact(buffer.data(), length);
    file->close();

    result.outcome = WriteOutcome::Saved;
    result.save_label = texts::kChangesSaved;
    return result;
}

}  // namespace duduziv
