// Symbolic links: std::filesystem on Linux, the host's ln under Wine.
#include "support/symlink.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>

#include "runtime/utf16.h"
#endif

namespace duduziv::test {

namespace {

bool make_symlink(const std::string& target, const std::string& link) {
#if defined(_WIN32)
    // Wine's CreateSymbolicLinkW reports success and makes nothing; Wine runs a program of
    // its host, though, and tells the host's path of one of its own.
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unix_name) return false;
    char* host = unix_name(utf8_to_wide(link).c_str());
    if (!host) return false;
    const std::string host_link = host;
    HeapFree(GetProcessHeap(), 0, host);
    std::wstring command =
        L"ln -s \"" + utf8_to_wide(target) + L"\" \"" + utf8_to_wide(host_link) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\usr\\bin\\ln", command.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process))
        return false;
    // Wine does not wait for a host program's end, nor pass on its status: what counts is
    // the link standing there, soon.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int tries = 0; tries < 500; ++tries) {
        if (GetFileAttributesW(utf8_to_wide(link).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(10);
    }
    return false;
#else
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
#endif
}

}  // namespace

Symlink::Symlink(const std::string& target, const std::string& link)
    : link_(link), made_(make_symlink(target, link)) {}

Symlink::~Symlink() {
    if (!made_) return;
#if defined(_WIN32)
    DeleteFileW(utf8_to_wide(link_).c_str());
#else
    std::error_code error;
    std::filesystem::remove(link_, error);
#endif
}

}  // namespace duduziv::test
