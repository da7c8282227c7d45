// A file system held in memory, for fuzz targets that must run fast: files by path, no folders.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/file_system.h"

namespace duduziv::test {

class MemoryFileSystem final : public FileSystem {
  public:
    void put(const std::string& path, std::string_view bytes);
    // The file's bytes, or nullptr when there is none.
    const std::string* get(const std::string& path) const;
    std::vector<std::string> paths() const;
    int open_handles() const { return static_cast<int>(open_.size()); }

    SysError probe(const std::string& path, PathKind& kind) override;
    SysError resolve(const std::string& path, std::string& resolved) override;
    SysError open(const std::string& path, Access access, NativeHandle& handle) override;
    SysError seek(NativeHandle handle, std::int64_t offset) override;
    SysError read(NativeHandle handle, void* buffer, std::size_t count, std::size_t& done) override;
    SysError write(NativeHandle handle, const void* buffer, std::size_t count,
                   std::size_t& done) override;
    SysError size(NativeHandle handle, std::int64_t& size) override;
    SysError facts(NativeHandle handle, FileFacts& facts) override;
    SysError path_facts(const std::string& path, FileFacts& facts) override;
    SysError close(NativeHandle handle) override;
    SysError create_new(const std::string& path, std::uint32_t mode, NativeHandle& handle) override;
    SysError set_owner(NativeHandle handle, std::uint32_t owner, std::uint32_t group) override;
    SysError flush(NativeHandle handle) override;
    SysError replace(const std::string& from, const std::string& to) override;
    SysError link(const std::string& existing, const std::string& link) override;
    SysError remove(const std::string& path) override;
    // Files in memory have no permissions: only both must exist.
    SysError copy_permissions(const std::string& from, const std::string& to) override;

  private:
    struct OpenFile {
        std::shared_ptr<std::string> bytes;
        std::int64_t at = 0;
        bool writable = true;
    };
    OpenFile* find(NativeHandle handle);
    NativeHandle add(std::shared_ptr<std::string> bytes, bool writable = true);

    std::map<std::string, std::shared_ptr<std::string>> files_;  // a link shares the bytes
    std::map<NativeHandle, OpenFile> open_;
    NativeHandle next_ = 3;
};

}  // namespace duduziv::test
