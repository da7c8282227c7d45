// What the system tells of a user's places and clock: environment variables, fixed drives and
// the local time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace duduziv {

// The environment variable's value (UTF-8), or nothing when it is not set or empty.
std::optional<std::string> environment_value(const char* name);

// On Windows the roots of the fixed drives ("C:\"), leaving out a drive that is Wine's mapping
// of the host's root (Wine's Z:); elsewhere none.
std::vector<std::string> fixed_drive_roots();

// A moment in the local time of this system, and its distance from UTC.
struct LocalTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int offset_minutes = 0;  // east of UTC
};
LocalTime local_time_of(std::int64_t unix_seconds);

}  // namespace duduziv
