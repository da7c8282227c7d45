// Reading a folder with FindFirstFileW and FindNextFileW.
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

std::vector<std::string> list_folder(const std::string& path) {
    // A path that is no folder at all is told apart from an empty one.
    DWORD attributes = GetFileAttributesW(utf8_to_wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw IoError(last_error());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) throw IoError(SysError::of(kPathNotFound));

    WIN32_FIND_DATAW data{};
    FindHandle find(utf8_to_wide(path_in_folder(path, "*")), data);
    std::vector<std::string> names;
    if (find.get() == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return names;
        throw IoError(last_error());
    }
    do {
        std::string name = wide_to_utf8(data.cFileName);
        if (name != "." && name != "..") names.push_back(std::move(name));
    } while (FindNextFileW(find.get(), &data));
    if (GetLastError() != ERROR_NO_MORE_FILES) throw IoError(last_error());
    std::sort(names.begin(), names.end());
    return names;
}

std::string path_in_folder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '\\' || last == '/' || last == ':' ? folder + name : folder + "\\" + name;
}

}  // namespace duduziv
