// The built duduziv-cli's rewrites and the files' times they leave: each rewritten save its old
// time plus three seconds (a restore's: the backup's), each backup and every other file its
// own, and with --new-time the time of the writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/cli_program.h"
#include "support/file_time.h"
#include "support/save_builder.h"

namespace duduziv::test {
namespace {

Bytes save_of(const std::string& name) {
    ChainedLayout layout;
    layout.name = name;
    return make_chained_save(layout).bytes;
}

#if defined(_WIN32)
constexpr const char* kSep = "\\";
#else
constexpr const char* kSep = "/";
#endif

// A folder of saves a few seconds apart, closer than the step, so that a batch that wrote
// them with the time of the writing would turn their order round: three of Marina, one of
// Olga between them, and a grown save of hers whose backup is older.
struct SavesFolder {
    TempDir dir;
    std::string folder = dir.file("Saves");
    std::map<std::string, std::int64_t> before;  // each file's time

    SavesFolder() {
        std::filesystem::create_directory(std::filesystem::u8path(folder));
        const struct {
            const char* file;
            const char* name;
            std::int64_t time;
        } files[] = {
            {"a.ess", "Marina", kLongAgoNs},
            {"b.ess", "Marina", kLongAgoNs + kSecondNs},
            {"c.ess", "Marina", kLongAgoNs + 2 * kSecondNs},
            {"o.ess", "Olga", kLongAgoNs + 3 * kSecondNs / 2},
            {"r.ess", "Marina Dainovna", kLongAgoNs + 10 * kSecondNs},
            {"r.ess.bak", "Marina", kLongAgoNs - 100 * kSecondNs},
        };
        for (const auto& file : files) {
            write_file(path(file.file), save_of(file.name));
            set_modified_ns(path(file.file), file.time);
            before[file.file] = modified_ns(path(file.file));
        }
    }
    std::string path(const std::string& file) const { return folder + kSep + file; }
};

// A file the command leaves: `from`'s time before it, three seconds on where `rewritten`.
struct After {
    const char* file;
    const char* from;
    bool rewritten;
};

struct Case {
    const char* what;
    std::vector<std::string> args;  // the command, then its operands ("@X": X in the folder)
    std::vector<After> after;       // every file whose time is not its own as it was
};

TEST(CliTimesTest, EachRewriteMovesTheSavesTimeByThreeSecondsOrWithNewTimeToNow) {
    const Case cases[] = {
        {"rename in place", {"rename", "@a.ess", "Galina"}, {{"a.ess", "a.ess", true}}},
        {"rename grown",
         {"rename", "--grow", "@a.ess", "Marina Dainovna"},
         {{"a.ess", "a.ess", true}, {"a.ess.bak", "a.ess", false}}},
        {"rename-all in place",
         {"rename-all", "@", "Marina", "Galina"},
         {{"a.ess", "a.ess", true}, {"b.ess", "b.ess", true}, {"c.ess", "c.ess", true}}},
        {"rename-all grown",
         {"rename-all", "--grow", "@", "Marina", "Marina Dainovna"},
         {{"a.ess", "a.ess", true},
          {"b.ess", "b.ess", true},
          {"c.ess", "c.ess", true},
          {"a.ess.bak", "a.ess", false},
          {"b.ess.bak", "b.ess", false},
          {"c.ess.bak", "c.ess", false}}},
        {"restore",
         {"restore", "@r.ess"},
         {{"r.ess", "r.ess.bak", true}, {"r.ess.1.bak", "r.ess", false}}},
    };
    for (const Case& c : cases) {
        for (const bool new_time : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (new_time ? ", --new-time" : ""));
            SavesFolder saves;
            std::vector<std::string> args = {c.args.front(), "--yes"};
            if (new_time) args.push_back("--new-time");
            for (auto arg = c.args.begin() + 1; arg != c.args.end(); ++arg)
                args.push_back(arg->starts_with("@")
                                   ? (*arg == "@" ? saves.folder : saves.path(arg->substr(1)))
                                   : *arg);
            const std::int64_t start = now_ns();
            const ProgramRun run = cli(saves.dir, args);
            ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

            std::map<std::string, std::int64_t> expected = saves.before;
            for (const After& after : c.after) {
                expected[after.file] = saves.before.at(after.from) +
                                       (after.rewritten && !new_time ? 3 * kSecondNs : 0);
            }
            std::vector<std::string> names;
            for (const auto& [file, time] : expected) names.push_back(file);
            EXPECT_EQ(names_in(saves.folder), names);
            for (const auto& [file, time] : expected) {
                SCOPED_TRACE(file);
                const std::int64_t now = modified_ns(saves.path(file));
                const bool to_now =
                    new_time && std::any_of(c.after.begin(), c.after.end(), [&](const After& a) {
                        return a.file == file && a.rewritten;
                    });
                // The file system's clock may lag the system's by a tick.
                if (to_now) {
                    EXPECT_GE(now, start - kSecondNs);
                } else {
                    EXPECT_EQ(now, time);
                }
            }
        }
    }
}

}  // namespace
}  // namespace duduziv::test
