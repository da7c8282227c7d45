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

SysError FileSystem::open_with_facts(const std::string& path, Access access, NativeHandle& handle,
                                     FileFacts& facts) {
    if (SysError error = open(path, access, handle)) return error;
    if (SysError error = this->facts(handle, facts)) {
        close(handle);
        return error;
    }
    return {};
}

SysError FileSystem::check_writable(const std::string& path) {
    NativeHandle handle{};
    if (SysError error = open(path, Access::Read_Write, handle)) return error;
    return close(handle);
}

SysError FileSystem::set_modified(NativeHandle, std::int64_t) {
    return SysError::of(kNotSupported);
}

SysError FileSystem::lock(NativeHandle, bool& taken) {
    taken = true;
    return {};
}

SysError FileSystem::create_unnamed(const std::string&, std::uint32_t, NativeHandle&) {
    return SysError::of(kNotSupported);
}

SysError FileSystem::name_unnamed(NativeHandle, const std::string&) {
    return SysError::of(kNotSupported);
}

SysError FileSystem::exchange(const std::string&, const std::string&) {
    return SysError::of(kNotSupported);
}

SysError FileSystem::copy_extras(NativeHandle, NativeHandle) {
    return {};
}

SysError FileSystem::take_lease(NativeHandle, bool& taken) {
    taken = false;
    return {};
}

bool FileSystem::lease_broken(NativeHandle) {
    return false;
}

bool FileSystem::drop_lease(NativeHandle) {
    return false;
}

void FileSystem::sync_folder(const std::string&) {}

SysError FileSystem::check_replaceable(const std::string&) {
    return {};
}

SysError FileSystem::replace_keeping(const std::string&, const std::string&, const std::string&) {
    return SysError::of(kNotSupported);
}

SysError writable_error(const std::string& path) {
    return current_file_system().check_writable(path);
}

bool is_folder(const std::string& path) {
    try {
        return probe_path(path) == PathKind::Folder;
    } catch (const IoError&) {
        return false;
    }
}

SysError trash_path(const std::string& path) {
    return current_file_system().trash(path);
}

PathKind probe_path(const std::string& path) {
    PathKind kind = PathKind::Missing;
    if (SysError error = current_file_system().probe(path, kind)) throw IoError(error);
    return kind;
}

void replace_path(const std::string& from, const std::string& to) {
    if (SysError error = current_file_system().replace(from, to)) throw IoError(error);
}

std::string resolved_path(const std::string& path) {
    std::string resolved;
    if (SysError error = current_file_system().resolve(path, resolved)) throw IoError(error);
    return resolved;
}

std::optional<FileFacts> path_facts(const std::string& path) {
    FileFacts facts;
    SysError error = current_file_system().path_facts(path, facts);
    if (!error) return facts;
    if (!error.raw && (error.code == kFileNotFound || error.code == kPathNotFound))
        return std::nullopt;
    throw IoError(error);
}

LinkOutcome link_path(const std::string& existing, const std::string& link) {
    SysError error = current_file_system().link(existing, link);
    if (!error) return LinkOutcome::Linked;
    if (error.raw) throw IoError(error);
    if (error.code == kFileExists) return LinkOutcome::Taken;
    if (error.code == kNotSupported) return LinkOutcome::Unsupported;
    throw IoError(error);
}

void remove_path(const std::string& path) {
    if (SysError error = current_file_system().remove(path)) throw IoError(error);
}

void copy_permissions(const std::string& from, const std::string& to) {
    if (SysError error = current_file_system().copy_permissions(from, to)) throw IoError(error);
}

void remove_path_quietly(const std::string& path) noexcept {
    (void)current_file_system().remove(path);
}

}  // namespace duduziv
