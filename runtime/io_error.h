// I/O errors of the file routines: a numeric code and the message shown for it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace duduziv {

// Codes that the file routines give on their own, beside the operating system's.
inline constexpr int kShortRead = 100;        // a read transferred fewer bytes than asked
inline constexpr int kShortWrite = 101;       // a write transferred fewer bytes than asked
inline constexpr int kFileNotAssigned = 102;  // a file used before a path was bound to it
inline constexpr int kFileNotOpen = 103;      // a file used while it is not open
inline constexpr int kFileNotFound = 2;       // ERROR_FILE_NOT_FOUND
inline constexpr int kPathNotFound = 3;       // ERROR_PATH_NOT_FOUND
inline constexpr int kTooManyOpenFiles = 4;   // ERROR_TOO_MANY_OPEN_FILES
inline constexpr int kAccessDenied = 5;       // ERROR_ACCESS_DENIED
inline constexpr int kSharingViolation = 32;  // ERROR_SHARING_VIOLATION
inline constexpr int kLockViolation = 33;     // ERROR_LOCK_VIOLATION
inline constexpr int kNotSupported = 50;      // ERROR_NOT_SUPPORTED
inline constexpr int kFileExists = 80;        // ERROR_FILE_EXISTS
inline constexpr int kDiskFull = 112;         // ERROR_DISK_FULL
inline constexpr int kNegativeSeek = 131;     // ERROR_NEGATIVE_SEEK
inline constexpr int kFileTooLarge = 223;     // ERROR_FILE_TOO_LARGE

// What a failed system call reports: a code, whether that code is one of ours (Windows codes
// and the ones above) or a raw errno that must be shown only as a number, and the number the
// system itself gave (errno, or GetLastError on Windows), 0 when the failure is the program's
// own finding (a short read, say). Two errors with the same code (EACCES and EIO are both 5)
// stay apart by that number.
struct SysError {
    int code = 0;
    bool raw = false;  // a raw errno: shown as "I/O error N", never by the message table
    int system = 0;
    // The path leads to no regular file (a folder, a pipe, a device): refused before any
    // transfer, with the code that Windows gives a folder opened as a file.
    bool not_regular = false;

    explicit operator bool() const { return code != 0; }
    static SysError of(int code) { return {code, false, 0, false}; }
    static SysError raw_errno(int err) { return {err, true, err, false}; }
    // A code of ours that stands for what the system reported as `system`.
    static SysError from_system(int code, int system) { return {code, false, system, false}; }
    static SysError not_regular_file() { return {kAccessDenied, false, 0, true}; }
};

// The message of a code: "File not found", ..., "I/O error N".
std::string io_error_message(int code);

// The text of an error box: the message with a full stop added when its last character
// sorts above "." (so a message ending in "!" or ")" gets none).
std::string with_full_stop(std::string message);

class IoError : public std::runtime_error {
  public:
    explicit IoError(int code);
    explicit IoError(SysError error);

    int code() const { return code_; }
    // The system's own number for the failure, 0 when the program found it (SysError::system).
    int system_code() const { return system_code_; }
    // What stands at the path is no regular file (SysError::not_regular).
    bool not_regular_file() const { return not_regular_; }
    // The message followed by its full stop, as the error box shows it.
    std::string display_text() const { return with_full_stop(what()); }
    // Files that an earlier run left beside the file the failed operation worked on (its new
    // files, where it was ended before it could remove them), for the report to name whatever
    // became of the operation; none for most errors.
    const std::vector<std::string>& leftovers() const { return leftovers_; }
    void set_leftovers(std::vector<std::string> leftovers) { leftovers_ = std::move(leftovers); }

  private:
    int code_;
    int system_code_ = 0;
    bool not_regular_ = false;
    std::vector<std::string> leftovers_;
};

}  // namespace duduziv
