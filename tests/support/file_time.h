// The modification times of files in tests, read and set by the system's own calls.
#pragma once

#include <cstdint>
#include <string>

namespace duduziv::test {

// A moment of the past with a fraction of a second that both Linux and Windows keep (a
// multiple of 100 ns): 2021-03-04 05:06:07.1234567 UTC, in ns since 1970.
inline constexpr std::int64_t kLongAgoNs = 1614834367'123456700;
inline constexpr std::int64_t kSecondNs = 1'000'000'000;

// The time of the last change of the file's data at the path (UTF-8), in ns since 1970;
// throws when there is no file.
std::int64_t modified_ns(const std::string& path);
// Gives the file at the path that time (a multiple of 100 ns, to be kept on both systems).
void set_modified_ns(const std::string& path, std::int64_t ns);
// The system's clock now, in ns since 1970.
std::int64_t now_ns();

}  // namespace duduziv::test
