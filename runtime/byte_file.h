// A file addressed by byte: bind a path, open it, position, transfer exact counts, close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/file_system.h"

namespace duduziv {

// Every call is checked as soon as it returns; the first failure throws IoError with the
// system's code, 100 for a short read or 101 for a short write. A transfer, a seek or a size
// on a file that is not open throws 103 and opening one that has no path throws 102, before
// anything reaches the system. Closing a file that is not open does nothing. The file is
// closed when the object goes away, whatever happened.
class ByteFile {
  public:
    ByteFile() = default;
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    // Binds the path (closing a file still open, quietly); opens nothing.
    void bind(std::string path);
    const std::string& path() const { return path_; }
    bool bound() const { return bound_; }
    bool is_open() const { return open_; }

    // Opens the bound file: existing only, for reading and writing (or reading only), shared
    // for both.
    void open_existing(Access access = Access::Read_Write);
    // The same, and the facts the file had as it was opened, in one look where the system
    // allows: what a reader of hundreds of files wants of each.
    FileFacts open_existing_with_facts(Access access = Access::Read_Only);
    // Creates the bound path as a new file, open for reading and writing, with no permission
    // beyond `mode` (POSIX) from the start; false (nothing opened) when something stands there
    // already.
    bool create_new(std::uint32_t mode = 0666);
    // Creates a new file without a name in the folder of `beside`, open for reading and
    // writing; false (nothing made, the file not open) where the file system makes none. The
    // bound path stays empty until give_name.
    bool create_unnamed(const std::string& beside, std::uint32_t mode);
    // Gives the open unnamed file the name `path` and binds it; false when something stands
    // there.
    bool give_name(const std::string& path);
    // Takes the one-Duduziv-at-a-time lock on the open file (held until it is closed); false
    // when another holds it.
    bool lock();
    // Gives the open file `to` this file's permissions, access control list and extended
    // attributes; false when the file system of `to` cannot hold them.
    bool copy_extras_to(ByteFile& to);
    // A lease (see FileSystem::take_lease): whether one was taken (Busy: not while another
    // program has the file open), whether another program opened the file since, and its end.
    enum class Lease { Taken, Busy, None };
    Lease take_lease();
    bool lease_broken();
    // Whether another program opened the file before the lease ended.
    bool drop_lease() noexcept;
    void seek(std::int64_t offset);
    void read_exact(void* buffer, std::size_t count);
    void write_exact(const void* buffer, std::size_t count);
    std::int64_t size();
    FileFacts facts();
    // Gives the file that owner and group (POSIX); false when this user may not.
    bool set_owner(std::uint32_t owner, std::uint32_t group);
    // Gives the open file that time of the last change of its data (ns since 1970, UTC);
    // false, and nothing else, where its file system refuses it: a time not kept is no
    // failure of the write (a share mounted without times, a file this user may write but
    // does not own).
    bool set_modified(std::int64_t modified_ns);
    // Writes what was written through to the disk.
    void flush();
    // Writes what was written through to the disk, leaving out the time of the change.
    void flush_data();
    // Closes the file; the handle counts as closed even when the system reports a failure.
    void close();
    // Closes without reporting anything: for paths that already carry an error.
    void close_quietly() noexcept;

  private:
    // The file system the open file lives on; throws unless the file is open.
    FileSystem& open_fs() const;

    std::string path_;
    bool bound_ = false;
    bool open_ = false;
    NativeHandle handle_ = -1;
    FileSystem* fs_ = nullptr;  // the file system the file was opened on
};

// Opens a bound file for one operation and closes it on every way out.
class OpenedFile {
  public:
    explicit OpenedFile(ByteFile& file, Access access = Access::Read_Write) : file_(file) {
        file_.open_existing(access);
    }
    ~OpenedFile() { file_.close_quietly(); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    ByteFile* operator->() { return &file_; }
    ByteFile& operator*() { return file_; }

  private:
    ByteFile& file_;
};

}  // namespace duduziv
