// The freedesktop trash through GIO, which keeps a file on another file system than the home
// folder in that file system's own trash.
#include <gio/gio.h>

#include <memory>

#include "runtime/file_system.h"
#include "runtime/io_error.h"

namespace duduziv {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

int code_of(const GError& error) {
    if (error.domain != G_IO_ERROR) return kNotSupported;
    switch (error.code) {
        case G_IO_ERROR_NOT_FOUND:
            return kFileNotFound;
        case G_IO_ERROR_PERMISSION_DENIED:
        case G_IO_ERROR_READ_ONLY:
            return kAccessDenied;
        case G_IO_ERROR_NO_SPACE:
            return kDiskFull;
        case G_IO_ERROR_BUSY:
            return kSharingViolation;
        default:
            return kNotSupported;  // no trash that takes it: nothing was done
    }
}

}  // namespace

SysError FileSystem::trash(const std::string& path) {
    const std::unique_ptr<GFile, GObjectUnref> file(g_file_new_for_path(path.c_str()));
    GError* raw = nullptr;
    if (g_file_trash(file.get(), nullptr, &raw)) return {};
    const std::unique_ptr<GError, GErrorFree> error(raw);
    return SysError::from_system(error ? code_of(*error) : kNotSupported, error ? error->code : 0);
}

}  // namespace duduziv
