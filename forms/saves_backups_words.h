// What the backups dialog says: each backup's row, the question before backups go into the
// trash, and what came of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "actions/backups.h"

namespace duduziv {

// "2 097 152 байта": a size in bytes, its thousands apart.
std::string byte_count(std::int64_t bytes);

// The three lines of a backup's row (UTF-8): the character it holds (or why it holds none),
// the days passed, the file's date and time and its size, and the file's name.
std::array<std::string, 3> backup_lines(const ListedBackup& backup);

// The question before the backups chosen go into the trash: each of them, and that the
// trash gives them back.
std::string trash_question(const SaveBackups& chosen);
// How many went, and each one that stayed with why; empty when the question was declined.
std::string trash_summary(const TrashResult& result);
// The system's codes behind the ones that stayed; empty when none did.
std::string trash_details(const TrashResult& result);

}  // namespace duduziv
