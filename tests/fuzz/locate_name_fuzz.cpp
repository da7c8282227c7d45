// Fuzzing the load: any bytes as a saved game; what the load records must be what the bytes
// hold, found one position at a time.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "runtime/io_error.h"
#include "savefile/locate_name.h"

namespace {

using duduziv::LoadOutcome;
using duduziv::fuzz::check;
using duduziv::fuzz::ExpectedLoad;
using Kind = ExpectedLoad::Kind;

void check_name_found(std::string_view bytes, const ExpectedLoad& want,
                      const duduziv::RenamingState& state) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    check(state.Name_Offset >= 0 && state.Name_Offset == want.name_offset,
          "Name_Offset is not the first SCRD - 32, nor without it the chain's name field");
    check(state.Name_Length <= 31 && state.Name_Length == want.name_length,
          "Name_Length is not the count of bytes before the first zero");
    check(state.Old_Name.length() == 31, "Old_Name does not hold 31 bytes");
    check(state.Old_Name.view() == bytes.substr(static_cast<std::size_t>(state.Name_Offset), 31),
          "Old_Name is not the name field's first 31 bytes");
    const std::string_view name = state.Old_Name.view().substr(0, state.Name_Length);
    check(name.find('\0') == std::string_view::npos, "a zero byte within the name");
    check(state.Name_Length == 31 || state.Old_Name.view()[state.Name_Length] == '\0',
          "the byte after the name is not zero");

    check(state.Record.Loaded, "a load that ran to its end is not recorded");
    check(state.Record.Tag_Offset == want.tag, "the recorded tag is not the first SCRD");
    check(state.Record.Copy_Found == want.copy.has_value(),
          "the copy found differs from the lowest match");
    const bool fnam_name_right =
        want.fnam_name ? state.Record.Fnam_Name && state.Record.Fnam_Name->view() == *want.fnam_name
                       : !state.Record.Fnam_Name;
    check(fnam_name_right, "the player's FNAM name is not what the FNAM holds");
    if (want.tag < 0) {
        check(state.Record.Copy_Found && state.Copy_Offset == *want.copy,
              "without the tag, Copy_Offset is not the player's FNAM data");
    } else if (state.Record.Copy_Found) {
        const std::int64_t copy = state.Copy_Offset;
        check(copy >= state.Name_Offset + 32 && copy <= size - 32, "Copy_Offset out of range");
        check(bytes.substr(static_cast<std::size_t>(copy), name.size()) == name,
              "the bytes at Copy_Offset are not the name");
        check(copy == *want.copy, "Copy_Offset is not the lowest match");
    } else {
        check(state.Copy_Offset == 0, "Copy_Offset changed without a copy");
    }

    check(state.Old_Name.up_to_zero() == name, "the stored name is not the name");
}

void check_load(std::string_view bytes) {
    const std::string& path = duduziv::fuzz::fuzz_path();
    duduziv::fuzz::write_whole(path, bytes);
    const ExpectedLoad want = duduziv::fuzz::expected_load(bytes);

    duduziv::RenamingState state;
    duduziv::LoadResult result;
    int error = 0;
    try {
        result = duduziv::Locate_Name(path, state);
    } catch (const duduziv::IoError& e) {
        error = e.code();
    }
    check(state.Save_File.bound() && state.Save_File.path() == path, "Save_File not bound");
    check(!state.Save_File.is_open(), "the file is left open");
    check(duduziv::fuzz::read_whole(path) == bytes, "the load changed the file");
    check(state.New_Name.empty(), "the load touched New_Name");

    const bool nothing_set = state.Old_Name.empty() && !state.Record.Loaded &&
                             state.Copy_Offset == 0 && state.Name_Length == 0;
    switch (want.kind) {
        case Kind::ShortFile:
            check(error == duduziv::kShortRead, "a file under 4 bytes does not give error 100");
            check(nothing_set && state.Name_Offset == 0, "a short file changed the state");
            break;
        case Kind::NotSaveGame:
            check(error == 0 && result.outcome == LoadOutcome::Not_Save_Game,
                  "a file without TES3 is not refused as Not_Save_Game");
            check(nothing_set && state.Name_Offset == 0, "Not_Save_Game changed the state");
            break;
        case Kind::NameNotFound:
            check(error == 0 && result.outcome == LoadOutcome::Name_Not_Found,
                  "a save without SCRD is not Name_Not_Found");
            check(nothing_set && state.Name_Offset == 0, "Name_Not_Found changed the state");
            break;
        case Kind::NegativeSeek:
            check(error == duduziv::kNegativeSeek, "SCRD at 4 to 31 does not give error 131");
            check(state.Name_Offset == want.tag - 32, "Name_Offset not set before the seek");
            check(nothing_set, "error 131 changed more than Name_Offset");
            break;
        case Kind::NameFound:
            check(error == 0, "an I/O error on a file that holds a name");
            check(result.outcome == LoadOutcome::Name_Found, "the name is not found");
            check_name_found(bytes, want, state);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_load(bytes);
    // The same bytes again with zero bytes put in so that one scan runs over a block edge
    // right among them: the last byte picks the scan and how far before the edge they start.
    if (size > 0) {
        const auto choice = static_cast<unsigned char>(bytes.back());
        if (auto longer = duduziv::fuzz::stretched(bytes, choice & 1, (choice >> 1) % 40))
            check_load(*longer);
    }
    return 0;
}
