// The environment and the local time on POSIX systems; there are no drives.
#include <cstdlib>
#include <ctime>

#include "runtime/system_places.h"

namespace duduziv {

std::optional<std::string> environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::vector<std::string> fixed_drive_roots() {
    return {};
}

LocalTime local_time_of(std::int64_t unix_seconds) {
    const auto moment = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    LocalTime time;
    if (!::localtime_r(&moment, &local)) return time;
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    time.offset_minutes = static_cast<int>(local.tm_gmtoff / 60);
    return time;
}

}  // namespace duduziv
