// The built duduziv-cli growing saves as real users and file systems meet them: a save it may
// not write refused as the rename in place refuses it, before anything is written; a full disk
// failing the grow with an earlier run's leftover named all the same.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_program.h"
#include "app/json_line.h"
#include "support/save_builder.h"

#if defined(_WIN32)
#include <windows.h>

#include "runtime/utf16.h"
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace duduziv::test {
namespace {

namespace fs = std::filesystem;

const std::string kLonger = "Marina the Bold";  // longer than the stored "Marina"

#if !defined(_WIN32)
constexpr uid_t kPlayer = 41011, kHousemate = 41012;

// Runs the program as `user` (with that user's own group and no other), or as this process
// when `user` is this process's.
ProgramRun cli_as(uid_t user, const TempDir& dir, std::vector<std::string> args) {
    if (user == ::geteuid()) return cli(dir, args);
    args.insert(args.begin(), {"--reuid=" + std::to_string(user), "--regid=" + std::to_string(user),
                               "--clear-groups", cli_path()});
    return run_program("/usr/bin/setpriv", args, "", dir);
}

// The immutable flag of a file, set for as long as this lives (where the file system has it
// and this process may set it: root with CAP_LINUX_IMMUTABLE on ext4, say).
class Immutable {
  public:
    explicit Immutable(const std::string& path) : path_(path) { set_ = flags(FS_IMMUTABLE_FL); }
    ~Immutable() {
        if (set_) flags(0);
    }
    bool set() const { return set_; }

  private:
    bool flags(int wanted) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int now = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
        now = (now & ~FS_IMMUTABLE_FL) | wanted;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
        ::close(fd);
        return done;
    }
    std::string path_;
    bool set_ = false;
};

// A grow of a save that opening it to write fails on (as its owner, as another user, as root)
// is refused with the very error of the rename in place, in rename and rename-all alike, and
// leaves the folder as it was; where that open goes through (root on a read-only file), so
// does the grow.
TEST(CliGrowRefusalTest, TheGrowRefusesExactlyWhatTheRenameInPlaceRefuses) {
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "taking on other users needs root and setpriv";
    struct Case {
        const char* what;
        uid_t runner;
        unsigned save_mode, folder_mode;
        bool immutable;
        bool refused;
    };
    const Case cases[] = {
        {"read-only (0444), grown by its owner", kPlayer, 0444, 0755, false, true},
        {"another user's, in a folder anyone may write", kHousemate, 0644, 0777, false, true},
        {"read-only (0444), grown by root", 0, 0444, 0755, false, false},
        // (Last: where no file can be made immutable, the test ends at it.)
        {"immutable, grown by root", 0, 0644, 0755, true, true},
    };
    const Bytes original = make_chained_save(ChainedLayout{}).bytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each command on a folder of its own, made afresh.
        struct Made {
            TempDir dir;
            std::string folder, save;
            std::optional<Immutable> immutable;
        };
        const auto make = [&](Made& m) {
            m.folder = m.dir.file("saves");
            fs::create_directory(m.folder);
            m.save = m.folder + "/a.ess";
            write_file(m.save, original);
            ASSERT_EQ(::chown(m.folder.c_str(), kPlayer, kPlayer), 0);
            ASSERT_EQ(::chown(m.save.c_str(), kPlayer, kPlayer), 0);
            ASSERT_EQ(::chmod(m.folder.c_str(), c.folder_mode), 0);
            ASSERT_EQ(::chmod(m.save.c_str(), c.save_mode), 0);
            if (c.immutable) m.immutable.emplace(m.save);
        };
        Made in_place, grow, all;
        make(in_place);
        make(grow);
        make(all);
        if (c.immutable && !in_place.immutable->set())
            GTEST_SKIP() << "this file system or user cannot make a file immutable";

        const ProgramRun renamed =
            cli_as(c.runner, in_place.dir, {"rename", "--yes", in_place.save, "Olga"});
        const ProgramRun grown =
            cli_as(c.runner, grow.dir, {"rename", "--grow", "--yes", grow.save, kLonger});
        const ProgramRun renamed_all = cli_as(
            c.runner, all.dir, {"rename-all", "--grow", "--yes", all.folder, "Marina", kLonger});
        if (!c.refused) {
            EXPECT_EQ(renamed.exit_code, 0) << renamed.err;
            EXPECT_EQ(grown.exit_code, 0) << grown.err;
            EXPECT_EQ(renamed_all.exit_code, 0) << renamed_all.err;
            EXPECT_EQ(names_in(fs::path(grow.folder)),
                      (std::vector<std::string>{"a.ess", "a.ess.bak"}));
            // Still the player's, and still read-only.
            struct stat st {};
            ASSERT_EQ(::stat(grow.save.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.save_mode);
            EXPECT_EQ(st.st_uid, kPlayer);
            continue;
        }
        // The rename in place's own words: the error of its open to write.
        ASSERT_EQ(renamed.exit_code, 1) << renamed.out << renamed.err;
        const std::string refusal = renamed.err.substr(in_place.save.size());
        EXPECT_EQ(refusal.rfind(": I/O error ", 0), 0u) << renamed.err;
        EXPECT_EQ(grown.exit_code, 1) << grown.out << grown.err;
        EXPECT_EQ(grown.err, grow.save + refusal);
        EXPECT_EQ(renamed_all.exit_code, 1) << renamed_all.out << renamed_all.err;
        EXPECT_NE(renamed_all.err.find("\n" + all.save + refusal), std::string::npos)
            << renamed_all.err;
        for (const Made* m : {&in_place, &grow, &all}) {
            EXPECT_EQ(names_in(fs::path(m->folder)), std::vector<std::string>{"a.ess"});
            EXPECT_TRUE(read_file(m->save) == original);
        }
    }
}

// A grow on a small tmpfs of its own (mounted in a mount namespace of its own, gone with it),
// beside a new file that an earlier run left: with room the grow saves, on a disk too full for
// the new file it fails; either way the report names the leftover, in JSON and in words, and
// the disk holds the save as it was (or grown) and the leftover, nothing more.
TEST(CliGrowRefusalTest, AnEarlierRunsLeftoverIsNamedOnAFullDiskToo) {
    const std::string unshare = "/usr/bin/unshare";
    if (!fs::exists(unshare)) GTEST_SKIP() << "no unshare to mount a tmpfs of its own";
    ChainedLayout layout;
    layout.screenshot = Bytes(300 * 1024, '\x40');  // a save of some 300 KiB
    const Bytes original = make_chained_save(layout).bytes;
    struct Case {
        const char* what;
        const char* size;  // the tmpfs's
        bool saved;
    };
    for (const Case& c : {Case{"with room", "4m", true}, Case{"a full disk", "400k", false}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string source = dir.write("source.ess", original);
        const std::string disk = dir.file("disk");
        fs::create_directory(disk);
        const std::string save = disk + "/a.ess", leftover = save + ".tmp";
        // The program's JSON line, then its text line, then what the disk holds.
        const std::string script =
            "mount -t tmpfs -o size=$2 tmpfs \"$1\" || exit 77\n"
            "cp \"$3\" \"$1/a.ess\" && echo 'an earlier run' > \"$1/a.ess.tmp\" || exit 78\n"
            "\"$4\" rename --json --grow --yes \"$1/a.ess\" '" +
            kLonger +
            "'\n"
            "echo \"exit $?\"\n"
            "\"$4\" rename --grow --yes \"$1/a.ess\" '" +
            kLonger +
            "' 2>&1\n"
            "ls \"$1\"; cmp -s \"$1/a.ess\" \"$3\" && echo unchanged; exit 0\n";
        std::vector<std::string> args = {"--mount", "sh",   "-c",   script,    "sh",
                                         disk,      c.size, source, cli_path()};
        if (::geteuid() != 0) args.insert(args.begin(), "--map-root-user");
        const ProgramRun run = run_program(unshare, args, "", dir);
        if (run.exit_code == 77 || (run.exit_code != 0 && run.out.empty()))
            GTEST_SKIP() << "no tmpfs of its own here: " << run.err;
        ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
        const std::vector<std::string> lines = lines_of(run.out);
        ASSERT_GE(lines.size(), 3u) << run.out;
        const JsonObject report = read_json_object(lines[0]);
        EXPECT_EQ(report["outcome"], c.saved ? "saved" : "io_error") << lines[0];
        EXPECT_EQ(report["leftovers"], nlohmann::json::array({leftover})) << lines[0];
        EXPECT_EQ(lines[1], c.saved ? "exit 0" : "exit 1");
        // The second run's words (the first grew the save already where there was room).
        if (!c.saved) {
            EXPECT_EQ(report["code"], 112) << lines[0];
            EXPECT_NE(lines[2].find("; a new file left by an earlier run that was ended stands "
                                    "beside it: " +
                                    leftover + " (look at it, then remove it)"),
                      std::string::npos)
                << lines[2];
        }
        std::vector<std::string> listed(lines.begin() + 3, lines.end());
        const std::vector<std::string> expected =
            c.saved ? std::vector<std::string>{"a.ess", "a.ess.bak", "a.ess.tmp"}
                    : std::vector<std::string>{"a.ess", "a.ess.tmp", "unchanged"};
        EXPECT_EQ(listed, expected) << run.out;
    }
}
#endif

#if defined(_WIN32)
// A save with the read-only attribute: the grow fails, denied access (before it makes anything
// where the save cannot be opened to write; under Wine run as root, which may open it, at the
// replace, which Windows refuses on a read-only file), and leaves nothing beside the save, run
// after run.
TEST(CliGrowRefusalTest, ASaveWithTheReadOnlyAttributeIsRefusedAndNothingIsLeft) {
    TempDir dir;
    const Bytes original = make_chained_save(ChainedLayout{}).bytes;
    const std::string folder = dir.file("saves");
    fs::create_directory(fs::u8path(folder));
    const std::string save = folder + "\\a.ess";
    write_file(save, original);
    ASSERT_TRUE(SetFileAttributesW(utf8_to_wide(save).c_str(), FILE_ATTRIBUTE_READONLY));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const ProgramRun grown = cli(dir, {"rename", "--grow", "--yes", save, kLonger});
        EXPECT_EQ(grown.exit_code, 1) << grown.out << grown.err;
        EXPECT_EQ(grown.err.rfind(save + ": I/O error 5: access denied", 0), 0u) << grown.err;
        EXPECT_EQ(names_in(fs::u8path(folder)), std::vector<std::string>{"a.ess"});
        EXPECT_TRUE(read_file(save) == original);
    }
    ASSERT_TRUE(SetFileAttributesW(utf8_to_wide(save).c_str(), FILE_ATTRIBUTE_NORMAL));
}
#endif

}  // namespace
}  // namespace duduziv::test
