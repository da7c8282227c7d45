// The backend of the Windows program.
#include "toolkit/backend.h"

#include "toolkit/win32/win32_backend.h"

namespace duduziv {

std::unique_ptr<Backend> create_backend() {
    return std::make_unique<Win32Backend>();
}

}  // namespace duduziv
