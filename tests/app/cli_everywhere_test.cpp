// The built duduziv-cli's rename-all over several folders and over every folder found: each
// file renamed once however many folders show it, the listing by folder, a VirtualStore copy
// named beside the save it stands in for, and wrong folders refused before anything is read.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_program.h"
#include "app/json_line.h"
#include "app/run_program.h"
#include "runtime/folder.h"
#include "support/save_builder.h"
#include "support/stored_names.h"
#include "support/symlink.h"

namespace duduziv::test {
namespace {

namespace fs = std::filesystem;

Bytes save_of(const std::string& name) {
    ChainedLayout layout;
    layout.name = name;
    return make_chained_save(layout).bytes;
}

// A folder made with its parents; its path as the program takes it.
std::string folder_at(const TempDir& dir, const std::string& relative) {
    const std::string path = dir.file(relative);
    fs::create_directories(fs::u8path(path));
    return path;
}

std::string written(const std::string& folder, const std::string& name, const Bytes& bytes) {
    const std::string path = path_in_folder(folder, name);
    write_file(path, bytes);
    return path;
}

// Three folders of Marina's saves (two in the first, beside one of Olga in the second) and a
// link to the first: rename-all of all four renames each of her four files once, lists them
// by folder with each folder's count, and leaves Olga as she was. Counted by path, the link's
// two would be renamed a second time over a state loaded before the first.
TEST(CliRenameAllFoldersTest, EachFileOfTheCharacterIsRenamedOnceWhateverShowsIt) {
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        TempDir dir;
        const std::string one = folder_at(dir, "one"), two = folder_at(dir, "two"),
                          three = folder_at(dir, "three");
        const Symlink link("one", dir.file("link"));
        if (!link.made()) GTEST_SKIP() << "no symbolic links here";
        const std::vector<std::string> marina = {
            written(one, "a.ess", save_of("Marina")), written(one, "b.ess", save_of("Marina")),
            written(two, "c.ess", save_of("Marina")), written(three, "d.ess", save_of("Marina"))};
        const Bytes olga = save_of("Olga");
        const std::string other = written(two, "e.ess", olga);

        std::vector<std::string> args = {"rename-all", "--yes"};
        if (json) args.push_back("--json");
        for (const std::string& folder : {one, two, dir.file("link"), three})
            args.push_back(folder);
        args.insert(args.end(), {"Marina", "Dain"});
        const ProgramRun run = cli(dir, args);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        for (const std::string& path : marina) EXPECT_EQ(stored_name_in(path), "Dain") << path;
        EXPECT_EQ(read_file(other), olga);

        EXPECT_EQ(run.err, "4 saves of \"Marina\" in 3 folders:\n" + one + ": 2 saves\n  " +
                               marina[0] + "\n  " + marina[1] + "\n" + two + ": 1 save\n  " +
                               marina[2] + "\n" + three + ": 1 save\n  " + marina[3] + "\n");
        const std::vector<std::string> lines = lines_of(run.out);
        ASSERT_EQ(lines.size(), json ? 6u : 5u) << run.out;
        const std::string summary =
            "renamed 4 of 4 saves of \"Marina\" to \"Dain\" in 3 folders; 1 other file skipped";
        if (!json) {
            EXPECT_EQ(lines.back(), summary);
            continue;
        }
        // The keys of one folder's run, and their counts over the four folders.
        JsonObject last = read_json_object(lines.back());
        EXPECT_EQ(last["summary"].get<std::string>(), summary);
        EXPECT_EQ(last["matched"].get<std::int64_t>(), 4);
        EXPECT_EQ(last["saved"].get<std::int64_t>(), 4);
        EXPECT_EQ(last["skipped"].get<std::int64_t>(), 1);
    }
}

// A game under Program Files that may not write there finds its saves in VirtualStore: where
// both folders hold a save of one name, both are renamed (they are two files), and the
// listing says beside the Program Files one that the game reads and writes the copy.
TEST(CliRenameAllFoldersTest, AVirtualStoreCopyIsNamedBesideTheSaveItStandsIn) {
    TempDir dir;
    const std::string real = folder_at(dir, "drive_c/Program Files/Kelvaran/Saves");
    const std::string copy = folder_at(
        dir, "drive_c/users/player/AppData/Local/VirtualStore/Program Files/Kelvaran/Saves");
    const std::string old_one = written(real, "Quick.ess", save_of("Marina"));
    const std::string real_only = written(real, "Day 1.ess", save_of("Marina"));
    const std::string used = written(copy, "quick.ess", save_of("Marina"));
    const ProgramRun run = cli(dir, {"rename-all", "--yes", real, copy, "Marina", "Dain"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    for (const std::string& path : {old_one, real_only, used})
        EXPECT_EQ(stored_name_in(path), "Dain") << path;
    EXPECT_EQ(run.err, "3 saves of \"Marina\" in 2 folders:\n" + real + ": 2 saves\n  " +
                           real_only + "\n  " + old_one + " (the game reads and writes " + used +
                           " in its place)\n" + copy + ": 1 save\n  " + used + "\n");
}

// A folder among several that is a file or is not there ends the command before any file is
// read: a usage error for the file, the folder named for the missing one (with the likely
// cause, a name with spaces not quoted), and the saves of the good folders as they were.
TEST(CliRenameAllFoldersTest, AWrongFolderAmongSeveralWritesNothing) {
    TempDir dir;
    const std::string good = folder_at(dir, "good");
    const Bytes marina = save_of("Marina");
    const std::string save = written(good, "a.ess", marina);
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string err;
    };
    const Case cases[] = {
        {{"rename-all", "--yes", good, save, "Marina", "Dain"},
         2,
         "duduziv-cli: " + save +
             " is a file, not a folder: to rename one save, use rename\n"
             "Try 'duduziv-cli --help'.\n"},
        // Meant: rename-all FOLDER "Kendo the Bold" Dain.
        {{"rename-all", "--yes", good, "Kendo", "the", "Bold", "Dain"},
         1,
         "duduziv-cli: Kendo: no such folder; a name with spaces goes in quotes, as \"Kendo the "
         "Bold\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[3]);
        const ProgramRun run = cli(dir, c.args);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(read_file(save), marina);
    }
}

#if !defined(_WIN32)
// --everywhere: the saves folders of a Wine prefix, a Lutris prefix and a bottle, found in a
// home of the test's own, renamed at once; with none found it says where it looked.
TEST(CliRenameAllFoldersTest, EverywhereRenamesTheCharacterInEveryFolderFound) {
    TempDir dir;
    const std::string home = folder_at(dir, "home");
    const std::string wine = folder_at(dir, "home/.wine/drive_c/Program Files/Kelvaran/Saves");
    const std::string lutris =
        folder_at(dir, "home/Games/kelvaran/drive_c/GOG Games/Kelvaran/Saves");
    const std::string bottle = folder_at(
        dir, "home/.local/share/bottles/bottles/Kelvaran/drive_c/Program Files/Kelvaran/Saves");
    const std::vector<std::string> marina = {written(wine, "a.ess", save_of("Marina")),
                                             written(lutris, "b.ess", save_of("Marina")),
                                             written(bottle, "c.ess", save_of("Marina"))};
    const Environment at_home = {"WINEPREFIX", "HOME=" + home};
    const ProgramRun run = run_program(
        cli_path(), {"rename-all", "--everywhere", "--yes", "Marina", "Dain"}, "", dir, at_home);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    for (const std::string& path : marina) EXPECT_EQ(stored_name_in(path), "Dain") << path;
    for (const std::string& folder : {wine, lutris, bottle})
        EXPECT_NE(run.err.find("\n" + folder + ": 1 save\n"), std::string::npos) << run.err;
    EXPECT_EQ(lines_of(run.out).back(),
              "renamed 3 of 3 saves of \"Marina\" to \"Dain\" in 3 folders; 0 other files skipped");

    const std::string empty = folder_at(dir, "empty");
    const ProgramRun none =
        run_program(cli_path(), {"rename-all", "--everywhere", "--yes", "Dain", "Mara"}, "", dir,
                    {"WINEPREFIX", "HOME=" + empty});
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_EQ(none.err.rfind("duduziv-cli: no saves folder found: looked in", 0), 0u) << none.err;
    for (const std::string& path : marina) EXPECT_EQ(stored_name_in(path), "Dain") << path;
}
#endif

}  // namespace
}  // namespace duduziv::test
