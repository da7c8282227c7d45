// The modification time a written save is given: its old one a step later, or the clock's.
#pragma once

#include <cstdint>

#include "runtime/byte_file.h"

namespace duduziv {

// How the modification time of a save is set when it is written (renamed in place, grown,
// or restored from a backup).
enum class SaveTime {
    // Its old time plus kTimeStepNs: every save renamed moves by the same step, so the saves
    // keep their order by time (the game's list and the saves window sort by it) and the day
    // each was saved on, while a copy or sync program that compares times still sees the
    // change.
    Keep_Order,
    // The time of the writing, as any program's write gives it.
    Now,
};

// Three seconds: more than the two that FAT keeps, and than the window that copy programs
// allow for FAT's times.
inline constexpr std::int64_t kTimeStepNs = 3'000'000'000;

// Gives `file`, open and written, the time `rule` asks for a save whose time was `old_ns`,
// before it is flushed (nothing for Now). A file system that keeps no such time is no
// failure: the file then has the time of its writing.
void give_time(ByteFile& file, SaveTime rule, std::int64_t old_ns);

}  // namespace duduziv
