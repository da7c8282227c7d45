// Symbolic links: std::filesystem on Linux, the host's ln under Wine.
#include "support/symlink.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>

#include "runtime/utf16.h"
#endif

namespace duduziv::test {

#if defined(_WIN32)
std::string host_path_of(const std::string& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unix_name) return {};
    char* host = unix_name(utf8_to_wide(path).c_str());
    if (!host) return {};
    std::string host_path = host;
    HeapFree(GetProcessHeap(), 0, host);
    return host_path;
}

#else
std::string host_path_of(const std::string& path) {
    return path;
}
#endif

namespace {

#if defined(_WIN32)
// Runs a program of the host and waits until `done` holds, which Wine does not wait for: it
// neither waits for a host program's end nor passes on its status.
template <typename Done>
bool run_host(const wchar_t* program, std::wstring command, Done done) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int tries = 0; tries < 500; ++tries) {
        if (done()) return true;
        Sleep(10);
    }
    return false;
}
#endif

// Wine's CreateSymbolicLinkW reports success and makes nothing, and a link whose target is
// gone is out of its sight, so it cannot remove one either; Wine runs a program of its host,
// though, and tells the host's path of one of its own.
bool make_symlink(const std::string& target, const std::string& link, bool& ran) {
#if defined(_WIN32)
    const std::string host_link = host_path_of(link);
    if (host_link.empty()) return false;
    ran = true;
    return run_host(
        L"Z:\\usr\\bin\\ln",
        L"ln -s \"" + utf8_to_wide(target) + L"\" \"" + utf8_to_wide(host_link) + L"\"",
        [&] { return GetFileAttributesW(utf8_to_wide(link).c_str()) != INVALID_FILE_ATTRIBUTES; });
#else
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    ran = !error;
    return ran;
#endif
}

void remove_symlink(const std::string& link) {
#if defined(_WIN32)
    const std::string host_link = host_path_of(link);
    if (host_link.empty()) return;
    // A link whose target is gone looks gone at once; the folder's removal waits for it.
    run_host(L"Z:\\usr\\bin\\rm", L"rm -f \"" + utf8_to_wide(host_link) + L"\"", [&] {
        return GetFileAttributesW(utf8_to_wide(link).c_str()) == INVALID_FILE_ATTRIBUTES;
    });
#else
    std::error_code error;
    std::filesystem::remove(link, error);
#endif
}

}  // namespace

Symlink::Symlink(const std::string& target, const std::string& link)
    : link_(link), made_(make_symlink(target, link, ran_)) {}

// Under Wine a link to nothing is made though it cannot be seen, so it goes whenever the host
// was asked to make it.
Symlink::~Symlink() {
    if (ran_) remove_symlink(link_);
}

}  // namespace duduziv::test
