// The built duduziv-cli's list and folders, and another game's save told apart, on real files
// in folders and homes made by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "actions/save_folders.h"
#include "app/cli_program.h"
#include "app/json_line.h"
#include "app/run_program.h"
#include "support/save_builder.h"
#include "support/text_hash.h"
#include "texts/window_texts.h"

namespace duduziv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The text output with each local time written as <time>.
std::string without_times(const std::string& text) {
    static const std::regex time(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d\d:\d\d)");
    return std::regex_replace(text, time, "<time>");
}

// Seconds since 1970 of an ISO 8601 time with its offset: "2026-12-25T16:20:03+01:00".
std::int64_t seconds_of_iso(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, oh = 0, om = 0;
    char sign = '+';
    EXPECT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h, &mi,
                          &s, &sign, &oh, &om),
              9)
        << text;
    const auto days = std::chrono::sys_days(std::chrono::year(y) / mo / d).time_since_epoch();
    const std::int64_t local =
        std::chrono::duration_cast<std::chrono::seconds>(days).count() + h * 3600 + mi * 60 + s;
    return local - (sign == '-' ? -1 : 1) * (oh * 3600 + om * 60);
}

// Gives the file the modification time `ago` before a fixed moment.
std::int64_t set_time(const std::string& path, std::chrono::seconds ago) {
    const auto moment = std::chrono::sys_seconds(1798200000s) - ago;  // in December 2026
    fs::last_write_time(fs::u8path(path), std::chrono::file_clock::from_sys(moment));
    return moment.time_since_epoch().count();
}

std::string save_of(const std::string& name, const std::string& save_name, const std::string& place,
                    float days, bool picture = false) {
    ChainedLayout layout;
    layout.name = name;
    layout.save_name = save_name;
    layout.place = place;
    layout.days_passed = days;
    if (picture) layout.screenshot = Bytes(65536, '\x20');
    return make_chained_save(layout).bytes;
}

const std::string kOtherGameLine =
    "a save of another game: the file begins with \"TES4SAVEGAME\", not \"TES3\"; choose a save "
    "(.ess) of Kelvaran";

// A folder as players' folders are: saves of two characters, a grow's backups, a backup whose
// save is gone, another game's save, a plugin and a save whose header is cut short.
struct PlayersFolder {
    TempDir dir;
    std::string folder = dir.file("Saves");
    std::map<std::string, std::int64_t> times;

    std::string at(const std::string& name) const {
        return folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + name;
    }

    PlayersFolder() {
        fs::create_directory(fs::u8path(folder));
        const auto put = [&](const std::string& name, const std::string& bytes,
                             std::chrono::seconds ago) {
            write_file(at(name), bytes);
            times[name] = set_time(at(name), ago);
        };
        put("autosave.ess", save_of("Kendo", "autosave", "Velmire", 17), 3600s);
        put("quiksave.ess", save_of("Marina", "Quicksave", "\xD3\xF1\xF2\xFC\xE5", 285, true),
            1800s);
        put("save010000.ess", save_of("Kendo", "save01", "Orrinby", 42), 3 * 3600s);
        put("autosave.ess.bak", save_of("Kendo", "autosave", "Velmire", 16), 2 * 3600s);
        put("autosave.ess.1.bak", save_of("Kendo", "autosave", "Velmire", 15), 5400s);
        put("gone.ess.1.bak", save_of("Dain", "old", "Sarne", 2), 9 * 3600s);
        put("othergame.ess", "TES4SAVEGAME" + Bytes(200, '\0'), 60s);
        std::string plugin = save_of("Kendo", "x", "y", 1);
        plugin[28] = '\0';
        put("plugin.ess", plugin, 60s);
        put("broken.ess", save_of("Kendo", "cut", "Velmire", 1).substr(0, 200), 60s);
        put("notes.txt", "TES3", 60s);
    }
};

TEST(CliListTest, ListsAFoldersSavesByCharacterWithTheirBackups) {
    PlayersFolder p;
    const ProgramRun run = cli(p.dir, {"list", p.folder});
    EXPECT_EQ(run.exit_code, 1) << "a save without facts";
    // Marina saved last; then Kendo's saves, newest first; then the save that is gone.
    EXPECT_EQ(
        without_times(run.out),
        p.at("quiksave.ess") + ": \"Marina\", \"Quicksave\", \"Устье\", 285 days passed, <time>\n" +
            p.at("autosave.ess") +
            ": \"Kendo\", \"autosave\", \"Velmire\", 17 days passed, <time>; backups: " +
            p.at("autosave.ess.1.bak") + " (<time>), " + p.at("autosave.ess.bak") + " (<time>)\n" +
            p.at("save010000.ess") +
            ": \"Kendo\", \"save01\", \"Orrinby\", 42 days passed, <time>\n" + p.at("gone.ess") +
            ": the save is gone; only its backups are left; backups: " + p.at("gone.ess.1.bak") +
            " (<time>)\n");
    const std::size_t header = records_of(save_of("Kendo", "cut", "Velmire", 1)).at(0).size() - 16;
    EXPECT_EQ(
        run.err,
        p.at("broken.ess") + ": no facts: the file ends 184 bytes into its header record of " +
            std::to_string(header) + " bytes, so it is cut short; choose another save\n" +
            p.at("othergame.ess") + ": " + kOtherGameLine + "\n" + p.at("plugin.ess") +
            ": not a saved game: its header's file type is 0 (a plugin's), not a save's 0x20; "
            "choose a save (.ess) of Kelvaran\n");
}

// A name field tells the same name to show as to list, the load's first 31 bytes, however it
// ends: list took the field's 32nd byte too when none of the 31 was zero.
TEST(CliListTest, ShowAndListTellTheSameLettersOfTheNameField) {
    struct Case {
        const char* what;
        std::string field;  // the name field's 32 bytes
        std::string name;   // what both tell
    };
    const Case cases[] = {
        {"no zero byte at all", std::string(31, 'A') + "B", std::string(31, 'A')},
        {"31 letters and a zero", std::string(31, 'A') + '\0', std::string(31, 'A')},
        {"a zero before the 32nd byte", "Kendo" + std::string(26, '\0') + "X", "Kendo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ChainedLayout layout;
        layout.name = "Kendo";
        const ChainedSave made = make_chained_save(layout);
        const std::string path = dir.write("a.ess", with(made.bytes, made.name_field, c.field));

        const ProgramRun show = cli(dir, {"show", "--json", path});
        const ProgramRun list = cli(dir, {"list", "--json", path});
        ASSERT_EQ(show.exit_code, 0) << show.out << show.err;
        ASSERT_EQ(list.exit_code, 0) << list.out << list.err;
        EXPECT_EQ(read_json_object(show.out)["name"], c.name);
        EXPECT_EQ(read_json_object(list.out)["player_name"], c.name);
        const std::string quoted = "\"" + c.name + "\", ";
        EXPECT_EQ(cli(dir, {"show", path}).out.rfind(path + ": " + quoted, 0), 0u);
        EXPECT_EQ(cli(dir, {"list", path}).out.rfind(path + ": " + quoted, 0), 0u);
    }
}

TEST(CliListTest, ItsJsonGivesEachSavesFactsAndEachFileWithoutThemItsOutcome) {
    PlayersFolder p;
    const ProgramRun run = cli(p.dir, {"list", "--json", p.folder});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "");
    std::map<std::string, JsonObject> by_file;
    std::vector<std::string> order;
    for (const std::string& line : lines_of(run.out)) {
        JsonObject object = read_json_object(line);
        const std::string file = object.at("file");
        order.push_back(file.substr(p.folder.size() + 1));
        by_file[order.back()] = object;
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"quiksave.ess", "autosave.ess", "save010000.ess",
                                        "broken.ess", "othergame.ess", "plugin.ess", "gone.ess"}));
    const JsonObject& marina = by_file["quiksave.ess"];
    EXPECT_EQ(marina.at("outcome"), "save");
    EXPECT_EQ(marina.at("player_name"), "Marina");
    EXPECT_EQ(marina.at("player_name_bytes"), "4d6172696e61");
    EXPECT_EQ(marina.at("save_name"), "Quicksave");
    EXPECT_EQ(marina.at("place"), "Устье");
    EXPECT_EQ(marina.at("days_passed"), 285);
    EXPECT_TRUE(marina.at("hour").is_number());
    EXPECT_TRUE(marina.at("health").is_number());
    EXPECT_TRUE(marina.at("health_max").is_number());
    EXPECT_EQ(seconds_of_iso(marina.at("saved_at")), p.times["quiksave.ess"]);
    EXPECT_EQ(marina.at("screenshot"), true);
    EXPECT_EQ(marina.at("backups"), JsonObject::array());

    const JsonObject& kendo = by_file["autosave.ess"];
    EXPECT_EQ(kendo.at("screenshot"), false);
    ASSERT_EQ(kendo.at("backups").size(), 2u);
    EXPECT_EQ(kendo.at("backups")[0].at("file"), p.at("autosave.ess.1.bak"));
    EXPECT_EQ(seconds_of_iso(kendo.at("backups")[0].at("saved_at")), p.times["autosave.ess.1.bak"]);
    EXPECT_EQ(kendo.at("backups")[1].at("file"), p.at("autosave.ess.bak"));

    EXPECT_EQ(by_file["othergame.ess"].at("outcome"), "other_game");
    EXPECT_EQ(by_file["othergame.ess"].at("message"), "a save of another game");
    EXPECT_EQ(by_file["plugin.ess"].at("outcome"), "not_save_game");
    EXPECT_EQ(by_file["plugin.ess"].at("message"), texts::kNotSaveGame);
    EXPECT_EQ(by_file["broken.ess"].at("outcome"), "no_facts");
    EXPECT_EQ(by_file["gone.ess"].at("outcome"), "no_file");
    ASSERT_EQ(by_file["gone.ess"].at("backups").size(), 1u);

    // A file named that is not there, as show tells it.
    const ProgramRun missing = cli(p.dir, {"list", "--json", p.at("missing.ess")});
    EXPECT_EQ(missing.exit_code, 1);
    const JsonObject none = read_json_object(missing.out);
    EXPECT_EQ(none.at("outcome"), "no_file");
    EXPECT_TRUE(none.at("message").is_null());
    EXPECT_EQ(cli(p.dir, {"list", p.at("missing.ess")}).err,
              p.at("missing.ess") + ": no such file: check the path and try again\n");

    // A save named alone, with its backups; all of them with facts: done.
    const ProgramRun one = cli(p.dir, {"list", "--json", p.at("autosave.ess")});
    EXPECT_EQ(one.exit_code, 0) << one.err;
    EXPECT_EQ(read_json_object(one.out).at("backups").size(), 2u);
}

TEST(CliListTest, RealSavesListTheirOwnFacts) {
    const std::string path = sample_path("quiksave.ess");
    if (path.empty()) GTEST_SKIP() << "no real saves beside the repository";
    TempDir dir;
    const ProgramRun run = cli(dir, {"list", "--json", path});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const JsonObject object = read_json_object(run.out);
    EXPECT_EQ(object.at("player_name"), "123");
    EXPECT_EQ(object.at("save_name"), "Quicksave");
    // The place in UTF-8, by its hash (the real saves' places are kept out of the source).
    EXPECT_EQ(text_hash(object.at("place").get<std::string>()), 0xbe0b41a173943758);
    EXPECT_EQ(object.at("days_passed"), 58);
    EXPECT_NEAR(object.at("hour").get<double>(), 10.3435822, 1e-6);
    EXPECT_EQ(object.at("health"), 60);
    EXPECT_EQ(object.at("screenshot"), true);
}

TEST(CliListTest, AnotherGamesSaveIsToldApartInShowAndRenameAll) {
    TempDir dir;
    const std::string folder = dir.file("Saves");
    fs::create_directory(fs::u8path(folder));
    const std::string other = dir.file("Saves/othergame.ess");
    write_file(other, "TES4SAVEGAME" + Bytes(200, '\0'));
    write_file(dir.file("Saves/kendo.ess"), save_of("Kendo", "s", "p", 1));

    const ProgramRun show = cli(dir, {"show", other});
    EXPECT_EQ(show.exit_code, 1);
    EXPECT_EQ(show.err, other + ": " + kOtherGameLine + "\n");
    const JsonObject json = read_json_object(cli(dir, {"show", "--json", other}).out);
    EXPECT_EQ(json.at("outcome"), "other_game");
    EXPECT_EQ(json.at("message"), "a save of another game");

    const ProgramRun all = cli(dir, {"rename-all", "--yes", folder, "Kendo", "Dain"});
    EXPECT_EQ(all.exit_code, 0) << all.err;
    EXPECT_NE(all.out.find("renamed 1 of 1 save of \"Kendo\" to \"Dain\"; 1 other file skipped "
                           "(1 save of another game)"),
              std::string::npos)
        << all.out;
    EXPECT_EQ(all.err.find("could not be read"), std::string::npos) << all.err;
}

// The exit status of list: done (0) when every save named or in a folder gave its facts, a
// file in a folder that is no save included; not done (1) when a file that may be a save gave
// none, a folder holds no save, or a file named is not there and has no backups.
TEST(CliListTest, ItsExitStatusSaysWhetherEverySaveGaveItsFacts) {
    const Bytes save = save_of("Kendo", "a", "Velmire", 1);
    std::string plugin = save;
    plugin[28] = '\0';
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Bytes>> files;  // in the folder
        const char* named;  // the operand, in the folder ("" the folder itself)
        int code;
    };
    const Case cases[] = {
        {"a save", {{"a.ess", save}}, "", 0},
        {"a save, a plugin and another game's save",
         {{"a.ess", save}, {"p.ess", plugin}, {"o.ess", "TES4SAVEGAME" + Bytes(100, '\0')}},
         "",
         0},
        {"a save and a damaged one", {{"a.ess", save}, {"b.ess", save.substr(0, 200)}}, "", 1},
        {"no save at all", {{"notes.txt", "TES3"}}, "", 1},
        {"a save named", {{"a.ess", save}}, "a.ess", 0},
        {"a damaged save named", {{"b.ess", save.substr(0, 200)}}, "b.ess", 1},
        {"a save named that is gone, its backup there", {{"a.ess.bak", save}}, "a.ess", 0},
        {"a save named that is not there", {{"a.ess", save}}, "b.ess", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir.file("Saves");
        fs::create_directory(fs::u8path(folder));
        for (const auto& [name, bytes] : c.files)
            write_file(dir.file("Saves/" + std::string(name)), bytes);
        const std::string operand = *c.named ? dir.file("Saves/" + std::string(c.named)) : folder;
        for (const bool json : {false, true}) {
            std::vector<std::string> args = {"list", operand};
            if (json) args.insert(args.begin() + 1, "--json");
            const ProgramRun run = cli(dir, args);
            EXPECT_EQ(run.exit_code, c.code) << run.out << run.err;
        }
    }
}

#if !defined(_WIN32)
// list seen at the system calls: each save opened for reading only and read no further than
// its header record, however large the file; and a read that fails in one save (EIO, put in
// by strace) is that save's line, the others listed as ever.
TEST(CliListTest, ReadsOnlyEachHeaderAndAFailedReadIsThatSavesLine) {
    const std::string strace = DUDUZIV_STRACE;
    if (strace.empty()) GTEST_SKIP() << "strace is not installed";
    TempDir dir;
    const std::string folder = dir.file("Saves");
    fs::create_directory(fs::u8path(folder));
    ChainedLayout layout;
    layout.after_player = record("CELL", Bytes(300000, 'c'));  // far past the header
    const Bytes bytes = make_chained_save(layout).bytes;
    const std::size_t header = records_of(bytes).at(0).size();
    for (const char* name : {"a.ess", "b.ess", "c.ess"}) write_file(folder + "/" + name, bytes);

    const std::string log = dir.file("trace");
    // The leak checker of a sanitized build cannot run under a tracer.
    const ProgramRun run =
        run_program(strace,
                    {"-f", "-qq", "-y", "-s", "0", "-o", log, "-E", "ASAN_OPTIONS=detect_leaks=0",
                     "-e", "trace=openat,read,pread64", cli_path(), "list", folder},
                    "", dir);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::map<std::string, std::size_t> read_of;
    for (const std::string& line : lines_of(read_file(log))) {
        const std::size_t at = line.find(folder + "/");
        if (at == std::string::npos || line.find(".ess") == std::string::npos) continue;
        const std::string file = line.substr(at + folder.size() + 1, 5);
        if (line.find("openat(") != std::string::npos) {
            EXPECT_NE(line.find("O_RDONLY"), std::string::npos) << line;
        } else if (line.find("read") != std::string::npos) {
            const std::size_t equals = line.rfind("= ");
            read_of[file] += std::stoul(line.substr(equals + 2));
        }
    }
    for (const char* name : {"a.ess", "b.ess", "c.ess"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(read_of[name], 0u);
        EXPECT_LE(read_of[name], header);
    }

    const ProgramRun failing =
        run_program(strace,
                    {"-f", "-qq", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0", "-P",
                     folder + "/b.ess", "-e", "trace=read", "-e", "inject=read:error=EIO",
                     cli_path(), "list", folder},
                    "", dir);
    EXPECT_EQ(failing.exit_code, 1);
    EXPECT_EQ(lines_of(failing.out).size(), 2u) << failing.out;
    EXPECT_EQ(failing.err.rfind(folder + "/b.ess: I/O error", 0), 0u) << failing.err;
}

// The program with a home of the test's own, and no WINEPREFIX.
ProgramRun cli_at_home(const TempDir& dir, const std::string& home, std::vector<std::string> args,
                       bool as_nobody = false) {
    args.insert(args.begin(), {"-u", "WINEPREFIX", "HOME=" + home, cli_path()});
    if (as_nobody) {
        args.insert(args.begin(),
                    {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/env"});
        return run_program("/usr/bin/setpriv", args, "", dir);
    }
    return run_program("/usr/bin/env", args, "", dir);
}

TEST(CliFoldersTest, FindsAHomesFoldersAndSaysWhereItLookedWhenThereAreNone) {
    TempDir dir;
    const std::string home = dir.file("home");
    const std::string wine = home + "/.wine/drive_c/Program Files/Kelvaran/Saves";
    const std::string steam = home + "/.local/share/Steam/steamapps/common/Kelvaran/Saves";
    fs::create_directories(wine);
    fs::create_directories(steam);
    write_file(wine + "/a.ess", save_of("Kendo", "a", "Velmire", 1));
    write_file(wine + "/b.ess", save_of("Kendo", "b", "Velmire", 2));
    write_file(wine + "/c.ess", save_of("Marina", "c", "Sarne", 3));
    write_file(wine + "/c.ess.bak", save_of("Marina", "c", "Sarne", 2));
    write_file(steam + "/quiksave.ess", save_of("Dain", "q", "Sarne", 3));

    const ProgramRun folders = cli_at_home(dir, home, {"folders"});
    EXPECT_EQ(folders.exit_code, 0) << folders.err;
    EXPECT_EQ(folders.out,
              wine + ": 3 saves of 2 characters\n" + steam + ": 1 save of 1 character\n");
    const JsonObject json =
        read_json_object(lines_of(cli_at_home(dir, home, {"folders", "--json"}).out).at(0));
    EXPECT_EQ(json.at("folder"), wine);
    EXPECT_EQ(json.at("saves"), 3);
    EXPECT_EQ(json.at("characters"), 2);
    EXPECT_TRUE(json.at("stands_for").is_null());

    // list and show with nothing named take every folder found.
    const ProgramRun list = cli_at_home(dir, home, {"list"});
    EXPECT_EQ(list.exit_code, 0) << list.err;
    EXPECT_EQ(lines_of(list.out).size(), 4u) << list.out;
    const ProgramRun show = cli_at_home(dir, home, {"show"});
    EXPECT_EQ(show.exit_code, 0) << show.err;
    EXPECT_EQ(lines_of(show.out).size(), 4u) << show.out;

    // An unreadable folder on the way is passed over without a word.
    const std::string locked = home + "/.wine/drive_c/Program Files/Locked";
    fs::create_directories(locked + "/Saves");
    write_file(locked + "/Saves/x.ess", save_of("X", "x", "x", 1));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path()))
        if (entry.is_directory()) ::chmod(entry.path().c_str(), 0755);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0700);
    if (::geteuid() == 0 && fs::exists("/usr/bin/setpriv")) {
        const ProgramRun nobody = cli_at_home(dir, home, {"folders"}, true);
        EXPECT_EQ(nobody.exit_code, 0) << nobody.err;
        EXPECT_EQ(nobody.err, "");
        EXPECT_EQ(nobody.out, folders.out);
    }

    const std::string empty = dir.file("empty");
    fs::create_directory(empty);
    for (const char* command : {"folders", "list", "show"}) {
        SCOPED_TRACE(command);
        const ProgramRun none = cli_at_home(dir, empty, {command});
        EXPECT_EQ(none.exit_code, 1);
        EXPECT_EQ(none.out, "");
        EXPECT_EQ(
            none.err,
            "duduziv-cli: no saves folder found: looked in the Wine prefixes of WINEPREFIX and "
            "~/.wine, the Steam libraries and their Proton prefixes, the bottles of Bottles, "
            "~/Games, Lutris and PlayOnLinux; name the folder instead: duduziv-cli list "
            "FOLDER\n");
    }
}

// folders counts the saves alone: a plugin, another game's save, a damaged save, a file named
// Chess and a backup beside the one save are no saves. A search that stops at its bound says
// so, and still shows what it found, done.
TEST(CliFoldersTest, CountsOnlySavesAndSaysWhenTheSearchStoppedAtItsBound) {
    TempDir dir;
    const std::string home = dir.file("home");
    const std::string wine = home + "/.wine/drive_c/Program Files/Kelvaran/Saves";
    fs::create_directories(wine);
    const Bytes save = save_of("Kendo", "a", "Velmire", 1);
    std::string plugin = save;
    plugin[28] = '\0';
    write_file(wine + "/a.ess", save);
    write_file(wine + "/a.ess.bak", save);
    write_file(wine + "/Chess", save);
    write_file(wine + "/p.ess", plugin);
    write_file(wine + "/o.ess", "TES4SAVEGAME" + Bytes(100, '\0'));
    write_file(wine + "/b.ess", save.substr(0, 200));
    const ProgramRun counted = cli_at_home(dir, home, {"folders"});
    EXPECT_EQ(counted.exit_code, 0) << counted.err;
    EXPECT_EQ(counted.out, wine + ": 1 save of 1 character\n");
    EXPECT_EQ(counted.err, "");

    // More games in a Steam library than a search reads, after the folder above.
    const std::string common = home + "/.local/share/Steam/steamapps/common";
    for (std::size_t i = 0; i < kMostFoldersVisited + 100; ++i)
        fs::create_directories(common + "/game" + std::to_string(i));
    const ProgramRun cut = cli_at_home(dir, home, {"folders"});
    EXPECT_EQ(cut.exit_code, 0) << cut.err;
    EXPECT_EQ(cut.out, counted.out);
    EXPECT_EQ(cut.err, "duduziv-cli: the search stopped after reading " +
                           std::to_string(kMostFoldersVisited) +
                           " folders; if your saves folder is not among these, name it: "
                           "duduziv-cli list FOLDER\n");
}
#endif

}  // namespace
}  // namespace duduziv::test
