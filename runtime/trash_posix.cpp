// The freedesktop trash through GIO, which keeps a file on another file system than the home
// folder in that file system's own trash. GIO is opened when a file is first trashed: linked
// in, its libraries and their set-up would slow the start of every command.
#include <dlfcn.h>
#include <gio/gio.h>  // its types; the functions are looked up in the library once opened

#include <memory>

#include "runtime/file_system.h"
#include "runtime/io_error.h"

namespace duduziv {

namespace {

struct Gio {
    decltype(&g_file_new_for_path) file_new_for_path;
    decltype(&g_file_trash) file_trash;
    decltype(&g_object_unref) object_unref;
    decltype(&g_error_free) error_free;
    decltype(&g_io_error_quark) io_error_quark;
};

template <typename Function>
Function look_up(void* library, const char* name) {
    return reinterpret_cast<Function>(::dlsym(library, name));
}

// GIO, or null where the system has none.
const Gio* gio() {
    static const Gio* const loaded = []() -> const Gio* {
        void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static const Gio functions{
            look_up<decltype(&g_file_new_for_path)>(library, "g_file_new_for_path"),
            look_up<decltype(&g_file_trash)>(library, "g_file_trash"),
            look_up<decltype(&g_object_unref)>(library, "g_object_unref"),
            look_up<decltype(&g_error_free)>(library, "g_error_free"),
            look_up<decltype(&g_io_error_quark)>(library, "g_io_error_quark")};
        if (!functions.file_new_for_path || !functions.file_trash || !functions.object_unref ||
            !functions.error_free || !functions.io_error_quark)
            return nullptr;
        return &functions;
    }();
    return loaded;
}

int code_of(const GError& error, const Gio& g) {
    if (error.domain != g.io_error_quark()) return kNotSupported;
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
    const Gio* const g = gio();
    if (!g) return SysError::from_system(kNotSupported, 0);  // no GIO: no trash to be had
    const auto unref = [g](GFile* file) { g->object_unref(file); };
    const std::unique_ptr<GFile, decltype(unref)> file(g->file_new_for_path(path.c_str()), unref);
    GError* raw = nullptr;
    if (g->file_trash(file.get(), nullptr, &raw)) return {};
    const auto free_error = [g](GError* error) { g->error_free(error); };
    const std::unique_ptr<GError, decltype(free_error)> error(raw, free_error);
    return SysError::from_system(error ? code_of(*error, *g) : kNotSupported,
                                 error ? error->code : 0);
}

}  // namespace duduziv
