// Small saved-game files made to measure: the tag, the name field and the name's copy where
// a test wants them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace duduziv::test {

struct SaveLayout {
    std::size_t size = 4096;          // the whole file
    std::size_t tag_offset = 0x239;   // "SCRD"; the name field is the 32 bytes before it
    std::string name = "Marina";      // written into the name field, zero bytes after it
    std::size_t copy_offset = 0x800;  // 0: no copy; else "FNAM", length + 1, name, zero
    bool name_record = true;          // whether "FNAM" and the length stand before the copy
    char filler = '\x01';             // every other byte
};

// The items of the layout, later ones over earlier ones, and "TES3" at 0 over all.
Bytes make_save(const SaveLayout& layout);

// A record (type, size, four unused bytes, zero flags, data) and a subrecord (type, size, data).
Bytes record(std::string_view type, std::string_view data);
Bytes subrecord(std::string_view type, std::string_view data);

// A save whose records chain as a real one's do: the header "TES3" (HEDR, GMDT with the name
// field at +92, SCRD, SCRS with the screenshot), the records before the player's, the player's
// NPC_ (NAME "player", FNAM, RNAM), the records after it.
struct ChainedLayout {
    std::string name = "Marina";  // in the name field, and in the FNAM unless fnam_name is set
    std::optional<std::string> fnam_name;
    // The header's facts: the save's own name, the place and the days passed.
    std::string save_name = "Quicksave";
    std::string place = "Velmire";
    float days_passed = 3;
    Bytes screenshot = Bytes(512, '\x40');
    bool with_screenshot = true;  // false: no SCRD or SCRS, the header ends with its GMDT
    Bytes before_player = record("GLOB", subrecord("NAME", std::string("Day\0", 4)));
    Bytes after_player = record("CELL", subrecord("NAME", std::string("Velmire\0", 8)));
};
struct ChainedSave {
    Bytes bytes;
    std::size_t name_field = 0;     // the header's 32-byte name field
    std::size_t screenshot = 0;     // the screenshot's first byte (0: none)
    std::size_t player_record = 0;  // the player's NPC_
    std::size_t fnam = 0;           // its FNAM subrecord
    std::size_t fnam_data = 0;
};
ChainedSave make_chained_save(const ChainedLayout& layout);

// Writes at `path` the chained save of `layout` followed by a record that takes it to `size`
// bytes, whose data is a hole: a sparse file where the file system makes one, so that a save
// of gigabytes is made without writing them. False where the file system cannot give the file
// that length: Windows (and Wine) reserve a file's whole length, so there it needs that much
// free space.
[[nodiscard]] bool write_large_chained_save(const std::string& path, ChainedLayout layout,
                                            std::uint64_t size);
// Why a test that needs such a file cannot run here.
std::string no_room_for(std::uint64_t size);

// A real save as the game writes it without a picture: the header's SCRD and SCRS taken out
// and its size made to fit; every other byte as it was.
Bytes without_screenshot(const Bytes& save);

// The records of a file that chains, each as its bytes, in order.
std::vector<Bytes> records_of(const Bytes& bytes);

// The bytes with `what` written over them from `at` on.
Bytes with(Bytes bytes, std::size_t at, std::string_view what);

// Bytes that differ between two files of the same size, as a list of offsets.
std::string differing_offsets(const Bytes& before, const Bytes& after);

}  // namespace duduziv::test
