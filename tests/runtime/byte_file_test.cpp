// The byte file against the real system: exact transfers, the error codes, closing on all paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/byte_file.h"
#include "support/faulty_file_system.h"
#include "support/symlink.h"
#include "support/temp_dir.h"

#if defined(_WIN32)
#include <windows.h>

#include "runtime/utf16.h"
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/errno_codes.h"
#endif

namespace duduziv {
namespace {

using test::Call;
using test::FaultyFileSystem;
using test::TempDir;

int code_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

TEST(ByteFileTest, ReadsAndWritesInPlaceWithoutChangingTheLength) {
    TempDir dir;
    std::string path = dir.write("a.ess", "0123456789");
    ByteFile file;
    file.bind(path);
    file.open_existing();
    EXPECT_EQ(file.size(), 10);
    char got[3];
    file.seek(4);
    file.read_exact(got, 3);
    EXPECT_EQ(std::string(got, 3), "456");
    file.seek(8);
    file.write_exact("AB", 2);
    file.close();
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(test::read_file(path), "01234567AB");
}

TEST(ByteFileTest, RealFailuresCarryTheirCodes) {
    TempDir dir;
    std::string present = dir.write("present.ess", "TES3");
    struct Case {
        const char* what;
        std::function<void(ByteFile&)> action;
        int code;
    };
    const Case cases[] = {
        {"missing file",
         [&](ByteFile& f) {
             f.bind(dir.file("gone.ess"));
             f.open_existing();
         },
         2},
        {"missing folder",
         [&](ByteFile& f) {
             f.bind(dir.file("no-such-folder/x.ess"));
             f.open_existing();
         },
         3},
        {"a folder",
         [&](ByteFile& f) {
             f.bind(dir.path().string());
             f.open_existing();
         },
         5},
        {"read past the end",
         [&](ByteFile& f) {
             char b[5];
             f.bind(present);
             f.open_existing();
             f.read_exact(b, 5);
         },
         100},
        {"read at a position past the end",
         [&](ByteFile& f) {
             char b[1];
             f.bind(present);
             f.open_existing();
             f.seek(1000);
             f.read_exact(b, 1);
         },
         100},
        {"position before the start",
         [&](ByteFile& f) {
             f.bind(present);
             f.open_existing();
             f.seek(-3);
         },
         131},
    };
    for (const auto& c : cases) {
        ByteFile file;
        EXPECT_EQ(code_of([&] { c.action(file); }), c.code) << c.what;
    }
    // Positioning past the end is no error by itself.
    ByteFile file;
    file.bind(present);
    file.open_existing();
    EXPECT_NO_THROW(file.seek(1000));
}

TEST(ByteFileTest, InjectedFaultsAndShortTransfers) {
    TempDir dir;
    std::string path = dir.write("a.ess", std::string(64, 'x'));
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> plan;
        int code;
    };
    const Case cases[] = {
        {"read-only file", [](FaultyFileSystem& fs) { fs.fail(Call::Open, 1, SysError::of(5)); },
         5},
        {"locked file", [](FaultyFileSystem& fs) { fs.fail(Call::Open, 1, SysError::of(32)); }, 32},
        {"short write", [](FaultyFileSystem& fs) { fs.shorten(Call::Write, 1, 3); }, 101},
        {"short read", [](FaultyFileSystem& fs) { fs.shorten(Call::Read, 1, 2); }, 100},
        {"device error on write",
         [](FaultyFileSystem& fs) { fs.fail(Call::Write, 1, SysError::of(1117)); }, 1117},
        {"failing close", [](FaultyFileSystem& fs) { fs.fail(Call::Close, 1, SysError::of(6)); },
         6},
    };
    for (const auto& c : cases) {
        FaultyFileSystem fs;
        c.plan(fs);
        ScopedFileSystem use(fs);
        ByteFile file;
        int code = code_of([&] {
            char buffer[8] = "abcdefg";
            file.bind(path);
            file.open_existing();
            file.read_exact(buffer, 8);
            file.seek(0);
            file.write_exact(buffer, 8);
            file.close();
        });
        EXPECT_EQ(code, c.code) << c.what;
        file.close_quietly();
        EXPECT_EQ(fs.open_handles(), 0) << c.what;
    }
}

TEST(ByteFileTest, CallsWithoutAnOpenFileNeverReachTheSystem) {
    TempDir dir;
    const std::string path = dir.write("a.ess", "abcdef");
    struct Case {
        const char* what;
        bool bind, open, close;  // what is done before the call
        std::function<void(ByteFile&)> call;
        int code;
    };
    char buffer[4] = {};
    const auto read = [&](ByteFile& f) { f.read_exact(buffer, 4); };
    const auto read_none = [&](ByteFile& f) { f.read_exact(buffer, 0); };
    const auto write = [&](ByteFile& f) { f.write_exact("xy", 2); };
    const auto seek = [](ByteFile& f) { f.seek(2); };
    const auto size = [](ByteFile& f) { (void)f.size(); };
    const auto open = [](ByteFile& f) { f.open_existing(); };
    const Case cases[] = {
        {"read, never bound", false, false, false, read, 102},
        {"open, never bound", false, false, false, open, 102},
        {"read, never opened", true, false, false, read, 103},
        {"read of nothing, never opened", true, false, false, read_none, 103},
        {"write, never opened", true, false, false, write, 103},
        {"seek, never opened", true, false, false, seek, 103},
        {"size, never opened", true, false, false, size, 103},
        {"read after close", true, true, true, read, 103},
        {"write after close", true, true, true, write, 103},
        {"seek after close", true, true, true, seek, 103},
        {"size after close", true, true, true, size, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteFile file;
        if (c.bind) file.bind(path);
        if (c.open) file.open_existing();
        if (c.close) file.close();
        FaultyFileSystem fs;
        ScopedFileSystem use(fs);
        EXPECT_EQ(code_of([&] { c.call(file); }), c.code);
        EXPECT_EQ(fs.log(), std::vector<std::string>{});
        EXPECT_NO_THROW(file.close());  // closing what is not open stays harmless
    }
    EXPECT_EQ(test::read_file(path), "abcdef");
}

// What a rewrite needs of the system: a new file that never takes an existing one's place,
// flushed; a second name that never overwrites; an atomic replace; a removal.
TEST(ByteFileTest, NewFilesLinksReplaceAndRemove) {
    TempDir dir;
    const std::string old_path = dir.write("\xD0\x98\xD0\xB2.ess", "old");  // "Ив.ess"
    const std::string new_path = dir.file("\xD0\x98\xD0\xB2.ess.tmp");
    ByteFile file;
    file.bind(old_path);
    EXPECT_FALSE(file.create_new());
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(test::read_file(old_path), "old");

    file.bind(new_path);
    ASSERT_TRUE(file.create_new());
    file.write_exact("new", 3);
    file.flush();
    file.close();
    EXPECT_EQ(test::read_file(new_path), "new");

    const std::string backup = dir.file("\xD0\x98\xD0\xB2.ess.bak");
    EXPECT_EQ(link_path(old_path, backup), LinkOutcome::Linked);
    EXPECT_EQ(link_path(new_path, backup), LinkOutcome::Taken);
    replace_path(new_path, old_path);
    EXPECT_EQ(test::read_file(old_path), "new");
    EXPECT_EQ(test::read_file(backup), "old");
    EXPECT_EQ(probe_path(new_path), PathKind::Missing);

    remove_path(backup);
    EXPECT_EQ(probe_path(backup), PathKind::Missing);
    EXPECT_EQ(code_of([&] { remove_path(backup); }), 2);
    EXPECT_EQ(code_of([&] { replace_path(new_path, old_path); }), 2);
    EXPECT_EQ(code_of([&] { link_path(dir.file("missing"), backup); }), 2);
    file.bind(dir.file("no-folder/a.tmp"));
    EXPECT_EQ(code_of([&] { file.create_new(); }), 3);
}

// A file system that gives no second names refuses as "unsupported", which a rewrite takes as
// a reason to copy; another device is the one such refusal every machine can give.
TEST(ByteFileTest, ALinkToAnotherDeviceIsUnsupported) {
#if defined(_WIN32)
    const std::string other_device = "Z:\\dev\\shm";
#else
    const std::string other_device = "/dev/shm";
#endif
    if (probe_path(other_device) != PathKind::Folder) GTEST_SKIP() << "no /dev/shm here";
    TempDir dir;
    const std::string existing = dir.write("a.ess", "old");
    const std::string link = other_device + (other_device[0] == '/' ? "/" : "\\") +
                             "duduziv-link-" + dir.path().filename().string();
    if (std::filesystem::exists(std::filesystem::u8path(link))) GTEST_SKIP();
    const LinkOutcome outcome = link_path(existing, link);
    if (outcome == LinkOutcome::Linked) {
        remove_path(link);
        GTEST_SKIP() << "/dev/shm is on the same device here";
    }
    EXPECT_EQ(outcome, LinkOutcome::Unsupported);
    EXPECT_EQ(probe_path(link), PathKind::Missing);
}

// A path leads to its file as it is spelled, unless a symbolic link stands in the way: then to
// the file at the end of the links.
TEST(ByteFileTest, ResolvingAPathFollowsSymbolicLinksOnly) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "real");
    std::filesystem::create_directory(dir.path() / "l");
#if defined(_WIN32)
    const std::string sep = "\\";
#else
    const std::string sep = "/";
#endif
    const std::string real = dir.write("real" + sep + "a.ess", "save");
#if defined(_WIN32)
    const std::string canonical = real;  // the folder holds no link
#else
    const std::string canonical = std::filesystem::canonical(real).string();
#endif
    EXPECT_EQ(resolved_path(real), real);
    const test::Symlink link("../real/a.ess", dir.file("l" + sep + "link.ess"));
    const test::Symlink link2("link.ess", dir.file("l" + sep + "link2.ess"));
    if (!link.made() || !link2.made()) GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(resolved_path(dir.file("l" + sep + "link.ess")), canonical);
    EXPECT_EQ(resolved_path(dir.file("l" + sep + "link2.ess")), canonical);
    EXPECT_EQ(code_of([&] { resolved_path(dir.file("missing.ess")); }), 2);
}

TEST(ByteFileTest, DestructionClosesAnOpenFile) {
    TempDir dir;
    std::string path = dir.write("a.ess", "abc");
    FaultyFileSystem fs;
    ScopedFileSystem use(fs);
    {
        ByteFile file;
        file.bind(path);
        file.open_existing();
        EXPECT_EQ(fs.open_handles(), 1);
    }
    EXPECT_EQ(fs.open_handles(), 0);
}

TEST(ByteFileTest, ExistenceTest) {
    TempDir dir;
    std::string file = dir.write("a.ess", "x");
    EXPECT_EQ(probe_path(file), PathKind::Regular);
    EXPECT_EQ(probe_path(dir.file("none.ess")), PathKind::Missing);
    EXPECT_EQ(probe_path(dir.file("none/none.ess")), PathKind::Missing);
    EXPECT_EQ(probe_path(dir.path().string()), PathKind::Folder);
#if !defined(_WIN32)
    std::string fifo = dir.file("pipe.ess");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(probe_path(fifo), PathKind::Other);
    // Opening one in the file's place after the test must not block either.
    ByteFile f;
    f.bind(fifo);
    EXPECT_EQ(code_of([&] { f.open_existing(); }), 5);
#endif
}

#if defined(_WIN32)
bool running_on_wine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(ByteFileTest, FileHeldWithoutSharingIsASharingViolation) {
    TempDir dir;
    std::string path = dir.write("held.ess", "TES3");
    HANDLE held = CreateFileW(utf8_to_wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ByteFile file;
    file.bind(path);
    EXPECT_EQ(code_of([&] { file.open_existing(); }), 32);
    CloseHandle(held);
}

TEST(ByteFileTest, ReadOnlyFileIsAccessDenied) {
    TempDir dir;
    std::string path = dir.write("ro.ess", "TES3");
    ASSERT_TRUE(SetFileAttributesW(utf8_to_wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    ByteFile file;
    file.bind(path);
    int code = code_of([&] { file.open_existing(); });
    file.close_quietly();
    SetFileAttributesW(utf8_to_wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    // Wine run by root opens a read-only file for writing all the same.
    if (code == 0 && running_on_wine()) GTEST_SKIP() << "Wine as root ignores the read-only flag";
    EXPECT_EQ(code, 5);
}

TEST(ByteFileTest, NonAsciiPaths) {
    TempDir dir;
    std::string path = dir.write("Сохранение №1.ess", "TES3");
    ByteFile file;
    file.bind(path);
    file.open_existing();
    EXPECT_EQ(file.size(), 4);
}
#else
TEST(ByteFileTest, ReadOnlyFileIsAccessDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file; covered by the errno table";
    TempDir dir;
    std::string path = dir.write("ro.ess", "TES3");
    ::chmod(path.c_str(), 0444);
    ByteFile file;
    file.bind(path);
    EXPECT_EQ(code_of([&] { file.open_existing(); }), 5);
}

TEST(ByteFileTest, ErrnoMappedByMeaning) {
    struct Case {
        int err;
        const char* display;
    };
    const Case cases[] = {
        {ENOENT, "File not found."},
        {ENOTDIR, "Invalid filename."},
        {EMFILE, "Too many open files."},
        {ENFILE, "Too many open files."},
        {EACCES, "File access denied."},
        {EPERM, "File access denied."},
        {EROFS, "File access denied."},
        {EISDIR, "File access denied."},
        {EBUSY, "I/O error 32."},
        {ETXTBSY, "I/O error 32."},
        {EAGAIN, "I/O error 32."},
        {ENOSPC, "I/O error 112."},
        // Unknown ones keep their own number and never borrow a named message.
        {EIO, "I/O error 5."},
        {ELOOP, "I/O error 40."},
    };
    for (const auto& c : cases) {
        IoError error(sys_error_from_errno(c.err));
        EXPECT_EQ(error.display_text(), c.display) << c.err;
        // The errno itself goes along, so that EIO (5) and EACCES (code 5) stay apart.
        EXPECT_EQ(error.system_code(), c.err) << c.err;
    }
}

TEST(ByteFileTest, RealFailuresKeepTheSystemsNumber) {
    TempDir dir;
    ByteFile file;
    file.bind(dir.file("gone.ess"));
    try {
        file.open_existing();
        FAIL() << "opened a missing file";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), 2);
        EXPECT_EQ(error.system_code(), ENOENT);
    }
}
#endif

}  // namespace
}  // namespace duduziv
