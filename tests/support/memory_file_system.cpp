// The in-memory file system.
#include "support/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace duduziv::test {

namespace {
constexpr int kInvalidHandle = 6;  // ERROR_INVALID_HANDLE
}

void MemoryFileSystem::put(const std::string& path, std::string_view bytes) {
    // A file that nothing else shares is overwritten in its own storage: a fuzz target puts
    // the same file again and again.
    auto& file = files_[path];
    if (file && file.use_count() == 1)
        file->assign(bytes);
    else
        file = std::make_shared<std::string>(bytes);
}

const std::string* MemoryFileSystem::get(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : it->second.get();
}

std::vector<std::string> MemoryFileSystem::paths() const {
    std::vector<std::string> out;
    for (const auto& entry : files_) out.push_back(entry.first);
    return out;
}

MemoryFileSystem::OpenFile* MemoryFileSystem::find(NativeHandle handle) {
    auto it = open_.find(handle);
    return it == open_.end() ? nullptr : &it->second;
}

NativeHandle MemoryFileSystem::add(std::shared_ptr<std::string> bytes, bool writable) {
    const NativeHandle handle = next_++;
    open_[handle] = OpenFile{std::move(bytes), 0, writable};
    return handle;
}

SysError MemoryFileSystem::probe(const std::string& path, PathKind& kind) {
    kind = files_.count(path) ? PathKind::Regular : PathKind::Missing;
    return {};
}

// A memory holds no symbolic links: every path leads to its own file.
SysError MemoryFileSystem::resolve(const std::string& path, std::string& resolved) {
    if (!files_.count(path)) return SysError::of(kFileNotFound);
    resolved = path;
    return {};
}

SysError MemoryFileSystem::open(const std::string& path, Access access, NativeHandle& handle) {
    auto it = files_.find(path);
    if (it == files_.end()) return SysError::of(kFileNotFound);
    handle = add(it->second, access == Access::Read_Write);
    return {};
}

SysError MemoryFileSystem::seek(NativeHandle handle, std::int64_t offset) {
    OpenFile* file = find(handle);
    if (!file) return SysError::of(kInvalidHandle);
    if (offset < 0) return SysError::of(kNegativeSeek);
    file->at = offset;
    return {};
}

SysError MemoryFileSystem::read(NativeHandle handle, void* buffer, std::size_t count,
                                std::size_t& done) {
    OpenFile* file = find(handle);
    if (!file) return SysError::of(kInvalidHandle);
    const auto size = static_cast<std::int64_t>(file->bytes->size());
    done = file->at >= size ? 0
                            : static_cast<std::size_t>(std::min<std::int64_t>(
                                  static_cast<std::int64_t>(count), size - file->at));
    if (done > 0) std::memcpy(buffer, file->bytes->data() + file->at, done);
    file->at += static_cast<std::int64_t>(done);
    return {};
}

SysError MemoryFileSystem::write(NativeHandle handle, const void* buffer, std::size_t count,
                                 std::size_t& done) {
    OpenFile* file = find(handle);
    if (!file) return SysError::of(kInvalidHandle);
    if (!file->writable) return SysError::of(kAccessDenied);  // opened for reading only
    const auto end = static_cast<std::size_t>(file->at) + count;
    if (file->bytes->size() < end) file->bytes->resize(end, '\0');
    if (count > 0) std::memcpy(file->bytes->data() + file->at, buffer, count);
    file->at += static_cast<std::int64_t>(count);
    done = count;
    return {};
}

SysError MemoryFileSystem::size(NativeHandle handle, std::int64_t& size) {
    OpenFile* file = find(handle);
    if (!file) return SysError::of(kInvalidHandle);
    size = static_cast<std::int64_t>(file->bytes->size());
    return {};
}

SysError MemoryFileSystem::close(NativeHandle handle) {
    return open_.erase(handle) ? SysError{} : SysError::of(kInvalidHandle);
}

// A file is its bytes: a link shares them.
SysError MemoryFileSystem::facts(NativeHandle handle, FileFacts& facts) {
    OpenFile* file = find(handle);
    if (!file) return SysError::of(kInvalidHandle);
    facts = {};
    facts.index = reinterpret_cast<std::uintptr_t>(file->bytes.get());
    facts.size = static_cast<std::int64_t>(file->bytes->size());
    return {};
}

SysError MemoryFileSystem::path_facts(const std::string& path, FileFacts& facts) {
    auto it = files_.find(path);
    if (it == files_.end()) return SysError::of(kFileNotFound);
    facts = {};
    facts.index = reinterpret_cast<std::uintptr_t>(it->second.get());
    facts.size = static_cast<std::int64_t>(it->second->size());
    return {};
}

// Files in memory have no owners.
SysError MemoryFileSystem::set_owner(NativeHandle handle, std::uint32_t, std::uint32_t) {
    return find(handle) ? SysError{} : SysError::of(kInvalidHandle);
}

SysError MemoryFileSystem::create_new(const std::string& path, std::uint32_t,
                                      NativeHandle& handle) {
    if (files_.count(path)) return SysError::of(kFileExists);
    auto bytes = std::make_shared<std::string>();
    files_[path] = bytes;
    handle = add(std::move(bytes));
    return {};
}

SysError MemoryFileSystem::flush(NativeHandle handle) {
    return find(handle) ? SysError{} : SysError::of(kInvalidHandle);
}

SysError MemoryFileSystem::replace(const std::string& from, const std::string& to) {
    auto it = files_.find(from);
    if (it == files_.end()) return SysError::of(kFileNotFound);
    auto bytes = it->second;
    files_.erase(it);
    files_[to] = std::move(bytes);
    return {};
}

SysError MemoryFileSystem::link(const std::string& existing, const std::string& link) {
    auto it = files_.find(existing);
    if (it == files_.end()) return SysError::of(kFileNotFound);
    if (files_.count(link)) return SysError::of(kFileExists);
    files_[link] = it->second;
    return {};
}

SysError MemoryFileSystem::remove(const std::string& path) {
    return files_.erase(path) ? SysError{} : SysError::of(kFileNotFound);
}

SysError MemoryFileSystem::copy_permissions(const std::string& from, const std::string& to) {
    return files_.count(from) && files_.count(to) ? SysError{} : SysError::of(kFileNotFound);
}

}  // namespace duduziv::test
