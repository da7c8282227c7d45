// Fuzzing the save after a load: a new name taken from the input's last bytes; the save may
// change only the name's two places, and writes only when the checks before it let it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "runtime/io_error.h"
#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"

namespace {

using duduziv::WriteOutcome;
using duduziv::fuzz::check;

bool inside(std::int64_t at, std::int64_t begin, std::int64_t length) {
    return at >= begin && at < begin + length;
}

// Only the two places may differ, and a save must leave exactly `written` at both.
void check_file(std::string_view before, const std::string& after,
                const duduziv::RenamingState& state, const std::string* written) {
    check(after.size() == before.size(), "the save changed the file's size");
    const std::int64_t length = state.Name_Length;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto at = static_cast<std::int64_t>(i);
        const bool ours =
            written && (inside(at, state.Name_Offset, length) ||
                        (state.Record.Copy_Found && inside(at, state.Copy_Offset, length)));
        if (!ours) check(after[i] == before[i], "a byte outside the name's places changed");
    }
    if (!written) return;
    const auto name_at = static_cast<std::size_t>(state.Name_Offset);
    const auto copy_at = static_cast<std::size_t>(state.Copy_Offset);
    const auto n = static_cast<std::size_t>(length);
    check(after.compare(name_at, n, *written) == 0, "the name field does not hold the new name");
    check(after.compare(copy_at, n, *written) == 0, "the copy does not hold the new name");
    check(after.compare(0, 4, "TES3") == 0, "the save wrote over TES3");
    check(after.compare(static_cast<std::size_t>(state.Record.Tag_Offset), 4, "SCRD") == 0,
          "the save wrote over SCRD");
}

// One save of `new_name`; returns whether it saved.
bool save_once(duduziv::RenamingState& state, std::string_view new_name, bool answer) {
    const std::string& path = duduziv::fuzz::fuzz_path();
    const std::string before = duduziv::fuzz::read_whole(path);
    state.New_Name.assign(new_name);
    const auto refusal = duduziv::save_refusal(state);
    const duduziv::RenamingState::LoadRecord record = state.Record;
    const auto name_offset = state.Name_Offset;
    const auto copy_offset = state.Copy_Offset;
    const auto old_name = state.Old_Name;
    const auto name_length = state.Name_Length;

    bool asked = false;
    duduziv::WriteResult result;
    try {
        result = duduziv::Write_New_Name(state, [&](const duduziv::SaveQuestion&) {
            asked = true;
            return answer;
        });
    } catch (const duduziv::IoError&) {
        duduziv::fuzz::fail("an I/O error from a save of an unchanged file");
    }
    check(!state.Save_File.is_open(), "the save left the file open");
    check(state.Name_Offset == name_offset && state.Copy_Offset == copy_offset &&
              state.Old_Name == old_name && state.Name_Length == name_length &&
              state.Record.Loaded == record.Loaded &&
              state.Record.Copy_Found == record.Copy_Found &&
              state.Record.Tag_Offset == record.Tag_Offset,
          "the save changed the renaming state");

    const bool saved = result.outcome == WriteOutcome::Saved;
    if (saved) check(!refusal, "saved although save_refusal refused");
    if (state.New_Name.empty()) {
        check(result.outcome == WriteOutcome::Nothing_Pending && !asked,
              "an empty new name did more than nothing");
    } else if (refusal) {
        check(result.outcome == WriteOutcome::Refused && result.message == *refusal && !asked,
              "a refused save is not refused with save_refusal's message, before the question");
    } else {
        check(asked, "the save did not ask");
        check(result.outcome == (answer ? WriteOutcome::Saved : WriteOutcome::Declined),
              "the answer to the question is not followed");
    }

    std::string written;
    if (saved) {
        written.assign(static_cast<std::size_t>(state.Name_Length), '\0');
        const auto n = std::min(new_name.size(), written.size());
        std::copy_n(new_name.data(), n, written.begin());
    }
    check_file(before, duduziv::fuzz::read_whole(path), state, saved ? &written : nullptr);
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size == 0) return 0;
    const std::string& path = duduziv::fuzz::fuzz_path();
    duduziv::fuzz::write_whole(path, bytes);

    duduziv::RenamingState state;
    try {
        if (duduziv::Locate_Name(path, state).outcome != duduziv::LoadOutcome::Name_Found) return 0;
    } catch (const duduziv::IoError&) {
        return 0;  // the load's own errors are the other target's business
    }

    // The last byte: how many of the bytes before it make the new name (0 to 32), and the
    // answer to the question.
    const auto last = static_cast<unsigned char>(bytes.back());
    const std::size_t length = std::min<std::size_t>(last % 33, size - 1);
    const std::string_view new_name = bytes.substr(size - 1 - length, length);
    const bool answer = last % 7 != 0;
    if (save_once(state, new_name, answer)) {
        // A second save over what the first one wrote, with the name turned round.
        std::string again(new_name.rbegin(), new_name.rend());
        check(save_once(state, again, true) || again.empty(),
              "a second save over the first one's name did not save");
    }
    return 0;
}
