// Running a program on Windows: CreateProcessW with the streams put on inheritable files.
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <stdexcept>

#include "app/run_program.h"
#include "runtime/utf16.h"

namespace duduziv::test {

namespace {

// One argument quoted so that the C run time's parsing gives it back unchanged.
std::wstring quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE && h_ != nullptr) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }

  private:
    HANDLE h_;
};

HANDLE inheritable(const std::string& path, bool for_writing) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE h =
        CreateFileW(utf8_to_wide(path).c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                    for_writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    return h;
}

// This process's environment with the changes made, as a block for CreateProcessW (names
// compared without case, as Windows compares them).
std::wstring changed_environment(const Environment& changes) {
    const auto name_of = [](const std::wstring& entry) {
        std::wstring name = entry.substr(0, entry.find(L'=', 1));
        for (wchar_t& c : name) c = static_cast<wchar_t>(towupper(c));
        return name;
    };
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
        bool changed = false;
        for (const std::string& change : changes)
            changed = changed || name_of(entry) == name_of(utf8_to_wide(change));
        if (!changed) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(strings);
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos)
            block.append(utf8_to_wide(change)).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const TempDir& scratch,
                       const Environment& environment) {
    const std::string in_path = scratch.write(".stdin", input);
    const std::string out_path = scratch.file(".stdout");
    const std::string err_path = scratch.file(".stderr");
    ProgramRun run;
    {
        Handle in(inheritable(in_path, false));
        Handle out(inheritable(out_path, true));
        Handle err(inheritable(err_path, true));

        std::wstring command_line = quoted(utf8_to_wide(program));
        for (const std::string& arg : args) command_line += L" " + quoted(utf8_to_wide(arg));

        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in.get();
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION process{};
        std::wstring block = changed_environment(environment);
        if (!CreateProcessW(utf8_to_wide(program).c_str(), command_line.data(), nullptr, nullptr,
                            TRUE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, block.data(),
                            nullptr, &startup, &process))
            throw std::runtime_error("cannot start " + program);
        Handle process_handle(process.hProcess);
        Handle thread_handle(process.hThread);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        run.exit_code = static_cast<int>(code);
    }
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    return run;
}

}  // namespace duduziv::test
