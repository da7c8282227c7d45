// The environment, the fixed drives and the local time on Windows.
#include <windows.h>

#include "runtime/system_places.h"
#include "runtime/utf16.h"

namespace duduziv {

namespace {

// Whether the drive is Wine's mapping of the host's "/": its Unix name, which only Wine's
// kernel32 can give, is the root.
bool is_wine_host_root(const std::wstring& root) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return false;
    const auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    if (!unix_name) return false;
    char* name = unix_name(root.c_str());
    if (!name) return false;
    const std::string path = name;
    HeapFree(GetProcessHeap(), 0, name);
    return path == "/" || path == "//";
}

std::int64_t ticks_of(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(file.dwHighDateTime) << 32 |
                                     file.dwLowDateTime);
}

}  // namespace

std::optional<std::string> environment_value(const char* name) {
    const std::wstring wide = utf8_to_wide(name);
    const DWORD length = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (length <= 1) return std::nullopt;
    std::wstring value(length, L'\0');
    const DWORD got = GetEnvironmentVariableW(wide.c_str(), value.data(), length);
    if (got == 0 || got >= length) return std::nullopt;
    value.resize(got);
    return wide_to_utf8(value);
}

std::vector<std::string> fixed_drive_roots() {
    std::vector<std::string> roots;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if (!(drives & (1u << letter))) continue;
        const std::wstring root = {static_cast<wchar_t>(L'A' + letter), L':', L'\\'};
        if (GetDriveTypeW(root.c_str()) != DRIVE_FIXED || is_wine_host_root(root)) continue;
        roots.push_back(wide_to_utf8(root));
    }
    return roots;
}

LocalTime local_time_of(std::int64_t unix_seconds) {
    const std::int64_t ticks = (unix_seconds * 10000000LL) + 116444736000000000LL;
    FILETIME file;
    file.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    file.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    SYSTEMTIME utc{}, local{};
    LocalTime time;
    if (!FileTimeToSystemTime(&file, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return time;
    time.year = local.wYear;
    time.month = local.wMonth;
    time.day = local.wDay;
    time.hour = local.wHour;
    time.minute = local.wMinute;
    time.second = local.wSecond;
    time.offset_minutes = static_cast<int>((ticks_of(local) - ticks_of(utc)) / 600000000LL);
    return time;
}

}  // namespace duduziv
