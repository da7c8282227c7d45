// Fuzzing the save after a load: a new name taken from the input's last bytes, in place or
// grown; the save may change only the name's two places (the header's name field and the
// player's FNAM when the records chain, else the search's copy), writes only when the checks
// before it let it, and a grow leaves the original as its backup and the new file exactly the
// original with the name in both places and the sizes that hold them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "runtime/io_error.h"
#include "savefile/locate_name.h"
#include "savefile/record_chain.h"
#include "savefile/write_new_name.h"

namespace {

using duduziv::WriteOutcome;
using duduziv::fuzz::check;

bool inside(std::int64_t at, std::int64_t begin, std::int64_t length) {
    return at >= begin && at < begin + length;
}

std::string le32(std::uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::uint32_t le32_at(std::string_view b, std::int64_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(b[static_cast<std::size_t>(at + i)]);
    return value;
}

duduziv::RecordChain chain_of(const std::string& path) {
    duduziv::ByteFile file;
    file.bind(path);
    duduziv::OpenedFile open(file);
    return duduziv::read_record_chain(*open);
}

// Only the two places may differ (`length` bytes at the field, `second_length` at the second
// place), and a save must leave exactly `written` at both, padded with zero bytes.
void check_in_place(std::string_view before, const std::string& after, std::int64_t field,
                    std::int64_t second, std::int64_t length, std::int64_t second_length,
                    std::int64_t tag, const std::string* written) {
    check(after.size() == before.size(), "the save changed the file's size");
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto at = static_cast<std::int64_t>(i);
        const bool ours =
            written && (inside(at, field, length) || inside(at, second, second_length));
        if (!ours) check(after[i] == before[i], "a byte outside the name's places changed");
    }
    if (!written) return;
    std::string at_second = *written;
    at_second.resize(static_cast<std::size_t>(second_length), '\0');
    check(after.compare(static_cast<std::size_t>(field), static_cast<std::size_t>(length),
                        *written) == 0,
          "the name field does not hold the new name");
    check(after.compare(static_cast<std::size_t>(second), at_second.size(), at_second) == 0,
          "the second place does not hold the new name");
    check(after.compare(0, 4, "TES3") == 0, "the save wrote over TES3");
    if (tag >= 0)
        check(after.compare(static_cast<std::size_t>(tag), 4, "SCRD") == 0,
              "the save wrote over SCRD");
}

// The original with `name` in the name field and the player's FNAM, and the sizes grown.
std::string grown(std::string_view old, const duduziv::RecordChain& c, std::string_view name) {
    std::string field(name);
    field.resize(32, '\0');
    const std::string fnam = std::string(name) + '\0';
    const auto record = static_cast<std::uint32_t>(le32_at(old, c.player_record_offset + 4) +
                                                   fnam.size() - c.fnam_size);
    auto piece = [&](std::int64_t from, std::int64_t to) {
        return std::string(
            old.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    };
    const auto end = static_cast<std::int64_t>(old.size());
    return piece(0, c.name_offset) + field + piece(c.name_offset + 32, c.player_record_offset + 4) +
           le32(record) + piece(c.player_record_offset + 8, c.fnam_offset + 4) +
           le32(static_cast<std::uint32_t>(fnam.size())) + fnam +
           piece(c.copy_offset + c.fnam_size, end);
}

// One save of `new_name`; returns whether it saved.
bool save_once(duduziv::RenamingState& state, std::string_view new_name, bool answer, bool grow,
               bool* rewritten = nullptr) {
    const std::string& path = duduziv::fuzz::fuzz_path();
    const std::string before = duduziv::fuzz::read_whole(path);
    const std::size_t files_before = duduziv::fuzz::fuzz_files().paths().size();
    state.New_Name.assign(new_name);
    const duduziv::WriteOptions options{.grow = grow};
    const auto refusal = duduziv::save_refusal(state, options);
    const duduziv::RecordChain chain = chain_of(path);
    const bool chained = chain.chains && chain.name_offset == state.Name_Offset;
    const std::int64_t second = chained ? chain.copy_offset : state.Copy_Offset;
    const duduziv::RenamingState::LoadRecord record = state.Record;
    const auto name_offset = state.Name_Offset;
    const auto copy_offset = state.Copy_Offset;
    const auto old_name = state.Old_Name;
    const auto name_length = state.Name_Length;
    // With a chain, the FNAM's own name is overwritten too where the load found a longer one
    // (an empty stored name writes nothing in place).
    const std::int64_t second_length =
        chained && record.Fnam_Name && name_length > 0
            ? std::max<std::int64_t>(name_length,
                                     static_cast<std::int64_t>(record.Fnam_Name->length()))
            : name_length;

    bool asked = false;
    duduziv::WriteResult result;
    try {
        result = duduziv::Write_New_Name(
            state,
            [&](const duduziv::SaveQuestion&) {
                asked = true;
                return answer;
            },
            options);
    } catch (const duduziv::IoError&) {
        duduziv::fuzz::fail("an I/O error from a save of an unchanged file");
    }
    check(!state.Save_File.is_open(), "the save left the file open");
    check(duduziv::fuzz::fuzz_files().open_handles() == 0, "the save left a file open");

    const bool saved = result.outcome == WriteOutcome::Saved;
    if (saved) check(!refusal, "saved although save_refusal refused");
    if (state.New_Name.empty()) {
        check(result.outcome == WriteOutcome::Nothing_Pending && !asked,
              "an empty new name did more than nothing");
    } else if (refusal) {
        check(result.outcome == WriteOutcome::Refused && result.refusal == refusal && !asked,
              "a refused save is not refused with save_refusal's message, before the question");
    } else {
        check(asked, "the save did not ask");
        check(result.outcome == (answer ? WriteOutcome::Saved : WriteOutcome::Declined),
              "the answer to the question is not followed");
    }

    const std::string after = duduziv::fuzz::read_whole(path);
    if (result.rewritten) {
        check(saved && grow && chained, "a rewrite without a grow of a chained file");
        std::string_view name = new_name.substr(0, std::min(new_name.find('\0'), new_name.size()));
        name = name.substr(0, std::min<std::size_t>(name.size(), 31));
        check(name.size() > name_length || chain.fnam_size < name_length + 1u,
              "a rewrite for a name that fits both places");
        check(duduziv::fuzz::read_whole(result.backup) == before, "the backup is not the original");
        check(after == grown(before, chain, name), "the rewritten file is not the original grown");
        check(duduziv::fuzz::fuzz_files().paths().size() == files_before + 1,
              "a rewrite left another file than its backup");
        const duduziv::RecordChain now = chain_of(path);
        check(now.chains && state.Name_Length == name.size() &&
                  state.Copy_Offset == now.copy_offset &&
                  state.Old_Name.view().substr(0, name.size()) == name,
              "the state does not describe the rewritten file");
        if (rewritten) *rewritten = true;
        return true;
    }
    check(result.backup.empty(), "a backup without a rewrite");
    check(duduziv::fuzz::fuzz_files().paths().size() == files_before, "a save made a file");
    check(state.Name_Offset == name_offset && state.Copy_Offset == copy_offset &&
              state.Old_Name == old_name && state.Name_Length == name_length &&
              state.Record.Loaded == record.Loaded &&
              state.Record.Copy_Found == record.Copy_Found &&
              state.Record.Tag_Offset == record.Tag_Offset,
          "the save changed the renaming state");
    std::string written;
    if (saved) {
        written.assign(static_cast<std::size_t>(state.Name_Length), '\0');
        const auto n = std::min(new_name.size(), written.size());
        std::copy_n(new_name.data(), n, written.begin());
    }
    check_in_place(before, after, state.Name_Offset, second, state.Name_Length, second_length,
                   state.Record.Tag_Offset, saved ? &written : nullptr);
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size == 0) return 0;
    const std::string& path = duduziv::fuzz::fuzz_path();
    for (const std::string& other : duduziv::fuzz::fuzz_files().paths())
        if (other != path) duduziv::fuzz::fuzz_files().remove(other);  // an earlier backup
    duduziv::fuzz::write_whole(path, bytes);

    duduziv::RenamingState state;
    try {
        if (duduziv::Locate_Name(path, state).outcome != duduziv::LoadOutcome::Name_Found) return 0;
    } catch (const duduziv::IoError&) {
        return 0;  // the load's own errors are the other target's business
    }

    // The last byte: how many of the bytes before it make the new name (0 to 32), the answer
    // to the question, and whether the name may grow.
    const auto last = static_cast<unsigned char>(bytes.back());
    const std::size_t length = std::min<std::size_t>(last % 33, size - 1);
    const std::string_view new_name = bytes.substr(size - 1 - length, length);
    const bool answer = last % 7 != 0;
    const bool grow = (last / 33) % 2 == 1;
    bool rewritten = false;
    if (save_once(state, new_name, answer, grow, &rewritten)) {
        // A second save over what the first one wrote, with the name turned round. A grow
        // after a save in place may meet what that save did not look at (a file whose records
        // do not chain, a player's FNAM that holds more than an empty stored name).
        std::string again(new_name.rbegin(), new_name.rend());
        const bool may_refuse = grow && !rewritten;
        check(save_once(state, again, true, grow) || again.empty() || may_refuse,
              "a second save over the first one's name did not save");
    }
    return 0;
}
