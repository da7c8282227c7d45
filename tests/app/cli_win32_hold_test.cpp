// duduziv-cli.exe met by other programs that hold the save open, as Windows (and Wine) lets
// them: a holder without delete sharing keeps a grow from replacing the file, and is named;
// holders that share what the load and show need do not stop them; a device or a pipe is no
// save; the grow keeps the file's attributes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/run_program.h"
#include "runtime/utf16.h"
#include "support/save_builder.h"

namespace duduziv::test {
namespace {

std::string cli_path() {
    std::string path = DUDUZIV_CLI_EXE;
    if (path.front() == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

ProgramRun cli(const TempDir& scratch, const std::vector<std::string>& args) {
    return run_program(cli_path(), args, "", scratch);
}

// Another program's handle on the file, open as long as this lives.
class Holder {
  public:
    Holder(const std::string& path, DWORD access, DWORD sharing)
        : h_(CreateFileW(utf8_to_wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~Holder() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool open() const { return h_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE h_;
};

// The folder the saves stand in, apart from the program's outputs.
std::string saves_folder(const TempDir& dir) {
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    return folder;
}

// A program that holds the save open to read and write, sharing both but not its deletion (as
// the game or an editor may): the grow cannot replace the file, says so by the system's name
// for it, and leaves nothing beside it; the rename in place, which needs no replace, is done.
TEST(CliHoldTest, AHolderWithoutDeleteSharingIsNamedAndLeavesNoBackup) {
    TempDir dir;
    const std::string folder = saves_folder(dir);
    const std::string path = folder + "\\a.ess";
    const Bytes original = make_chained_save({}).bytes;
    write_file(path, original);
    Holder game(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(game.open());
    const ProgramRun grow = cli(dir, {"rename", "--yes", "--grow", path, "Marina the Bold"});
    EXPECT_EQ(grow.exit_code, 1) << grow.out << grow.err;
    EXPECT_NE(grow.err.find("another program holds the file open (ERROR_SHARING_VIOLATION)"),
              std::string::npos)
        << grow.err;
    EXPECT_EQ(read_file(path), original);
    EXPECT_EQ(names_in(std::filesystem::u8path(folder)), std::vector<std::string>{"a.ess"});

    const ProgramRun in_place = cli(dir, {"rename", "--yes", path, "Olga"});
    EXPECT_EQ(in_place.exit_code, 0) << in_place.err;
    EXPECT_EQ(in_place.out, "saved: \"Marina\" -> \"Olga\"\n");
}

// The load shares reading and writing with every other program, and show asks only to read:
// a save that another program holds open to write (sharing everything) is loaded and renamed;
// one that another holds open sharing only reading is shown (a rename needs to write, which
// that program refuses).
TEST(CliHoldTest, HoldersThatShareWhatTheLoadNeedsDoNotStopIt) {
    TempDir dir;
    const std::string path = saves_folder(dir) + "\\a.ess";
    write_file(path, make_chained_save({}).bytes);
    {
        Holder writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(writer.open());
        const ProgramRun run = cli(dir, {"rename", "--yes", path, "Olga"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, "saved: \"Marina\" -> \"Olga\"\n");
    }
    Holder reader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.open());
    const ProgramRun shown = cli(dir, {"show", path});
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.out.rfind(path + ": \"Olga\"", 0), 0u) << shown.out;
    const ProgramRun renamed = cli(dir, {"rename", "--yes", path, "Ola"});
    EXPECT_EQ(renamed.exit_code, 1);
    EXPECT_NE(renamed.err.find("I/O error 32"), std::string::npos) << renamed.err;
}

// A device or a pipe is no saved game: it is refused as a file that cannot be opened as one,
// and nothing waits on it.
TEST(CliHoldTest, ADeviceOrAPipeIsNoSave) {
    TempDir dir;
    const std::wstring pipe_name = L"\\\\.\\pipe\\duduziv-hold-test";
    HANDLE pipe = CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096,
                                   4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // NUL opens as a file would and is refused by its type (access denied); the pipe is
    // refused by the system before that (Wine: ERROR_BAD_DEV_TYPE).
    const ProgramRun device = cli(dir, {"show", "--json", "NUL"});
    EXPECT_EQ(device.exit_code, 1) << device.out << device.err;
    EXPECT_NE(device.out.find("\"code\":5,"), std::string::npos) << device.out;
    const ProgramRun piped = cli(dir, {"show", "--json", wide_to_utf8(pipe_name)});
    EXPECT_EQ(piped.exit_code, 1) << piped.out << piped.err;
    EXPECT_NE(piped.out.find("\"outcome\":\"io_error\""), std::string::npos) << piped.out;
    CloseHandle(pipe);
}

// The grow keeps the file's attributes (hidden, archive): the replace itself keeps them under
// Windows, and the program gives them to the new file before it.
TEST(CliHoldTest, TheGrowKeepsTheFilesAttributes) {
    TempDir dir;
    const std::string path = saves_folder(dir) + "\\a.ess";
    write_file(path, make_chained_save({}).bytes);
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(utf8_to_wide(path).c_str(), kept));
    const ProgramRun run = cli(dir, {"rename", "--yes", "--grow", path, "Marina the Bold"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(GetFileAttributesW(utf8_to_wide(path).c_str()) & kept, kept);
}

}  // namespace
}  // namespace duduziv::test
