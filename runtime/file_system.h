// The one seam between the file routines and the operating system: real or injected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/io_error.h"

namespace duduziv {

enum class PathKind { Missing, Folder, Regular, Other };

using NativeHandle = std::intptr_t;  // a file descriptor or a HANDLE

// Which file a handle or a path stands for and, on POSIX systems, whose it is.
struct FileFacts {
    std::uint64_t volume = 0;  // the device; on Windows the volume's serial number
    std::uint64_t index = 0;   // the inode; on Windows the file's index on its volume
    std::uint32_t mode = 0;    // the permission bits (07777); 0 on Windows
    std::uint32_t owner = 0;   // the user and the group; 0 on Windows
    std::uint32_t group = 0;
    std::int64_t modified_ns = 0;  // the last change of its data, in ns since 1970 (UTC)
    std::uint32_t links = 1;       // the file's names (hard links)
    std::int64_t size = 0;         // its length in bytes
};

inline bool same_file(const FileFacts& a, const FileFacts& b) {
    return a.volume == b.volume && a.index == b.index;
}

// How an existing file is opened: for reading and writing, or for reading only (a file
// that this user may not write can still be shown).
enum class Access { Read_Write, Read_Only };

// Every call returns an empty SysError on success. Paths are UTF-8.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // What stands at the path, links followed. Nothing there is Missing, not an error.
    virtual SysError probe(const std::string& path, PathKind& kind) = 0;
    // The path of the existing file that `path` leads to: `path` itself unless a symbolic
    // link stands in its way, else the file at the end of the links, as a full path.
    virtual SysError resolve(const std::string& path, std::string& resolved) = 0;
    // Opens an existing regular file for reading and writing (or reading only), shared with
    // other programs for both; never creates or truncates it.
    virtual SysError open(const std::string& path, Access access, NativeHandle& handle) = 0;
    // The same, and the facts the file has as it is opened, in one look where the system
    // allows (else an open, then facts).
    virtual SysError open_with_facts(const std::string& path, Access access, NativeHandle& handle,
                                     FileFacts& facts);
    virtual SysError seek(NativeHandle handle, std::int64_t offset) = 0;
    // One transfer; `done` may come short of `count` (0 at the end of the file).
    virtual SysError read(NativeHandle handle, void* buffer, std::size_t count,
                          std::size_t& done) = 0;
    virtual SysError write(NativeHandle handle, const void* buffer, std::size_t count,
                           std::size_t& done) = 0;
    virtual SysError size(NativeHandle handle, std::int64_t& size) = 0;
    virtual SysError facts(NativeHandle handle, FileFacts& facts) = 0;
    // The facts of what stands at the path itself: a symbolic link there is not followed.
    virtual SysError path_facts(const std::string& path, FileFacts& facts) = 0;
    virtual SysError close(NativeHandle handle) = 0;
    // Whether this user may open the existing file at the path to write it now, without
    // opening it so (a program that watches the file sees nothing): the error that the open
    // would give, or none. By default the file is opened and closed again.
    virtual SysError check_writable(const std::string& path);

    // Creates a new regular file for reading and writing, open to no other program for
    // writing, with no permission beyond `mode` (POSIX permission bits, less the umask; not
    // used on Windows) from the start; kFileExists when anything stands at the path.
    virtual SysError create_new(const std::string& path, std::uint32_t mode,
                                NativeHandle& handle) = 0;
    // Gives the open file that owner and group (POSIX; nothing on Windows); kAccessDenied
    // when this user may not.
    virtual SysError set_owner(NativeHandle handle, std::uint32_t owner, std::uint32_t group) = 0;
    // Gives the open file the time of the last change of its data (ns since 1970, UTC), to
    // the precision its file system keeps; the file's later writes through this handle may
    // move it again. kNotSupported where the file system gives no file a time of our choosing.
    virtual SysError set_modified(NativeHandle handle, std::int64_t modified_ns);
    // Writes what the system holds of the file through to the disk.
    virtual SysError flush(NativeHandle handle) = 0;
    // Writes the file's data through to the disk, and of its metadata only what reading the
    // data back needs (not the time it was changed): for bytes overwritten in place.
    virtual SysError flush_data(NativeHandle handle) { return flush(handle); }
    // Puts the file at `from` in the place of the one at `to` in one step, written through
    // to the disk: `to` is the old file or the new one, never neither.
    virtual SysError replace(const std::string& from, const std::string& to) = 0;
    // Gives an existing file a second name; kFileExists when anything stands at `link`,
    // kNotSupported when the file system gives no file a second name there (FAT32, exFAT,
    // some network shares, another device). The name lasts once sync_folder is done.
    virtual SysError link(const std::string& existing, const std::string& link) = 0;
    virtual SysError remove(const std::string& path) = 0;
    // Gives the file at `to` the permissions (POSIX) or attributes (Windows) of the one at
    // `from`.
    virtual SysError copy_permissions(const std::string& from, const std::string& to) = 0;

    // Takes the lock that one Duduziv holds on a file while it writes it, released when the
    // handle is closed; never waits: `taken` is false (and no error) when another holds it.
    // It locks out no other program's reads and writes.
    virtual SysError lock(NativeHandle handle, bool& taken);
    // Creates a new regular file without a name in the folder of `beside`, open for reading
    // and writing, with no permission beyond `mode`; kNotSupported where the file system
    // makes none (and then nothing is made).
    virtual SysError create_unnamed(const std::string& beside, std::uint32_t mode,
                                    NativeHandle& handle);
    // Gives a file made by create_unnamed the name `path`; kFileExists when anything stands
    // there.
    virtual SysError name_unnamed(NativeHandle handle, const std::string& path);
    // Swaps the files at the two paths in one step; kNotSupported where the file system
    // cannot (and then nothing is moved). The new names last once sync_folder is done.
    virtual SysError exchange(const std::string& a, const std::string& b);
    // Gives the open file `to` the permissions, the access control list and the extended
    // attributes of the open file `from`; kNotSupported when the file system of `to` cannot
    // hold what `from` carries. (Windows: nothing; the replace keeps them.)
    virtual SysError copy_extras(NativeHandle from, NativeHandle to);
    // A lease on the open file: the system tells when another program opens it (to write it,
    // where the file is open here only to read), and holds that open until the lease is given
    // up. `taken` false where the system gives none:
    // kSharingViolation while another program has the file open, no error otherwise (another
    // owner, no leases there).
    virtual SysError take_lease(NativeHandle handle, bool& taken);
    // Whether another program opened the file since the lease was taken.
    virtual bool lease_broken(NativeHandle handle);
    // Ends the lease; whether another program opened the file before it ended (its notice,
    // sent up to the moment of the end, counted).
    virtual bool drop_lease(NativeHandle handle);
    // Windows: whether another program holds the file at the path open in a way that keeps it
    // from being replaced (kSharingViolation, kLockViolation); none elsewhere.
    virtual SysError check_replaceable(const std::string& path);
    // Puts the file at `from` in the place of the one at `to`, which goes to `backup` (a
    // free name), in one call that keeps what the file at `to` carries (attributes, access
    // control list, streams); kNotSupported where there is none such (POSIX).
    virtual SysError replace_keeping(const std::string& from, const std::string& to,
                                     const std::string& backup);
    // Writes the folder of `path` (its names) through to the disk; nothing is reported where
    // the file system cannot.
    virtual void sync_folder(const std::string& path);
    // Whether replace_keeping is the way a file is replaced here.
    virtual bool replace_keeps_backup() { return false; }
    // Moves the file at the path into the user's trash, where it can be put back from (the
    // freedesktop trash of its own file system on Linux, the Recycle Bin on Windows); never
    // deletes it outright: a file that no trash takes stays where it is, with the error.
    virtual SysError trash(const std::string& path);
};

// The operating system's own file calls.
FileSystem& system_file_system();

// The file system that the file routines use now: the system's unless a test put in another.
FileSystem& current_file_system();

// Puts another file system in place for its lifetime (tests inject faults with it).
class ScopedFileSystem {
  public:
    explicit ScopedFileSystem(FileSystem& replacement);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

  private:
    FileSystem* previous_;
};

// The existence test: what stands at the path, or an I/O error when the system cannot tell.
PathKind probe_path(const std::string& path);

// Whether a folder stands at the path; false too where the system cannot tell (what reads the
// path then says what is wrong with it).
bool is_folder(const std::string& path);

// The error that opening the file at the path to write would give now, or none.
SysError writable_error(const std::string& path);

// What a second name for a file came to.
enum class LinkOutcome { Linked, Taken, Unsupported };

// The calls on paths, throwing IoError; the two that may find the path taken say so instead.
std::string resolved_path(const std::string& path);
// The facts of what stands at the path itself, or nothing when nothing does.
std::optional<FileFacts> path_facts(const std::string& path);
void replace_path(const std::string& from, const std::string& to);
LinkOutcome link_path(const std::string& existing, const std::string& link);
void remove_path(const std::string& path);
// The file moved into the trash (see FileSystem::trash); the error, or none.
SysError trash_path(const std::string& path);
void copy_permissions(const std::string& from, const std::string& to);
// For the ways out of a failure that is reported already.
void remove_path_quietly(const std::string& path) noexcept;

}  // namespace duduziv
