// The processes as Windows lists them (Toolhelp): each one of this user, by its token's user,
// with the full path of its image.
#include <windows.h>
#include <tlhelp32.h>

#include <vector>

#include "runtime/processes.h"
#include "runtime/utf16.h"

namespace duduziv {

namespace {

// A handle closed on every way out.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() {
        if (handle_) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    HANDLE handle_;
};

// The user a process runs as, as the bytes of its token's user; empty when it may not be read.
std::vector<BYTE> token_user(HANDLE process) {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return {};
    const Handle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<BYTE> bytes(size);
    if (!GetTokenInformation(token.get(), TokenUser, bytes.data(), size, &size)) return {};
    return bytes;
}

bool same_user(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    if (a.empty() || b.empty()) return false;
    const auto* user_a = reinterpret_cast<const TOKEN_USER*>(a.data());
    const auto* user_b = reinterpret_cast<const TOKEN_USER*>(b.data());
    return EqualSid(user_a->User.Sid, user_b->User.Sid) != FALSE;
}

// The full path of the process's image, or empty.
std::string image_path(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD size = DWORD(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) return {};
    path.resize(size);
    return wide_to_utf8(path);
}

class ToolhelpProcesses : public Processes {
  public:
    std::optional<std::vector<ListedProcess>> list() override {
        const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot) return std::nullopt;
        const std::vector<BYTE> user = token_user(GetCurrentProcess());
        const DWORD self = GetCurrentProcessId();
        bool self_seen = false;
        std::vector<ListedProcess> processes;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
             more = Process32NextW(snapshot.get(), &entry)) {
            if (entry.th32ProcessID == self) {
                self_seen = true;
                continue;
            }
            if (entry.th32ProcessID == 0) continue;
            const Handle process(
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
            // A process this user may not look at is not one of this user's.
            if (!process || !same_user(token_user(process.get()), user)) continue;
            processes.push_back({std::uint32_t(entry.th32ProcessID), image_path(process.get())});
        }
        if (!self_seen) return std::nullopt;
        return processes;
    }

    std::string command_line(std::uint32_t) override { return {}; }
    std::optional<std::string> environment_value(std::uint32_t, std::string_view) override {
        return std::nullopt;
    }
    std::vector<HeldFile> held_files(std::uint32_t) override { return {}; }
};

}  // namespace

Processes& system_processes() {
    static ToolhelpProcesses system;
    return system;
}

}  // namespace duduziv
