// A file system that passes every call to the system's and fails the ones a test picks.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/file_system.h"

namespace duduziv::test {

enum class Call {
    Probe,
    Resolve,
    Open,
    Seek,
    Read,
    Write,
    Size,
    Facts,
    PathFacts,
    Close,
    Create,
    Owner,
    Flush,
    SetModified,
    Replace,
    Link,
    Remove,
    Permissions,
    Lock,
    CreateUnnamed,
    NameUnnamed,
    Exchange,
    Extras,
    Replaceable,
    ReplaceKeeping
};

class FaultyFileSystem final : public FileSystem {
  public:
    // The `nth` call (counted from 1) of that kind fails with `error`.
    void fail(Call call, int nth, SysError error) { faults_[{call, nth}] = error; }
    // The `nth` call of any kind (counted from 1) fails with `error`.
    void fail_call(int nth, SysError error) { any_faults_[nth] = error; }
    // The `nth` transfer of that kind moves no more than `limit` bytes, then reports the end.
    void shorten(Call call, int nth, std::size_t limit) { limits_[{call, nth}] = limit; }
    // The `nth` write (counted from 1) puts its first byte on the disk with its bits flipped,
    // and reports success.
    void corrupt_write(int nth) { corrupted_writes_.insert(nth); }
    // The size that the `nth` size query reports instead of the real one.
    void pretend_size(int nth, std::int64_t size) { sizes_[nth] = size; }
    // Runs `action` just before the `nth` call of that kind reaches the system: the world
    // doing something between two of our calls (another program replacing the file, say).
    void before(Call call, int nth, std::function<void()> action) {
        actions_[{call, nth}] = std::move(action);
    }

    int count(Call call) const;
    // Every call made, in order, as "open", "open read-only", "seek 32", "read 31", ...
    const std::vector<std::string>& log() const { return log_; }
    // Handles still open: each open without its close.
    int open_handles() const { return open_handles_; }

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
    SysError set_modified(NativeHandle handle, std::int64_t modified_ns) override;
    SysError flush(NativeHandle handle) override;
    SysError replace(const std::string& from, const std::string& to) override;
    SysError link(const std::string& existing, const std::string& link) override;
    SysError remove(const std::string& path) override;
    SysError copy_permissions(const std::string& from, const std::string& to) override;
    SysError lock(NativeHandle handle, bool& taken) override;
    SysError create_unnamed(const std::string& beside, std::uint32_t mode,
                            NativeHandle& handle) override;
    SysError name_unnamed(NativeHandle handle, const std::string& path) override;
    SysError exchange(const std::string& a, const std::string& b) override;
    SysError copy_extras(NativeHandle from, NativeHandle to) override;
    SysError check_replaceable(const std::string& path) override;
    SysError replace_keeping(const std::string& from, const std::string& to,
                             const std::string& backup) override;
    bool replace_keeps_backup() override { return real_.replace_keeps_backup(); }
    // The system's leases, unlogged, only when a test asks for them: an open by the test's
    // own process (the world acting between two calls) would wait for the lease to end.
    void use_leases() { leases_ = true; }
    SysError take_lease(NativeHandle handle, bool& taken) override {
        taken = false;
        return leases_ ? real_.take_lease(handle, taken) : SysError{};
    }
    bool lease_broken(NativeHandle handle) override { return real_.lease_broken(handle); }
    void sync_folder(const std::string& path) override { real_.sync_folder(path); }
    bool drop_lease(NativeHandle handle) override { return real_.drop_lease(handle); }

  private:
    // Counts the call and gives the fault planned for it, if any.
    SysError next(Call call, const std::string& entry);
    std::size_t limit(Call call, std::size_t count) const;

    FileSystem& real_ = system_file_system();
    std::map<std::pair<Call, int>, SysError> faults_;
    std::map<int, SysError> any_faults_;
    std::map<std::pair<Call, int>, std::size_t> limits_;
    std::map<int, std::int64_t> sizes_;
    std::map<std::pair<Call, int>, std::function<void()>> actions_;
    std::set<int> corrupted_writes_;
    std::map<Call, int> counts_;
    std::vector<std::string> log_;
    int open_handles_ = 0;
    bool leases_ = false;
};

}  // namespace duduziv::test
