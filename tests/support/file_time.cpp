// Files' times for tests: utimensat and stat on Linux, SetFileTime and GetFileTime on Windows.
#include "support/file_time.h"

#include <chrono>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>

#include "runtime/utf16.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace duduziv::test {

namespace {

#if defined(_WIN32)
constexpr std::int64_t kWindowsEpochTicks = 116444736000000000LL;  // 1970 in 100 ns since 1601

// The file at the path, open to read and set its attributes; it closes with the object.
struct TimeHandle {
    HANDLE handle;
    explicit TimeHandle(const std::string& path)
        : handle(CreateFileW(utf8_to_wide(path).c_str(),
                             FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    }
    ~TimeHandle() { CloseHandle(handle); }
    TimeHandle(const TimeHandle&) = delete;
    TimeHandle& operator=(const TimeHandle&) = delete;
};
#endif

}  // namespace

std::int64_t modified_ns(const std::string& path) {
#if defined(_WIN32)
    TimeHandle file(path);
    FILETIME time;
    if (!GetFileTime(file.handle, nullptr, nullptr, &time))
        throw std::runtime_error("cannot read the time of " + path);
    const std::int64_t ticks = static_cast<std::int64_t>(
        static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
    return (ticks - kWindowsEpochTicks) * 100;
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
}

void set_modified_ns(const std::string& path, std::int64_t ns) {
#if defined(_WIN32)
    TimeHandle file(path);
    const std::uint64_t ticks = static_cast<std::uint64_t>(ns / 100 + kWindowsEpochTicks);
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    if (!SetFileTime(file.handle, nullptr, nullptr, &time))
        throw std::runtime_error("cannot set the time of " + path);
#else
    const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1000000000, ns % 1000000000}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path);
#endif
}

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace duduziv::test
