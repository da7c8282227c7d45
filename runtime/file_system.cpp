// Selection of the file system in use.
#include "runtime/file_system.h"

namespace duduziv {

namespace {
FileSystem* g_current = nullptr;
}

FileSystem& current_file_system() {
    return g_current ? *g_current : system_file_system();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(g_current) {
    g_current = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() {
    g_current = previous_;
}

PathKind probe_path(const std::string& path) {
    PathKind kind = PathKind::Missing;
    if (SysError error = current_file_system().probe(path, kind)) throw IoError(error);
    return kind;
}

}  // namespace duduziv
