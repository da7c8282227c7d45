// The built duduziv-cli's restore: a grow undone and done again, the question that names both
// files and their characters, the calls that restore nothing, another Duduziv's lock on the
// save, and a save named from inside its folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/cli_program.h"
#include "app/json_line.h"
#include "support/save_builder.h"

namespace duduziv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

Bytes save_of(const std::string& name) {
    ChainedLayout layout;
    layout.name = name;
    return make_chained_save(layout).bytes;
}

void make_older(const std::string& path, std::chrono::hours by) {
    const fs::path file = fs::u8path(path);
    fs::last_write_time(file, fs::last_write_time(file) - by);
}

// A save grown by the program itself, its backup beside it an hour older.
struct GrownSave {
    TempDir dir;
    std::string save = dir.write("k.ess", save_of("Kendo"));
    std::string backup = save + ".bak";
    Bytes original = read_file(save);
    Bytes grown;

    GrownSave() {
        const ProgramRun grow = cli(dir, {"rename", "--grow", "--yes", save, "Kendo the Bold"});
        EXPECT_EQ(grow.exit_code, 0) << grow.err;
        grown = read_file(save);
        make_older(backup, 1h);
    }
};

TEST(CliRestoreTest, ARestoreUndoesAGrowAndASecondUndoesTheFirst) {
    GrownSave g;
    const ProgramRun first = cli(g.dir, {"restore", "--yes", g.save});
    EXPECT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.out, "restored: " + g.save + " from " + g.backup +
                             " (the file it replaced kept as " + g.save + ".1.bak)\n");
    EXPECT_EQ(read_file(g.save), g.original);
    EXPECT_EQ(read_file(g.backup), g.original);
    EXPECT_EQ(read_file(g.save + ".1.bak"), g.grown);
    // Both files and their characters were named first.
    EXPECT_NE(first.err.find("the save:   " + g.save + " (\"Kendo the Bold\""), std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("the backup: " + g.backup + " (\"Kendo\""), std::string::npos)
        << first.err;

    // The newest backup now is the grown save: the second restore puts it back.
    const ProgramRun second = cli(g.dir, {"restore", "--yes", "--json", g.save});
    EXPECT_EQ(second.exit_code, 0) << second.err;
    const JsonObject json = read_json_object(second.out);
    EXPECT_EQ(json.at("outcome"), "restored");
    EXPECT_EQ(json.at("restored_from"), g.save + ".1.bak");
    EXPECT_EQ(json.at("player_name"), "Kendo the Bold");
    EXPECT_EQ(json.at("backup"), g.save + ".2.bak");
    EXPECT_EQ(read_file(g.save), g.grown);
    EXPECT_EQ(read_file(g.save + ".2.bak"), g.original);

    // A backup named: the oldest, the original.
    const ProgramRun named = cli(g.dir, {"restore", "--yes", g.save, g.backup});
    EXPECT_EQ(named.exit_code, 0) << named.err;
    EXPECT_EQ(read_file(g.save), g.original);
}

#if !defined(_WIN32)
TEST(CliRestoreTest, TheQuestionOnATerminalTakesOnlyYes) {
    for (const char* typed : {"y\n", "n\n"}) {
        SCOPED_TRACE(typed);
        GrownSave g;
        const ProgramRun run =
            run_program_on_terminal(cli_path(), {"restore", g.save}, typed, g.dir);
        const bool yes = std::string(typed) == "y\n";
        EXPECT_EQ(run.exit_code, yes ? 0 : 1) << run.err;
        EXPECT_NE(run.err.find("Put the backup in the save's place, the save kept as a backup in "
                               "turn? [y/N] "),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(read_file(g.save), yes ? g.original : g.grown);
        if (!yes) {
            EXPECT_EQ(run.out, "declined: nothing restored\n");
        }
    }
}
#endif

TEST(CliRestoreTest, CallsThatRestoreNothing) {
    GrownSave g;
    write_file(g.dir.file("notes.bak"), "not a save");
    write_file(g.dir.file("lone.ess"), save_of("Lone"));
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err_holds;
    };
    const Case cases[] = {
        {{"restore", g.save}, 1, "not restored: standard input is no terminal"},
        {{"restore", "--yes", g.dir.file("lone.ess")}, 1, "no backup of it (lone.ess.bak"},
        {{"restore", "--yes", g.save, g.dir.file("notes.bak")},
         1,
         "not a saved game: the file does not begin with \"TES3\""},
        {{"restore", "--yes", g.save, g.dir.file("missing.bak")}, 1, "missing.bak: "},
        {{"restore", "--yes", g.save, g.save}, 1, "itself: nothing to restore"},
        {{"restore", "--yes", g.dir.file("")}, 2, "is a folder"},
        {{"restore", "--yes"}, 2, "restore needs FILE"},
        {{"restore", "--yes", g.save, g.backup, g.backup}, 2, "restore takes FILE and at most one"},
        {{"restore", "--grow", g.save}, 2, "--grow belongs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProgramRun run = cli(g.dir, c.args);
        EXPECT_EQ(run.exit_code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.err_holds), std::string::npos) << run.err;
        EXPECT_EQ(read_file(g.save), g.grown);
        EXPECT_EQ(read_file(g.backup), g.original);
    }
    EXPECT_FALSE(fs::exists(fs::u8path(g.save + ".1.bak")));
}

// A backup cut short (a copy made in part, as `head -c` makes it) whose header still names its
// character: the restore is refused after its question, as the grow refuses such a save, and
// nothing is written; so too where the save is gone.
TEST(CliRestoreTest, ABackupWhoseRecordsDoNotChainIsRefused) {
    ChainedLayout kendo;
    kendo.name = "Kendo";
    const ChainedSave made = make_chained_save(kendo);
    struct Case {
        const char* what;
        std::size_t kept;  // the original's first bytes that the backup holds
        bool save_gone;
    };
    for (const Case& c : {Case{"cut in its last record", made.bytes.size() - 10, false},
                          Case{"cut in its player's record", made.player_record + 20, false},
                          Case{"cut short, its save gone", made.bytes.size() - 10, true}}) {
        SCOPED_TRACE(c.what);
        GrownSave g;
        ASSERT_EQ(g.original, made.bytes);
        const Bytes cut = g.original.substr(0, c.kept);
        write_file(g.backup, cut);
        if (c.save_gone) fs::remove(fs::u8path(g.save));
        const ProgramRun text = cli(g.dir, {"restore", "--yes", g.save});
        EXPECT_EQ(text.exit_code, 1) << text.out << text.err;
        // Refused before the question, which is not put.
        EXPECT_EQ(text.err.find("the backup: "), std::string::npos) << text.err;
        EXPECT_NE(text.err.find("refused: the backup's records do not chain (the chain "),
                  std::string::npos)
            << text.err;
        EXPECT_NE(text.err.find("so it is no save the game could load: nothing restored\n"),
                  std::string::npos)
            << text.err;
        const ProgramRun json = cli(g.dir, {"restore", "--yes", "--json", g.save});
        EXPECT_EQ(json.exit_code, 1) << json.err;
        const JsonObject o = read_json_object(json.out);
        EXPECT_EQ(o.at("outcome"), "refused");
        EXPECT_EQ(o.at("refusal"), "backup_broken_chain");
        EXPECT_EQ(fs::exists(fs::u8path(g.save)), !c.save_gone);
        if (!c.save_gone) {
            EXPECT_EQ(read_file(g.save), g.grown);
        }
        EXPECT_EQ(read_file(g.backup), cut);
        // Nothing beside them: no new file, no backup of the save.
        std::vector<std::string> files = test::names_in(g.dir);
        std::erase_if(files, [](const std::string& f) { return f.rfind("k.ess", 0) != 0; });
        const std::vector<std::string> expected =
            c.save_gone ? std::vector<std::string>{"k.ess.bak"}
                        : std::vector<std::string>{"k.ess", "k.ess.bak"};
        EXPECT_EQ(files, expected);
    }
}

TEST(CliRestoreTest, ABackupWhoseSaveIsGoneIsListedAndRestored) {
    GrownSave g;
    fs::remove(fs::u8path(g.save));
    const ProgramRun list = cli(g.dir, {"list", g.dir.file("")});
    EXPECT_NE(list.out.find("the save is gone; only its backups are left"), std::string::npos)
        << list.out;
    const ProgramRun run = cli(g.dir, {"restore", "--yes", g.save});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "restored: " + g.save + " from " + g.backup + " (the save was gone)\n");
    EXPECT_EQ(read_file(g.save), g.original);
}

#if !defined(_WIN32)
// `flock -x FILE` holding the lock a Duduziv takes on a save at work, as another Duduziv does,
// from the moment it is made until it is destroyed.
class HeldLock {
  public:
    HeldLock(const std::string& file, const std::string& ready) {
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            // -o: the command does not hold the lock; flock itself does, until it is ended.
            execl("/usr/bin/flock", "flock", "-x", "-o", file.c_str(), "sh", "-c",
                  "echo > \"$0\"; exec sleep 30", ready.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && !fs::exists(fs::u8path(ready)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~HeldLock() {
        kill(-pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    pid_t pid_;
};

TEST(CliRestoreTest, ASaveAnotherDuduzivHoldsIsNotRestored) {
    if (!fs::exists("/usr/bin/flock")) GTEST_SKIP() << "flock is not installed";
    GrownSave g;
    TempDir elsewhere;
    const HeldLock lock(g.save, elsewhere.file("ready"));
    ASSERT_TRUE(fs::exists(fs::u8path(elsewhere.file("ready")))) << "flock took no lock";
    const ProgramRun run = cli(g.dir, {"restore", "--yes", g.save});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_NE(run.err.find("refused: another Duduziv is at work on this file"), std::string::npos)
        << run.err;
    const ProgramRun json = cli(g.dir, {"restore", "--yes", "--json", g.save});
    EXPECT_EQ(read_json_object(json.out).at("refusal"), "busy");
    EXPECT_EQ(read_file(g.save), g.grown);
    EXPECT_EQ(read_file(g.backup), g.original);
    EXPECT_FALSE(fs::exists(fs::u8path(g.save + ".1.bak")));
}

// `cd Saves; duduziv-cli restore --yes k.ess`: a bare name finds its backups in the folder the
// program runs in, and the lines name the files as they were given.
TEST(CliRestoreTest, ASaveNamedFromInsideItsFolderFindsItsBackups) {
    GrownSave g;
    const ProgramRun run = run_program(
        "/bin/sh",
        {"-c", "cd \"$0\" && exec \"$1\" restore --yes k.ess", g.dir.path().string(), cli_path()},
        "", g.dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out,
              "restored: k.ess from k.ess.bak (the file it replaced kept as k.ess.1.bak)\n");
    EXPECT_EQ(read_file(g.save), g.original);
    EXPECT_EQ(read_file(g.save + ".1.bak"), g.grown);
}
#endif

}  // namespace
}  // namespace duduziv::test
