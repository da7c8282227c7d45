// The errno to Windows code table.
#include "runtime/errno_codes.h"

#include <cerrno>

namespace duduziv {

SysError sys_error_from_errno(int err) {
    switch (err) {
        case ENOENT:
            return SysError::from_system(kFileNotFound, err);
        case ENOTDIR:
            return SysError::from_system(kPathNotFound, err);
        case EMFILE:
        case ENFILE:
            return SysError::from_system(kTooManyOpenFiles, err);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return SysError::from_system(kAccessDenied, err);
        case EBUSY:
        case ETXTBSY:
        case EAGAIN:
            return SysError::from_system(kSharingViolation, err);
        case EEXIST:
            return SysError::from_system(kFileExists, err);
        case ENOSPC:
            return SysError::from_system(kDiskFull, err);
        default:
            return SysError::raw_errno(err);
    }
}

}  // namespace duduziv
