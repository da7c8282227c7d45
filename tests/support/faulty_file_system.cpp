// Fault injection over the system's file calls.
#include "support/faulty_file_system.h"

#include <algorithm>

namespace duduziv::test {

int FaultyFileSystem::count(Call call) const {
    auto it = counts_.find(call);
    return it == counts_.end() ? 0 : it->second;
}

SysError FaultyFileSystem::next(Call call, const std::string& entry) {
    int n = ++counts_[call];
    log_.push_back(entry);
    if (auto action = actions_.find({call, n}); action != actions_.end()) action->second();
    if (auto any = any_faults_.find(static_cast<int>(log_.size())); any != any_faults_.end())
        return any->second;
    auto it = faults_.find({call, n});
    return it == faults_.end() ? SysError{} : it->second;
}

std::size_t FaultyFileSystem::limit(Call call, std::size_t count) const {
    auto it = limits_.find({call, this->count(call)});
    return it == limits_.end() ? count : std::min(count, it->second);
}

SysError FaultyFileSystem::probe(const std::string& path, PathKind& kind) {
    if (SysError e = next(Call::Probe, "probe")) return e;
    return real_.probe(path, kind);
}

SysError FaultyFileSystem::resolve(const std::string& path, std::string& resolved) {
    if (SysError e = next(Call::Resolve, "resolve")) return e;
    return real_.resolve(path, resolved);
}

SysError FaultyFileSystem::open(const std::string& path, Access access, NativeHandle& handle) {
    if (SysError e = next(Call::Open, access == Access::Read_Only ? "open read-only" : "open"))
        return e;
    SysError e = real_.open(path, access, handle);
    if (!e) ++open_handles_;
    return e;
}

SysError FaultyFileSystem::seek(NativeHandle handle, std::int64_t offset) {
    if (SysError e = next(Call::Seek, "seek " + std::to_string(offset))) return e;
    return real_.seek(handle, offset);
}

SysError FaultyFileSystem::read(NativeHandle handle, void* buffer, std::size_t count,
                                std::size_t& done) {
    if (SysError e = next(Call::Read, "read " + std::to_string(count))) return e;
    std::size_t allowed = limit(Call::Read, count);
    if (allowed < count) {
        // A short transfer: what is allowed, then nothing more for this call's caller.
        SysError e = real_.read(handle, buffer, allowed, done);
        limits_[{Call::Read, this->count(Call::Read) + 1}] = 0;
        return e;
    }
    return real_.read(handle, buffer, count, done);
}

SysError FaultyFileSystem::write(NativeHandle handle, const void* buffer, std::size_t count,
                                 std::size_t& done) {
    if (SysError e = next(Call::Write, "write " + std::to_string(count))) return e;
    if (count > 0 && corrupted_writes_.count(this->count(Call::Write))) {
        std::string bytes(static_cast<const char*>(buffer), count);
        bytes[0] = static_cast<char>(~bytes[0]);
        return real_.write(handle, bytes.data(), count, done);
    }
    std::size_t allowed = limit(Call::Write, count);
    if (allowed < count) {
        SysError e = real_.write(handle, buffer, allowed, done);
        limits_[{Call::Write, this->count(Call::Write) + 1}] = 0;
        return e;
    }
    return real_.write(handle, buffer, count, done);
}

SysError FaultyFileSystem::size(NativeHandle handle, std::int64_t& size) {
    if (SysError e = next(Call::Size, "size")) return e;
    SysError e = real_.size(handle, size);
    auto it = sizes_.find(count(Call::Size));
    if (!e && it != sizes_.end()) size = it->second;
    return e;
}

SysError FaultyFileSystem::facts(NativeHandle handle, FileFacts& facts) {
    if (SysError e = next(Call::Facts, "facts")) return e;
    return real_.facts(handle, facts);
}

SysError FaultyFileSystem::path_facts(const std::string& path, FileFacts& facts) {
    if (SysError e = next(Call::PathFacts, "path facts")) return e;
    return real_.path_facts(path, facts);
}

SysError FaultyFileSystem::close(NativeHandle handle) {
    SysError planned = next(Call::Close, "close");
    // The handle is released either way, as the system does with a failing close.
    SysError e = real_.close(handle);
    --open_handles_;
    return planned ? planned : e;
}

SysError FaultyFileSystem::create_new(const std::string& path, std::uint32_t mode,
                                      NativeHandle& handle) {
    if (SysError e = next(Call::Create, "create")) return e;
    SysError e = real_.create_new(path, mode, handle);
    if (!e) ++open_handles_;
    return e;
}

SysError FaultyFileSystem::set_owner(NativeHandle handle, std::uint32_t owner,
                                     std::uint32_t group) {
    if (SysError e = next(Call::Owner, "owner")) return e;
    return real_.set_owner(handle, owner, group);
}

SysError FaultyFileSystem::set_modified(NativeHandle handle, std::int64_t modified_ns) {
    if (SysError e = next(Call::SetModified, "set modified")) return e;
    return real_.set_modified(handle, modified_ns);
}

SysError FaultyFileSystem::flush(NativeHandle handle) {
    if (SysError e = next(Call::Flush, "flush")) return e;
    return real_.flush(handle);
}

SysError FaultyFileSystem::replace(const std::string& from, const std::string& to) {
    if (SysError e = next(Call::Replace, "replace")) return e;
    return real_.replace(from, to);
}

SysError FaultyFileSystem::link(const std::string& existing, const std::string& link) {
    if (SysError e = next(Call::Link, "link")) return e;
    return real_.link(existing, link);
}

SysError FaultyFileSystem::remove(const std::string& path) {
    if (SysError e = next(Call::Remove, "remove")) return e;
    return real_.remove(path);
}

SysError FaultyFileSystem::copy_permissions(const std::string& from, const std::string& to) {
    if (SysError e = next(Call::Permissions, "permissions")) return e;
    return real_.copy_permissions(from, to);
}

SysError FaultyFileSystem::lock(NativeHandle handle, bool& taken) {
    if (SysError e = next(Call::Lock, "lock")) return e;
    return real_.lock(handle, taken);
}

SysError FaultyFileSystem::create_unnamed(const std::string& beside, std::uint32_t mode,
                                          NativeHandle& handle) {
    if (SysError e = next(Call::CreateUnnamed, "create unnamed")) return e;
    SysError e = real_.create_unnamed(beside, mode, handle);
    if (!e) ++open_handles_;
    return e;
}

SysError FaultyFileSystem::name_unnamed(NativeHandle handle, const std::string& path) {
    if (SysError e = next(Call::NameUnnamed, "name")) return e;
    return real_.name_unnamed(handle, path);
}

SysError FaultyFileSystem::exchange(const std::string& a, const std::string& b) {
    if (SysError e = next(Call::Exchange, "exchange")) return e;
    return real_.exchange(a, b);
}

SysError FaultyFileSystem::copy_extras(NativeHandle from, NativeHandle to) {
    if (SysError e = next(Call::Extras, "extras")) return e;
    return real_.copy_extras(from, to);
}

SysError FaultyFileSystem::check_replaceable(const std::string& path) {
    if (SysError e = next(Call::Replaceable, "replaceable")) return e;
    return real_.check_replaceable(path);
}

SysError FaultyFileSystem::replace_keeping(const std::string& from, const std::string& to,
                                           const std::string& backup) {
    if (SysError e = next(Call::ReplaceKeeping, "replace keeping")) return e;
    return real_.replace_keeping(from, to, backup);
}

}  // namespace duduziv::test
