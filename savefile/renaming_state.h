// The one set of values that a renaming passes between its steps.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/byte_file.h"
#include "runtime/counted_string.h"
#include "savefile/record_chain.h"

namespace duduziv {

using NameString = CountedString<32>;

// The name field holds 32 bytes, of which the first 31 are read.
inline constexpr int kNameFieldSize = 32;
inline constexpr int kNameBytesRead = 31;

// Offsets in the state are signed 32-bit: the load reads no larger file.
inline constexpr std::int64_t kLargestSave = std::numeric_limits<std::int32_t>::max();

struct RenamingState {
    ByteFile Save_File;            // the saved game that the last load was run on
    std::int32_t Name_Offset = 0;  // the 32-byte name field: the first "SCRD" minus 32 (in a
                                   // save without it, the header's game data + 92)
    std::int32_t Copy_Offset = 0;  // the second copy of the name
    NameString Old_Name;           // the 31 bytes read from the name field; empty: nothing loaded
    NameString New_Name;           // the name waiting to be written; empty: none pending
    std::uint8_t Name_Length = 0;  // bytes of the name before its first zero, 0 to 31

    // The bytes that a save last wrote at one place, once the write there went through.
    struct WrittenPlace {
        bool Written = false;
        std::int64_t At = -1;     // the offset they were written at
        NameString Last_Written;  // Name_Length bytes
    };

    // What keeps a save inside the places that a load found. A load clears them as soon as
    // it binds a file and sets them as it goes; only a load that ran to its end sets Loaded.
    struct LoadRecord {
        bool Loaded = false;          // the last load of Save_File's file ran to its end
        bool Copy_Found = false;      // that load found the second copy
        std::int32_t Tag_Offset = 0;  // where that load found "SCRD"; -1: no tag, the name
                                      // found through the record chain
        // The player's name in the FNAM, when the records chained at that load and the FNAM
        // is a sound name subrecord (the name, then zero bytes only, 32 bytes at most). It is
        // not Old_Name's when an earlier write stopped between the two places.
        std::optional<NameString> Fnam_Name;
        std::int64_t File_Size = 0;  // the file's size when that load searched it
        WrittenPlace Name_Field;     // what this program last wrote in the name field
        WrittenPlace Copy;           // ... and at the copy (the player's FNAM data, or the copy)
        // The record chain as far as that load's searches read the file (a save reads the
        // rest); none when the file's size changed between the searches.
        std::optional<ChainWalk> Chain;
        // The file's size or its time of change moved between that load's open and its end
        // (or its failure): another program wrote it meanwhile (the game saving, perhaps), so
        // what was read may be half of one save and half of another.
        bool Changed_While_Read = false;
    } Record;
};

// Empties the names and the offsets and forgets the load, leaving Name_Length and the file
// binding as they are: the main window does this once when it first comes up.
void forget_loaded_name(RenamingState& state);

}  // namespace duduziv
