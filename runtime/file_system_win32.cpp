// The file system of Windows: the system's codes are passed on unchanged.
#include <windows.h>

#include "runtime/file_system.h"
#include "runtime/last_error_win32.h"
#include "runtime/utf16.h"

namespace duduziv {

namespace {

HANDLE handle_of(NativeHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The volume and the index of an open file, which name it while it exists.
// A file time (100 ns since 1601) as ns since 1970.
std::int64_t unix_ns_of(const FILETIME& time) {
    const std::int64_t ticks = static_cast<std::int64_t>(
        static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
    return (ticks - 116444736000000000LL) * 100;
}

SysError facts_of(HANDLE h, FileFacts& facts) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) return last_error();
    facts = {};
    facts.links = info.nNumberOfLinks;
    facts.volume = info.dwVolumeSerialNumber;
    facts.index = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    facts.modified_ns = unix_ns_of(info.ftLastWriteTime);
    facts.size = static_cast<std::int64_t>(static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 |
                                           info.nFileSizeLow);
    return {};
}

// Whole transfers are split so that one call never asks for more than a DWORD holds.
constexpr std::size_t kMaxTransfer = 1u << 30;

class Win32FileSystem final : public FileSystem {
  public:
    SysError probe(const std::string& path, PathKind& kind) override {
        DWORD attributes = GetFileAttributesW(utf8_to_wide(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            DWORD code = GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
                code == ERROR_INVALID_NAME || code == ERROR_BAD_PATHNAME ||
                code == ERROR_FILENAME_EXCED_RANGE || code == ERROR_INVALID_DRIVE) {
                kind = PathKind::Missing;
                return {};
            }
            return SysError::from_system(static_cast<int>(code), static_cast<int>(code));
        }
        kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Regular;
        return {};
    }

    // Windows and Wine follow a link (a symbolic link, a junction, or under Wine a link of
    // the host's file system) to the file, whose own path the opened handle gives; a path
    // that leads to the file directly stays as the caller spelled it.
    SysError resolve(const std::string& path, std::string& resolved) override {
        const std::wstring wide = utf8_to_wide(path);
        HANDLE h =
            CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return last_error();
        std::wstring final_path(MAX_PATH, L'\0');
        DWORD length = 0;
        for (;;) {
            length = GetFinalPathNameByHandleW(h, final_path.data(),
                                               static_cast<DWORD>(final_path.size()),
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            if (length < final_path.size()) break;
            final_path.resize(length + 1);
        }
        SysError error = length == 0 ? last_error() : SysError{};
        CloseHandle(h);
        if (error) return error;
        final_path.resize(length);
        if (final_path.rfind(L"\\\\?\\UNC\\", 0) == 0)
            final_path = L"\\\\" + final_path.substr(8);
        else if (final_path.rfind(L"\\\\?\\", 0) == 0)
            final_path = final_path.substr(4);
        resolved = same_path(wide, final_path) ? path : wide_to_utf8(final_path);
        return {};
    }

    SysError open(const std::string& path, Access access, NativeHandle& handle) override {
        const DWORD rights =
            access == Access::Read_Only ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
        // A file open to write may be replaced meanwhile: a grow puts its new file in the
        // place of the one it holds open (and locked).
        const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        HANDLE h = CreateFileW(utf8_to_wide(path).c_str(), rights, sharing, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const SysError error = last_error();
            // Windows refuses a folder opened as a file as access denied: it is no file.
            const DWORD attributes = GetFileAttributesW(utf8_to_wide(path).c_str());
            if (error.code == kAccessDenied && attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY))
                return SysError::not_regular_file();
            return error;
        }
        // Devices and pipes (CON, NUL, \\.\pipe\...) are no saved games and may block.
        if (GetFileType(h) != FILE_TYPE_DISK) {
            CloseHandle(h);
            return SysError::not_regular_file();
        }
        handle = reinterpret_cast<NativeHandle>(h);
        return {};
    }

    SysError seek(NativeHandle handle, std::int64_t offset) override {
        LARGE_INTEGER distance;
        distance.QuadPart = offset;
        if (!SetFilePointerEx(handle_of(handle), distance, nullptr, FILE_BEGIN))
            return last_error();
        return {};
    }

    SysError read(NativeHandle handle, void* buffer, std::size_t count,
                  std::size_t& done) override {
        DWORD got = 0;
        DWORD ask = static_cast<DWORD>(count < kMaxTransfer ? count : kMaxTransfer);
        if (!ReadFile(handle_of(handle), buffer, ask, &got, nullptr)) return last_error();
        done = got;
        return {};
    }

    SysError write(NativeHandle handle, const void* buffer, std::size_t count,
                   std::size_t& done) override {
        DWORD put = 0;
        DWORD ask = static_cast<DWORD>(count < kMaxTransfer ? count : kMaxTransfer);
        if (!WriteFile(handle_of(handle), buffer, ask, &put, nullptr)) return last_error();
        done = put;
        return {};
    }

    SysError size(NativeHandle handle, std::int64_t& size) override {
        LARGE_INTEGER value;
        if (!GetFileSizeEx(handle_of(handle), &value)) return last_error();
        size = value.QuadPart;
        return {};
    }

    SysError facts(NativeHandle handle, FileFacts& facts) override {
        return facts_of(handle_of(handle), facts);
    }

    // Opened for its attributes only, shared with everyone, a link itself and not its target.
    SysError path_facts(const std::string& path, FileFacts& facts) override {
        HANDLE h = CreateFileW(utf8_to_wide(path).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) return last_error();
        SysError error = facts_of(h, facts);
        CloseHandle(h);
        return error;
    }

    SysError close(NativeHandle handle) override {
        if (!CloseHandle(handle_of(handle))) return last_error();
        return {};
    }

    SysError create_new(const std::string& path, std::uint32_t, NativeHandle& handle) override {
        HANDLE h =
            CreateFileW(utf8_to_wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return exists_as_file_exists(last_error());
        handle = reinterpret_cast<NativeHandle>(h);
        return {};
    }

    // A new file is the creating user's; Windows keeps no owner by the POSIX rules.
    SysError set_owner(NativeHandle, std::uint32_t, std::uint32_t) override { return {}; }

    SysError set_modified(NativeHandle handle, std::int64_t modified_ns) override {
        // In 100 ns since 1601, the last access and the creation left as they are.
        const std::uint64_t ticks =
            static_cast<std::uint64_t>(modified_ns / 100 + 116444736000000000LL);
        FILETIME time;
        time.dwLowDateTime = static_cast<DWORD>(ticks);
        time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
        if (!SetFileTime(handle_of(handle), nullptr, nullptr, &time)) return last_error();
        return {};
    }

    SysError flush(NativeHandle handle) override {
        if (!FlushFileBuffers(handle_of(handle))) return last_error();
        return {};
    }

    SysError replace(const std::string& from, const std::string& to) override {
        if (!MoveFileExW(utf8_to_wide(from).c_str(), utf8_to_wide(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return last_error();
        return {};
    }

    SysError link(const std::string& existing, const std::string& link) override {
        if (!CreateHardLinkW(utf8_to_wide(link).c_str(), utf8_to_wide(existing).c_str(), nullptr)) {
            SysError error = exists_as_file_exists(last_error());
            // What FAT32, exFAT, some network shares and another drive say.
            switch (error.system) {
                case ERROR_INVALID_FUNCTION:
                case ERROR_NOT_SUPPORTED:
                case ERROR_NOT_SAME_DEVICE:
                case ERROR_TOO_MANY_LINKS:
                case ERROR_CALL_NOT_IMPLEMENTED:
                    return SysError::from_system(kNotSupported, error.system);
                default:
                    return error;
            }
        }
        return {};
    }

    // A read-only file goes as it would on POSIX, where what counts is the folder: its
    // attribute is taken off first (and put back where the file still cannot go). Only our own
    // files are removed: a new file or a backup that took the save's attributes.
    SysError remove(const std::string& path) override {
        const std::wstring wide = utf8_to_wide(path);
        if (DeleteFileW(wide.c_str())) return {};
        const SysError error = last_error();
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (error.system != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
            !(attributes & FILE_ATTRIBUTE_READONLY))
            return error;
        const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
        if (!SetFileAttributesW(wide.c_str(), writable ? writable : FILE_ATTRIBUTE_NORMAL))
            return error;
        if (DeleteFileW(wide.c_str())) return {};
        const SysError still = last_error();
        SetFileAttributesW(wide.c_str(), attributes);
        return still;
    }

    SysError copy_permissions(const std::string& from, const std::string& to) override {
        constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        DWORD attributes = GetFileAttributesW(utf8_to_wide(from).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return last_error();
        attributes &= kKept;
        if (!SetFileAttributesW(utf8_to_wide(to).c_str(),
                                attributes ? attributes : FILE_ATTRIBUTE_NORMAL))
            return last_error();
        return {};
    }

    // Byte-range locks are mandatory on Windows: the one byte locked lies far past the end
    // of any save, so that the game's own reads and writes are never refused.
    SysError lock(NativeHandle handle, bool& taken) override {
        OVERLAPPED at{};
        at.OffsetHigh = kLockOffsetHigh;
        taken = true;
        if (LockFileEx(handle_of(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                       0, &at))
            return {};
        const DWORD code = GetLastError();
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) {
            taken = false;
            return {};
        }
        // A file system without locks holds nobody off.
        if (code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION) return {};
        return SysError::from_system(static_cast<int>(code), static_cast<int>(code));
    }

    // The open that a replace makes of the file (to delete it), and closed again at once.
    SysError check_replaceable(const std::string& path) override {
        HANDLE h = CreateFileW(utf8_to_wide(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return last_error();
        CloseHandle(h);
        return {};
    }

    SysError replace_keeping(const std::string& from, const std::string& to,
                             const std::string& backup) override {
        if (!ReplaceFileW(utf8_to_wide(to).c_str(), utf8_to_wide(from).c_str(),
                          backup.empty() ? nullptr : utf8_to_wide(backup).c_str(),
                          REPLACEFILE_WRITE_THROUGH, nullptr, nullptr))
            return last_error();
        return {};
    }

    bool replace_keeps_backup() override { return true; }

  private:
    static constexpr DWORD kLockOffsetHigh = 0x40000000;  // 2^62, beyond any file

    // The full path that `path` stands for, compared as Windows compares names.
    static bool same_path(const std::wstring& path, const std::wstring& final_path) {
        DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        if (length == 0) return false;
        std::wstring full(length, L'\0');
        length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
        full.resize(length);
        return CompareStringOrdinal(full.c_str(), static_cast<int>(full.size()), final_path.c_str(),
                                    static_cast<int>(final_path.size()), TRUE) == CSTR_EQUAL;
    }

    // Windows says "already exists" in two ways; the callers know one.
    static SysError exists_as_file_exists(SysError error) {
        if (error.code == static_cast<int>(ERROR_ALREADY_EXISTS)) return SysError::of(kFileExists);
        return error;
    }
};

}  // namespace

FileSystem& system_file_system() {
    static Win32FileSystem instance;
    return instance;
}

}  // namespace duduziv
