// POSIX errno values mapped by meaning onto the Windows codes that the messages know.
#pragma once

#include "runtime/io_error.h"

namespace duduziv {

// A known errno becomes its Windows code; any other stays a raw number. Either way the
// errno itself is kept as the system's number.
SysError sys_error_from_errno(int err);

}  // namespace duduziv
