// The file system of POSIX systems, with errno mapped by meaning onto the Windows codes.
#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "runtime/errno_codes.h"
#include "runtime/file_system.h"

namespace duduziv {

namespace {

SysError last_error() {
    return sys_error_from_errno(errno);
}

bool folder_exists(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return true;
    struct stat st {};
    return ::stat(slash == 0 ? "/" : path.substr(0, slash).c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

int fd_of(NativeHandle handle) {
    return static_cast<int>(handle);
}

FileFacts facts_of(const struct stat& st) {
    FileFacts facts;
    facts.volume = static_cast<std::uint64_t>(st.st_dev);
    facts.index = static_cast<std::uint64_t>(st.st_ino);
    facts.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    facts.owner = static_cast<std::uint32_t>(st.st_uid);
    facts.group = static_cast<std::uint32_t>(st.st_gid);
    facts.modified_ns =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    facts.links = static_cast<std::uint32_t>(st.st_nlink);
    facts.size = static_cast<std::int64_t>(st.st_size);
    return facts;
}

// What the file system says when it has no such call (or none for this file).
bool not_supported_here(int err) {
    return err == EINVAL || err == EOPNOTSUPP || err == ENOTSUP || err == ENOSYS || err == EISDIR;
}

// The folder a path stands in, for calls that take one.
std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// The first error that libattr or libacl met while copying, kept for the caller.
struct CopyErrors {
    error_context context{};
    int first = 0;
};

void note_error(error_context* context, const char*, ...) {
    auto* errors = reinterpret_cast<CopyErrors*>(context);
    if (errors->first == 0) errors->first = errno ? errno : EIO;
}

const char* quote_nothing(error_context*, const char* name) {
    return name;
}

void quote_free(error_context*, const char*) {}

// Set by the lease's signal when another program opens the leased file; the kind of lease.
volatile sig_atomic_t g_lease_broken = 0;
int g_lease_kind = F_WRLCK;
struct sigaction g_lease_before {};

void on_lease_break(int) {
    g_lease_broken = 1;
}

class PosixFileSystem final : public FileSystem {
  public:
    SysError probe(const std::string& path, PathKind& kind) override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) {
                kind = PathKind::Missing;
                return {};
            }
            return last_error();
        }
        kind = S_ISREG(st.st_mode)   ? PathKind::Regular
               : S_ISDIR(st.st_mode) ? PathKind::Folder
                                     : PathKind::Other;
        return {};
    }

    SysError resolve(const std::string& path, std::string& resolved) override {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return last_error();
        if (!S_ISLNK(st.st_mode)) {
            resolved = path;
            return {};
        }
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
        if (!real) return last_error();
        resolved = real.get();
        return {};
    }

    // The permission check of an open for writing, by this process's effective user and
    // groups: a read-only file system, an immutable file or missing rights say so.
    SysError check_writable(const std::string& path) override {
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return {};
        if (errno == ENOENT && !folder_exists(path))
            return SysError::from_system(kPathNotFound, ENOENT);
        return last_error();
    }

    SysError open(const std::string& path, Access access, NativeHandle& handle) override {
        FileFacts facts;
        return open_with_facts(path, access, handle, facts);
    }

    // The open looks at the file anyway, to refuse what is no regular file: what it saw are
    // the facts the file had when it was opened.
    SysError open_with_facts(const std::string& path, Access access, NativeHandle& handle,
                             FileFacts& facts) override {
        // O_NONBLOCK keeps a FIFO put in the file's place from blocking the open; it is
        // refused below, and means nothing for a regular file.
        const int mode = access == Access::Read_Only ? O_RDONLY : O_RDWR;
        int fd = ::open(path.c_str(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            const int err = errno;
            // A missing folder is told apart from a missing file, as Windows does.
            if (err == ENOENT && !folder_exists(path))
                return SysError::from_system(kPathNotFound, ENOENT);
            // A folder (EISDIR), a terminal with no one at it (ENXIO), a socket: whatever the
            // open says of them, they are no regular file.
            struct stat st {};
            if (err != ENOENT && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
                return SysError::not_regular_file();
            return sys_error_from_errno(err);
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return SysError::not_regular_file();
        }
        handle = fd;
        facts = facts_of(st);
        return {};
    }

    SysError seek(NativeHandle handle, std::int64_t offset) override {
        if (offset < 0) return SysError::of(kNegativeSeek);
        if (::lseek(fd_of(handle), static_cast<off_t>(offset), SEEK_SET) < 0) return last_error();
        return {};
    }

    SysError read(NativeHandle handle, void* buffer, std::size_t count,
                  std::size_t& done) override {
        for (;;) {
            ssize_t n = ::read(fd_of(handle), buffer, count);
            if (n >= 0) {
                done = static_cast<std::size_t>(n);
                return {};
            }
            if (errno != EINTR) return last_error();
        }
    }

    SysError write(NativeHandle handle, const void* buffer, std::size_t count,
                   std::size_t& done) override {
        for (;;) {
            ssize_t n = ::write(fd_of(handle), buffer, count);
            if (n >= 0) {
                done = static_cast<std::size_t>(n);
                return {};
            }
            if (errno != EINTR) return last_error();
        }
    }

    SysError size(NativeHandle handle, std::int64_t& size) override {
        struct stat st {};
        if (::fstat(fd_of(handle), &st) != 0) return last_error();
        size = static_cast<std::int64_t>(st.st_size);
        return {};
    }

    SysError facts(NativeHandle handle, FileFacts& facts) override {
        struct stat st {};
        if (::fstat(fd_of(handle), &st) != 0) return last_error();
        facts = facts_of(st);
        return {};
    }

    SysError path_facts(const std::string& path, FileFacts& facts) override {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return last_error();
        facts = facts_of(st);
        return {};
    }

    SysError close(NativeHandle handle) override {
        if (::close(fd_of(handle)) != 0 && errno != EINTR) return last_error();
        return {};
    }

    SysError create_new(const std::string& path, std::uint32_t mode,
                        NativeHandle& handle) override {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                        static_cast<mode_t>(mode & 0777));
        if (fd < 0) {
            if (errno == ENOENT && !folder_exists(path)) return SysError::of(kPathNotFound);
            return last_error();
        }
        handle = fd;
        return {};
    }

    SysError set_owner(NativeHandle handle, std::uint32_t owner, std::uint32_t group) override {
        struct stat st {};
        if (::fstat(fd_of(handle), &st) != 0) return last_error();
        // Nothing to change asks for no right (and a file system without owners has one).
        if (st.st_uid == owner && st.st_gid == group) return {};
        if (::fchown(fd_of(handle), static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0)
            return last_error();
        return {};
    }

    SysError set_modified(NativeHandle handle, std::int64_t modified_ns) override {
        // Whole seconds rounded down, so that a time before 1970 keeps its nanoseconds
        // positive; the time of the last access is left as it is.
        std::int64_t seconds = modified_ns / 1000000000;
        std::int64_t nanoseconds = modified_ns % 1000000000;
        if (nanoseconds < 0) {
            nanoseconds += 1000000000;
            --seconds;
        }
        const struct timespec times[2] = {
            {.tv_sec = 0, .tv_nsec = UTIME_OMIT},
            {.tv_sec = static_cast<time_t>(seconds), .tv_nsec = static_cast<long>(nanoseconds)},
        };
        if (::futimens(fd_of(handle), times) != 0) {
            if (not_supported_here(errno)) return SysError::from_system(kNotSupported, errno);
            return last_error();
        }
        return {};
    }

    SysError flush(NativeHandle handle) override {
        while (::fsync(fd_of(handle)) != 0)
            if (errno != EINTR) return last_error();
        return {};
    }

    SysError flush_data(NativeHandle handle) override {
        while (::fdatasync(fd_of(handle)) != 0)
            if (errno != EINTR) return last_error();
        return {};
    }

    SysError replace(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
        sync_folder_of(to);
        return {};
    }

    SysError link(const std::string& existing, const std::string& link) override {
        if (::link(existing.c_str(), link.c_str()) != 0) {
            // What a file system without hard links (or with none across devices, or none
            // more for this file) says; EPERM is also Linux's word for "not here".
            if (errno == EPERM || errno == EXDEV || errno == ENOTSUP || errno == EOPNOTSUPP ||
                errno == EMLINK || errno == ENOSYS)
                return SysError::from_system(kNotSupported, errno);
            return last_error();
        }
        return {};
    }

    SysError remove(const std::string& path) override {
        if (::unlink(path.c_str()) != 0) return last_error();
        return {};
    }

    SysError copy_permissions(const std::string& from, const std::string& to) override {
        struct stat st {};
        if (::stat(from.c_str(), &st) != 0 || ::chmod(to.c_str(), st.st_mode & 07777) != 0)
            return last_error();
        return {};
    }

    SysError lock(NativeHandle handle, bool& taken) override {
        taken = true;
        while (::flock(fd_of(handle), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                taken = false;
                return {};
            }
            // A file system without locks (some network shares) holds nobody off.
            if (errno == ENOLCK || not_supported_here(errno)) return {};
            if (errno != EINTR) return last_error();
        }
        return {};
    }

    SysError create_unnamed(const std::string& beside, std::uint32_t mode,
                            NativeHandle& handle) override {
        int fd = ::open(folder_of(beside).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC,
                        static_cast<mode_t>(mode & 0777));
        if (fd < 0) {
            if (not_supported_here(errno)) return SysError::from_system(kNotSupported, errno);
            return last_error();
        }
        handle = fd;
        return {};
    }

    SysError name_unnamed(NativeHandle handle, const std::string& path) override {
        // Through the process's own view of the handle: a name given to an open file needs
        // no privilege this way.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_of(handle));
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return last_error();
        return {};
    }

    SysError exchange(const std::string& a, const std::string& b) override {
        if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
            if (not_supported_here(errno)) return SysError::from_system(kNotSupported, errno);
            return last_error();
        }
        return {};
    }

    void sync_folder(const std::string& path) override { sync_folder_of(path); }

    SysError copy_extras(NativeHandle from, NativeHandle to) override {
        CopyErrors errors;
        errors.context.error = note_error;
        errors.context.quote = quote_nothing;
        errors.context.quote_free = quote_free;
        // The permission bits and the access control list, then every other extended
        // attribute that a copy is meant to keep (those of /etc/xattr.conf left out).
        errno = 0;
        if (::perm_copy_fd(nullptr, fd_of(from), nullptr, fd_of(to), &errors.context) != 0 ||
            errors.first != 0)
            return extras_error(errors.first ? errors.first : errno);
        errno = 0;
        if (::attr_copy_fd(nullptr, fd_of(from), nullptr, fd_of(to), nullptr, &errors.context) !=
                0 ||
            errors.first != 0)
            return extras_error(errors.first ? errors.first : errno);
        return {};
    }

    SysError take_lease(NativeHandle handle, bool& taken) override {
        taken = false;
        g_lease_broken = 0;
        struct sigaction notice {};
        notice.sa_handler = on_lease_break;
        sigemptyset(&notice.sa_mask);
        notice.sa_flags = SA_RESTART;
        if (::sigaction(SIGIO, &notice, &g_lease_before) != 0) return {};
        // A file open only to read takes a read lease, which another program's open to write
        // (or truncation) breaks; one open to write, a write lease, which any open breaks.
        const int flags = ::fcntl(fd_of(handle), F_GETFL);
        g_lease_kind = flags >= 0 && (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
        if (::fcntl(fd_of(handle), F_SETLEASE, g_lease_kind) != 0) {
            const int err = errno;
            ::sigaction(SIGIO, &g_lease_before, nullptr);
            if (err == EAGAIN || err == EBUSY) return SysError::from_system(kSharingViolation, err);
            return {};
        }
        taken = true;
        return {};
    }

    bool lease_broken(NativeHandle handle) override {
        return g_lease_broken != 0 || ::fcntl(fd_of(handle), F_GETLEASE) != g_lease_kind;
    }

    bool drop_lease(NativeHandle handle) override {
        const bool before = lease_broken(handle);
        (void)::fcntl(fd_of(handle), F_SETLEASE, F_UNLCK);
        // A notice sent before the end is delivered by now, while its handler is in place.
        const bool broken = before || g_lease_broken != 0;
        ::sigaction(SIGIO, &g_lease_before, nullptr);
        return broken;
    }

  private:
    // What a copy of extended attributes or of an access control list failed with: the
    // file system cannot hold them, or another error.
    static SysError extras_error(int err) {
        if (err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS)
            return SysError::from_system(kNotSupported, err);
        return sys_error_from_errno(err ? err : EIO);
    }

    // A new name in a folder lasts once the folder itself is on the disk. The name is in
    // place already; a folder that cannot be synced (some file systems refuse) changes
    // nothing of that, so nothing is reported.
    static void sync_folder_of(const std::string& path) {
        int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        (void)::fsync(fd);
        ::close(fd);
    }
};

}  // namespace

FileSystem& system_file_system() {
    static PosixFileSystem instance;
    return instance;
}

}  // namespace duduziv
