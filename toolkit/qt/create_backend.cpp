// The backend of the Qt program.
#include "toolkit/backend.h"

#include "toolkit/qt/qt_backend.h"

namespace duduziv {

std::unique_ptr<Backend> create_backend() {
    return std::make_unique<qt::QtBackend>();
}

}  // namespace duduziv
