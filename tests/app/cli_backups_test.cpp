// The built duduziv-cli's backups: each save's backups listed newest first with what they
// hold, and moved into a trash of the test's own (never deleted), or refused and left.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "app/cli_program.h"
#include "app/json_line.h"
#include "support/save_builder.h"
#include "support/symlink.h"

namespace duduziv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

Bytes save_of(const std::string& name) {
    ChainedLayout layout;
    layout.name = name;
    return make_chained_save(layout).bytes;
}

std::string utf8_of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void make_older(const std::string& path, std::chrono::hours by) {
    const fs::path file = fs::u8path(path);
    fs::last_write_time(file, fs::last_write_time(file) - by);
}

// A folder of saves with backups, and a home of the test's own whose trash takes them.
struct Folder {
    TempDir dir;
    TempDir home;
    std::string save = dir.write("k.ess", save_of("Kendo the Bold"));
    std::string older = dir.write("k.ess.bak", save_of("Kendo"));                   // two hours old
    std::string newer = dir.write("k.ess.1.bak", save_of("Kendo").substr(0, 300));  // cut short
    std::string gone = dir.write("lone.ess.bak", save_of("Lone"));  // its save is gone
    std::string notes = dir.write("notes.txt.bak", "notes");        // no save's backup
    Environment env{"HOME=" + host_path_of(home.file("")),
                    "XDG_DATA_HOME=" + host_path_of(home.file("data"))};

    Folder() {
        make_older(older, 2h);
        make_older(newer, 1h);
        // Without the host's path of its home the program would take the user's own trash:
        // nothing is run then.
        if (host_path_of(home.file("")).empty())
            throw std::runtime_error("no host path for the test's home");
    }
    ProgramRun run(const std::vector<std::string>& args) const {
        return run_program(cli_path(), args, "", home, env);
    }
    fs::path trashed(const std::string& name) const {
        return fs::u8path(home.file("data")) / "Trash" / "files" / name;
    }
};

TEST(CliBackupsTest, ListsEachSavesBackupsNewestFirstWithWhatTheyHold) {
    const Folder f;
    const ProgramRun text = f.run({"backups", f.dir.file("")});
    EXPECT_EQ(text.exit_code, 0) << text.err;
    const std::vector<std::string> lines = lines_of(text.out);
    ASSERT_EQ(lines.size(), 5u) << text.out;
    EXPECT_EQ(lines[0], f.save + ": 2 backups");
    EXPECT_EQ(lines[1].rfind("  " + f.newer + ": no facts: the file ends ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("; 300 bytes, "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("  " + f.older + ": \"Kendo\", \"Quicksave\", ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3],
              f.dir.file("lone.ess") + " (the save is gone; only its backups are left): 1 backup");
    EXPECT_EQ(lines[4].rfind("  " + f.gone + ": \"Lone\"", 0), 0u) << lines[4];

    const ProgramRun json = f.run({"backups", "--json", f.save});
    EXPECT_EQ(json.exit_code, 0) << json.err;
    const nlohmann::json object = nlohmann::json::parse(json.out);
    EXPECT_EQ(object["outcome"], "backups");
    EXPECT_EQ(object["gone"], false);
    ASSERT_EQ(object["backups"].size(), 2u);
    EXPECT_EQ(object["backups"][0]["file"], f.newer);
    EXPECT_EQ(object["backups"][0]["size"], 300);
    EXPECT_EQ(object["backups"][0]["outcome"], "no_facts");
    EXPECT_EQ(object["backups"][1]["player_name"], "Kendo");
    EXPECT_EQ(object["backups"][1]["size"], save_of("Kendo").size());
}

// Into the freedesktop trash of the test's own home (under Wine, through the Recycle Bin, which
// Wine keeps in the host's trash once that is there): the files go there whole, with the info
// that puts them back, and the save stays.
TEST(CliBackupsTest, TheChosenBackupsGoIntoTheTrashAndTheSaveStays) {
    struct Case {
        std::vector<std::string> named;  // none: all
        std::vector<std::string> going;
    };
    const Case cases[] = {{{}, {"k.ess.bak", "k.ess.1.bak"}}, {{"k.ess.bak"}, {"k.ess.bak"}}};
    for (const Case& c : cases) {
        const Folder f;
#if defined(_WIN32)
        fs::create_directories(fs::u8path(f.home.file("data")) / "Trash" / "files");
        fs::create_directories(fs::u8path(f.home.file("data")) / "Trash" / "info");
#endif
        const Bytes save = read_file(f.save), older = read_file(f.older);
        std::vector<std::string> args = {"backups", "--trash", "--yes", f.save};
        for (const std::string& name : c.named) args.push_back(f.dir.file(name));
        const ProgramRun run = f.run(args);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        for (const std::string& name : c.going) {
            EXPECT_NE(run.out.find("moved into the trash: " + f.dir.file(name)), std::string::npos)
                << run.out;
            EXPECT_FALSE(fs::exists(fs::u8path(f.dir.file(name))));
            EXPECT_TRUE(fs::exists(f.trashed(name))) << name;
        }
        EXPECT_EQ(read_file(f.save), save);
        if (c.named.size() == 1) {
            EXPECT_TRUE(fs::exists(fs::u8path(f.newer)));
        }
        EXPECT_EQ(read_file(utf8_of(f.trashed("k.ess.bak"))), older);
        const fs::path info =
            f.trashed("k.ess.bak").parent_path().parent_path() / "info" / "k.ess.bak.trashinfo";
        EXPECT_NE(read_file(utf8_of(info)).find("Path="), std::string::npos);
    }
}

// A trash that cannot be made (a file stands where its folder would): each backup stays
// where it is and is named, nothing is deleted.
TEST(CliBackupsTest, ABackupThatNoTrashTakesStaysAndIsNamed) {
    const Folder f;
    write_file(f.home.file("data"), "");  // no folder can be made under a file
    const ProgramRun run = f.run({"backups", "--trash", "--yes", "--json", f.save});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    const nlohmann::json object = nlohmann::json::parse(run.out);
    EXPECT_EQ(object["outcome"], "partly_trashed");
    EXPECT_EQ(object["trashed"].size(), 0u);
    ASSERT_EQ(object["left"].size(), 2u);
    EXPECT_TRUE(fs::exists(fs::u8path(f.older)));
    EXPECT_TRUE(fs::exists(fs::u8path(f.newer)));
}

// Calls that move nothing: every file of the folder stays as it was.
TEST(CliBackupsTest, CallsThatMoveNothing) {
    const Folder f;
    write_file(f.dir.file("bare.ess"), save_of("Bare"));
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err_holds;
    };
    const Case cases[] = {
        {{"backups", "--trash", f.save}, 1, "not moved: standard input is no terminal"},
        {{"backups", "--trash", "--yes", f.save, f.gone}, 1, "is not a backup of"},
        {{"backups", "--trash", "--yes", f.save, f.notes}, 1, "is not a backup of"},
        {{"backups", "--trash", "--yes", f.dir.file("bare.ess")}, 1, "no backups beside this save"},
        {{"backups", "--trash", "--yes", f.dir.file("none.ess")}, 1, "no such file"},
        {{"backups", f.dir.file("none.ess")}, 1, "no such file"},
        {{"backups", "--trash", "--yes", f.dir.file("")}, 2, "is a folder"},
        {{"backups", "--trash"}, 2, "backups --trash needs FILE"},
        {{"backups", "--yes", f.save}, 2, "--yes belongs to backups with --trash"},
        {{"show", "--trash", f.save}, 2, "--trash belongs to backups only"},
    };
    const std::vector<std::string> before = names_in(f.dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProgramRun run = f.run(c.args);
        EXPECT_EQ(run.exit_code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.err_holds), std::string::npos) << run.err;
        EXPECT_EQ(names_in(f.dir), before);
    }
}

}  // namespace
}  // namespace duduziv::test
