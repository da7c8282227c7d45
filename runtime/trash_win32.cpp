// The Recycle Bin through the shell's file operation, which can put the file back.
#include <windows.h>
#include <shellapi.h>

#include <iterator>
#include <string>

#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "runtime/utf16.h"

namespace duduziv {

SysError FileSystem::trash(const std::string& path) {
    if (GetFileAttributesW(utf8_to_wide(path).c_str()) == INVALID_FILE_ATTRIBUTES)
        return SysError::from_system(kFileNotFound, int(GetLastError()));
    // A drive without a Recycle Bin would have the file deleted outright: it stays instead.
    wchar_t full[MAX_PATH * 4];
    const DWORD length =
        GetFullPathNameW(utf8_to_wide(path).c_str(), DWORD(std::size(full)), full, nullptr);
    if (length == 0 || length >= std::size(full))
        return SysError::from_system(kPathNotFound, int(GetLastError()));
    wchar_t root[MAX_PATH * 4];
    if (!GetVolumePathNameW(full, root, DWORD(std::size(root))))
        return SysError::from_system(kNotSupported, int(GetLastError()));
    SHQUERYRBINFO bin{};
    bin.cbSize = sizeof bin;
    if (const HRESULT queried = SHQueryRecycleBinW(root, &bin); FAILED(queried))
        return SysError::from_system(kNotSupported, int(queried));
    // The list of paths ends with an empty one.
    std::wstring from = utf8_to_wide(path);
    from.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // To the Recycle Bin, without a question; where it would be deleted outright instead (a
    // drive with no Recycle Bin), the shell asks first, and a no leaves the file.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_NOERRORUI |
                       FOF_SILENT;
    const int result = SHFileOperationW(&operation);
    if (result != 0) return SysError::from_system(kAccessDenied, result);
    if (operation.fAnyOperationsAborted) return SysError::from_system(kNotSupported, 0);
    if (GetFileAttributesW(utf8_to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return SysError::from_system(kAccessDenied, 0);
    return {};
}

}  // namespace duduziv
