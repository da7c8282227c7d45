// The errno to Windows code table.
#include "runtime/errno_codes.h"

#include <cerrno>

namespace duduziv {

SysError sys_error_from_errno(int err) {
    switch (err) {
        case ENOENT:
            return SysError::of(kFileNotFound);
        case ENOTDIR:
            return SysError::of(kPathNotFound);
        case EMFILE:
        case ENFILE:
            return SysError::of(kTooManyOpenFiles);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return SysError::of(kAccessDenied);
        case EBUSY:
        case ETXTBSY:
        case EAGAIN:
            return SysError::of(kSharingViolation);
        case ENOSPC:
            return SysError::of(kDiskFull);
        default:
            return SysError::raw_errno(err);
    }
}

}  // namespace duduziv
