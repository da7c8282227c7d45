// The byte-addressed file over the current file system.
#include "runtime/byte_file.h"

#include <utility>

namespace duduziv {

ByteFile::~ByteFile() {
    close_quietly();
}

void ByteFile::bind(std::string path) {
    close_quietly();
    path_ = std::move(path);
    bound_ = true;
}

FileSystem& ByteFile::open_fs() const {
    if (!is_open()) throw IoError(bound_ ? kFileNotOpen : kFileNotAssigned);
    return *fs_;
}

void ByteFile::open_existing(Access access) {
    if (!bound_) throw IoError(kFileNotAssigned);
    close_quietly();
    FileSystem& system = current_file_system();
    NativeHandle handle = -1;
    if (SysError error = system.open(path_, access, handle)) throw IoError(error);
    fs_ = &system;
    handle_ = handle;
    open_ = true;
}

FileFacts ByteFile::open_existing_with_facts(Access access) {
    if (!bound_) throw IoError(kFileNotAssigned);
    close_quietly();
    FileSystem& system = current_file_system();
    NativeHandle handle = -1;
    FileFacts facts;
    if (SysError error = system.open_with_facts(path_, access, handle, facts)) throw IoError(error);
    fs_ = &system;
    handle_ = handle;
    open_ = true;
    return facts;
}

bool ByteFile::create_new(std::uint32_t mode) {
    if (!bound_) throw IoError(kFileNotAssigned);
    close_quietly();
    FileSystem& system = current_file_system();
    NativeHandle handle = -1;
    SysError error = system.create_new(path_, mode, handle);
    if (error.code == kFileExists && !error.raw) return false;
    if (error) throw IoError(error);
    fs_ = &system;
    handle_ = handle;
    open_ = true;
    return true;
}

bool ByteFile::create_unnamed(const std::string& beside, std::uint32_t mode) {
    close_quietly();
    FileSystem& system = current_file_system();
    NativeHandle handle = -1;
    SysError error = system.create_unnamed(beside, mode, handle);
    if (error.code == kNotSupported && !error.raw) return false;
    if (error) throw IoError(error);
    path_.clear();
    bound_ = true;
    fs_ = &system;
    handle_ = handle;
    open_ = true;
    return true;
}

bool ByteFile::give_name(const std::string& path) {
    SysError error = open_fs().name_unnamed(handle_, path);
    if (error.code == kFileExists && !error.raw) return false;
    if (error) throw IoError(error);
    path_ = path;
    return true;
}

bool ByteFile::lock() {
    bool taken = false;
    if (SysError error = open_fs().lock(handle_, taken)) throw IoError(error);
    return taken;
}

bool ByteFile::copy_extras_to(ByteFile& to) {
    FileSystem& system = open_fs();
    if (!to.open_) throw IoError(kFileNotOpen);
    SysError error = system.copy_extras(handle_, to.handle_);
    if (error.code == kNotSupported && !error.raw) return false;
    if (error) throw IoError(error);
    return true;
}

ByteFile::Lease ByteFile::take_lease() {
    bool taken = false;
    SysError error = open_fs().take_lease(handle_, taken);
    if (error.code == kSharingViolation && !error.raw) return Lease::Busy;
    if (error) throw IoError(error);
    return taken ? Lease::Taken : Lease::None;
}

bool ByteFile::lease_broken() {
    return open_fs().lease_broken(handle_);
}

bool ByteFile::drop_lease() noexcept {
    return open_ && fs_->drop_lease(handle_);
}

void ByteFile::seek(std::int64_t offset) {
    if (SysError error = open_fs().seek(handle_, offset)) throw IoError(error);
}

void ByteFile::read_exact(void* buffer, std::size_t count) {
    FileSystem& system = open_fs();
    auto* at = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        std::size_t done = 0;
        if (SysError error = system.read(handle_, at, count, done)) throw IoError(error);
        if (done == 0) throw IoError(kShortRead);
        at += done;
        count -= done;
    }
}

void ByteFile::write_exact(const void* buffer, std::size_t count) {
    FileSystem& system = open_fs();
    const auto* at = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        std::size_t done = 0;
        if (SysError error = system.write(handle_, at, count, done)) throw IoError(error);
        if (done == 0) throw IoError(kShortWrite);
        at += done;
        count -= done;
    }
}

std::int64_t ByteFile::size() {
    std::int64_t value = 0;
    if (SysError error = open_fs().size(handle_, value)) throw IoError(error);
    return value;
}

FileFacts ByteFile::facts() {
    FileFacts facts;
    if (SysError error = open_fs().facts(handle_, facts)) throw IoError(error);
    return facts;
}

bool ByteFile::set_owner(std::uint32_t owner, std::uint32_t group) {
    SysError error = open_fs().set_owner(handle_, owner, group);
    if (error.code == kAccessDenied && !error.raw) return false;
    if (error) throw IoError(error);
    return true;
}

bool ByteFile::set_modified(std::int64_t modified_ns) {
    return !open_fs().set_modified(handle_, modified_ns);
}

void ByteFile::flush_data() {
    if (SysError error = open_fs().flush_data(handle_)) throw IoError(error);
}

void ByteFile::flush() {
    if (SysError error = open_fs().flush(handle_)) throw IoError(error);
}

void ByteFile::close() {
    if (!open_) return;
    open_ = false;
    if (SysError error = fs_->close(handle_)) throw IoError(error);
}

void ByteFile::close_quietly() noexcept {
    if (!open_) return;
    open_ = false;
    (void)fs_->close(handle_);
}

}  // namespace duduziv
