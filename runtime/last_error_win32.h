// The calling thread's last Windows error as the file routines report it.
#pragma once

#include <windows.h>

#include "runtime/io_error.h"

namespace duduziv {

// GetLastError's code, passed on unchanged; a call that failed without setting one counts as
// a general failure, never as success.
inline SysError last_error() {
    DWORD code = GetLastError();
    if (code == 0) return SysError::of(static_cast<int>(ERROR_GEN_FAILURE));
    return SysError::from_system(static_cast<int>(code), static_cast<int>(code));
}

}  // namespace duduziv
