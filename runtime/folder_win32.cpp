// Reading a folder with FindFirstFileW and FindNextFileW; full paths by GetFullPathNameW.
#include <windows.h>

#include <algorithm>

#include "runtime/folder.h"
#include "runtime/io_error.h"
#include "runtime/last_error_win32.h"
#include "runtime/utf16.h"

namespace duduziv {

namespace {

class FindHandle {
  public:
    FindHandle(const std::wstring& pattern, WIN32_FIND_DATAW& data)
        : handle_(FindFirstFileW(pattern.c_str(), &data)) {}
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

}  // namespace

std::vector<FolderEntry> list_folder_entries(const std::string& path) {
    // A path that is no folder at all is told apart from an empty one.
    DWORD attributes = GetFileAttributesW(utf8_to_wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw IoError(last_error());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) throw IoError(SysError::of(kPathNotFound));

    WIN32_FIND_DATAW data{};
    FindHandle find(utf8_to_wide(path_in_folder(path, "*")), data);
    std::vector<FolderEntry> entries;
    if (find.get() == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
        throw IoError(last_error());
    }
    do {
        std::string name = wide_to_utf8(data.cFileName);
        if (name == "." || name == "..") continue;
        // A reparse point (a link, a junction) is told by a look at what it leads to.
        const DWORD a = data.dwFileAttributes;
        const FolderEntry::Kind kind =
            (a & FILE_ATTRIBUTE_REPARSE_POINT) ? FolderEntry::Kind::Unknown
            : (a & FILE_ATTRIBUTE_DIRECTORY)   ? FolderEntry::Kind::Folder
                                               : FolderEntry::Kind::Regular;
        entries.push_back({std::move(name), kind});
    } while (FindNextFileW(find.get(), &data));
    if (GetLastError() != ERROR_NO_MORE_FILES) throw IoError(last_error());
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::vector<std::string> list_folder(const std::string& path) {
    std::vector<std::string> names;
    for (FolderEntry& entry : list_folder_entries(path)) names.push_back(std::move(entry.name));
    return names;
}

namespace {

// Opened for its attributes only; a link or a junction on the way is followed.
std::optional<FileFacts> identity_of(const std::string& path, bool folder_only) {
    HANDLE h = CreateFileW(utf8_to_wide(path).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!known || (folder_only && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)))
        return std::nullopt;
    FileFacts facts;
    facts.volume = info.dwVolumeSerialNumber;
    facts.index = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return facts;
}

}  // namespace

std::optional<FileFacts> folder_facts(const std::string& path) {
    return identity_of(path, true);
}

std::optional<FileFacts> file_identity(const std::string& path) {
    return identity_of(path, false);
}

std::optional<std::string> full_path(const std::string& path) {
    const std::wstring wide = utf8_to_wide(path);
    std::wstring full(32768, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return std::nullopt;
    full.resize(length);
    std::wstring long_form(32768, L'\0');
    const DWORD long_length =
        GetLongPathNameW(full.c_str(), long_form.data(), DWORD(long_form.size()));
    if (long_length > 0 && long_length < long_form.size()) {
        long_form.resize(long_length);
        full = long_form;
    }
    return wide_to_utf8(full);
}

bool path_is_within(const std::string& path, const std::string& folder) {
    // Compared as the file system compares names: in upper case, the slashes made one.
    const auto folded = [](const std::string& text) {
        std::wstring wide = utf8_to_wide(text);
        for (wchar_t& c : wide)
            if (c == L'/') c = L'\\';
        if (!wide.empty()) CharUpperBuffW(wide.data(), DWORD(wide.size()));
        return wide;
    };
    std::wstring inside = folded(path), outer = folded(folder);
    while (outer.size() > 1 && outer.back() == L'\\' && outer[outer.size() - 2] != L':')
        outer.pop_back();
    if (outer.empty() || inside.compare(0, outer.size(), outer) != 0) return false;
    return inside.size() == outer.size() || outer.back() == L'\\' || inside[outer.size()] == L'\\';
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '\\' || last == '/' || last == ':' ? folder + name : folder + "\\" + name;
}

}  // namespace duduziv
