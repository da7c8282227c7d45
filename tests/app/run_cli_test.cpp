// The command line's logic driven directly: the save's question on a terminal, and JSON text.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/json.h"
#include "app/cli/run_cli.h"
#include "app/json_line.h"
#include "runtime/io_error.h"
#include "support/faulty_file_system.h"
#include "support/save_builder.h"
#include "texts/window_texts.h"

namespace duduziv::cli {
namespace {

using test::Bytes;
using test::Call;
using test::FaultyFileSystem;
using test::make_save;
using test::read_file;
using test::SaveLayout;
using test::TempDir;
using test::write_file;

TEST(RunCliTest, TheQuestionOnATerminalTakesOnlyYesAnswers) {
    struct Case {
        const char* typed;
        bool saved;
    };
    const Case cases[] = {
        {"y\n", true},    {"Y\n", true},      {"yes\n", true}, {"YeS\r\n", true}, {"  y \n", true},
        {"д\n", true},    {"Д\n", true},      {"да\n", true},  {"ДА\n", true},    {"Да", true},
        {"n\n", false},   {"\n", false},      {"", false},     {"yess\n", false}, {"da\n", false},
        {"дак\n", false}, {"no\ny\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDir dir;
        const Bytes before = make_save(SaveLayout{});
        const std::string path = dir.write("save.ess", before);
        std::istringstream in(c.typed);
        std::ostringstream out, err;
        int code = run_cli({"rename", path, "Bob"}, in, out, err, true);
        EXPECT_EQ(code, c.saved ? 0 : 1);
        // The file and the change first, then the question.
        EXPECT_EQ(
            err.str().rfind(
                path + ": \"Marina\" -> \"Bob\"\nSave the new name in this same file? [y/N] ", 0),
            0u)
            << err.str();
        EXPECT_EQ(out.str(),
                  c.saved ? "saved: \"Marina\" -> \"Bob\"\n" : "declined: nothing written\n");
        EXPECT_EQ(read_file(path) != before, c.saved);
    }
}

TEST(RunCliTest, YesAsksNothingAndNoTerminalReadsNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> before_path;  // the arguments before the file
        bool is_tty;
        int code;
        const char* out;
        const char* err_holds;  // "": standard error stays empty
    };
    const Case cases[] = {
        {"--yes on a terminal", {"rename", "--yes"}, true, 0, "saved: \"Marina\" -> \"Bob\"\n", ""},
        {"no --yes and no terminal",
         {"rename"},
         false,
         1,
         "declined: nothing written\n",
         "standard input is no terminal"},
        {"rename-all: --yes on a terminal",
         {"rename-all", "--yes"},
         true,
         0,
         "@: saved: \"Marina\" -> \"Bob\"\nrenamed 1 of 1 save of \"Marina\" to \"Bob\"; 0 other "
         "files "
         "skipped\n",
         "1 save of \"Marina\" in "},
        {"rename-all: no --yes and no terminal",
         {"rename-all"},
         false,
         1,
         "@: declined: nothing written\nrenamed 0 of 1 save of \"Marina\" to \"Bob\" (1 not "
         "saved); 0 "
         "other files skipped\n",
         "standard input is no terminal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const Bytes before = make_save(SaveLayout{});
        const std::string path = dir.write("save.ess", before);
        const bool all = c.before_path.front() == "rename-all";
        std::vector<std::string> args = c.before_path;
        if (all) {
            args.insert(args.end(), {dir.path().string(), "Marina", "Bob"});
        } else {
            args.insert(args.end(), {path, "Bob"});
        }
        std::string expected_out = c.out;
        if (expected_out.front() == '@') expected_out = path + expected_out.substr(1);
        // A yes waits on the input: read, it would have saved without --yes.
        std::istringstream in("y\n");
        std::ostringstream out, err;
        EXPECT_EQ(run_cli(args, in, out, err, c.is_tty), c.code);
        EXPECT_EQ(in.tellg(), 0);  // the input was left alone
        EXPECT_EQ(out.str(), expected_out);
        if (*c.err_holds == '\0')
            EXPECT_EQ(err.str(), "");
        else
            EXPECT_NE(err.str().find(c.err_holds), std::string::npos) << err.str();
        EXPECT_EQ(read_file(path) != before, c.code == 0);
    }
}

// The text output says in English what happened and what to do, an I/O error with its
// numbers and their meaning; the JSON keeps the window's text and adds the refusal's token.
TEST(RunCliTest, EachFailureSaysWhatHappenedAndWhatToDo) {
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&, const std::string& path)> plan;
        std::string line;     // the text line after "FILE: " (standard error)
        std::string message;  // the JSON's
        const char* refusal;  // the JSON's token, or null
    };
    const Case cases[] = {
        {"a file that may not be written",
         [](FaultyFileSystem& fs, const std::string&) {
             fs.fail(Call::Open, 1, SysError::from_system(kAccessDenied, 13));
         },
         "I/O error 5, system code 13: access denied: the file or its folder is read-only, or "
         "belongs to another user; make it writable and try again",
         "File access denied.", nullptr},
        {"a full disk",
         [](FaultyFileSystem& fs, const std::string&) {
             fs.fail(Call::Write, 1, SysError::from_system(kDiskFull, 28));
         },
         "I/O error 112, system code 28: the disk is full; make room and try again",
         "I/O error 112.", nullptr},
        {"another program writes the save meanwhile",
         [](FaultyFileSystem& fs, const std::string& path) {
             fs.before(Call::Open, 2, [path] {
                 Bytes bytes = read_file(path);
                 bytes.replace(0x219, 6, "Xenia\\0");
                 write_file(path, bytes);
             });
         },
         "refused: the save was changed by another program since it was read: run the command "
         "again",
         texts::kChangedSinceLoad, "changed_since_load"},
    };
    for (const Case& c : cases) {
        for (bool json : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (json ? " (json)" : ""));
            TempDir dir;
            const std::string path = dir.write("save.ess", make_save(SaveLayout{}));
            FaultyFileSystem fs;
            c.plan(fs, path);
            ScopedFileSystem faulty(fs);
            std::vector<std::string> args{"rename", "--yes"};
            if (json) args.push_back("--json");
            args.insert(args.end(), {path, "Bob"});
            std::istringstream in;
            std::ostringstream out, err;
            EXPECT_EQ(run_cli(args, in, out, err, false), 1);
            if (!json) {
                const bool names_file = c.refusal == nullptr;
                EXPECT_EQ(err.str(), (names_file ? path + ": " : std::string()) + c.line + "\n");
                EXPECT_EQ(out.str(), "");
                continue;
            }
            const test::JsonObject o = test::read_json_object(out.str());
            EXPECT_EQ(o["message"], c.message);
            if (c.refusal) {
                EXPECT_EQ(o["refusal"], c.refusal);
            } else {
                EXPECT_TRUE(o["refusal"].is_null());
            }
        }
    }
}

// The game saves by cutting its file short and writing the new save into it. A load that
// meets that moment has read part of one save, whatever it then found (no name, no second
// copy, a read that ran short): show, rename and rename-all say the file was changed while
// it was read, and leave it as the game wrote it.
TEST(RunCliTest, ALoadThatMeetsTheGamesWriteSaysTheFileChangedWhileItWasRead) {
    const std::string kChanged =
        "the file was changed by another program while it was read (the game saving it, "
        "perhaps), so what was read may be half of one save: wait until it is done and try "
        "again; nothing written";
    const Bytes whole = make_save(SaveLayout{});  // "Marina", the tag at 0x239, copy at 0x800
    struct Case {
        const char* what;
        std::size_t written;  // what the game had written of its save when the load began
        int read;             // the load's read before which the game writes the rest
        Bytes game_writes;    // the file the game leaves
    };
    const Case cases[] = {
        // The tag scan reads the 0x200 bytes there were: no "SCRD" in them.
        {"no tag in what was there", 0x200, 2, whole},
        // The copy search reads up to the size it took: the copy at 0x800 was not yet there.
        {"no copy in what was there", 0x400, 4, whole},
        // The game cuts the file short and begins again while the tag scan reads it.
        {"cut short during the read", whole.size(), 2, whole.substr(0, 0x100)},
    };
    for (const Case& c : cases) {
        for (const char* command : {"show", "rename", "rename-all"}) {
            for (const bool json : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ", " + command + (json ? " --json" : ""));
                TempDir dir;
                const std::string path = dir.write("save.ess", whole.substr(0, c.written));
                std::filesystem::last_write_time(
                    path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
                FaultyFileSystem fs;
                fs.before(Call::Read, c.read, [&] { write_file(path, c.game_writes); });
                ScopedFileSystem faulty(fs);
                std::vector<std::string> args{command};
                if (std::string(command) != "show") args.push_back("--yes");
                if (json) args.push_back("--json");
                if (std::string(command) == "rename-all") {
                    args.insert(args.end(), {dir.path().string(), "Marina", "Bob"});
                } else {
                    args.push_back(path);
                    if (std::string(command) == "rename") args.push_back("Bob");
                }
                std::istringstream in;
                std::ostringstream out, err;
                EXPECT_EQ(run_cli(args, in, out, err, false), 1);
                EXPECT_EQ(read_file(path), c.game_writes);
                if (json) {
                    // rename-all's summary follows the file's object.
                    const std::string first = out.str().substr(0, out.str().find('\n'));
                    const test::JsonObject o = test::read_json_object(first);
                    EXPECT_EQ(o["outcome"], "changed_while_read") << first;
                    EXPECT_EQ(o["message"], kChanged);
                    continue;
                }
                const std::string could_not =
                    std::string(command) == "rename-all" ? "could not be read: " : "";
                EXPECT_EQ(err.str().substr(0, err.str().find('\n')),
                          path + ": " + could_not + kChanged);
            }
        }
    }
}

TEST(RunCliTest, RenameAllDrawsItsProgressOnlyOnATerminal) {
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "saves";
    std::filesystem::create_directory(folder);
    for (const char* name : {"a.ess", "b.ess", "c.ess"})
        write_file((folder / name).string(), make_save(SaveLayout{}));
    // A name too long for the line: its end is what the line keeps.
    const std::string long_name = std::string(90, 'd') + ".ess";
    write_file((folder / long_name).string(), "TE");
    for (bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "no terminal");
        std::istringstream in;
        std::ostringstream out, err;
        const std::string new_name = terminal ? "Olga" : "Inna";
        const std::string old_name = terminal ? "Inna" : "Marina";
        EXPECT_EQ(run_cli({"rename-all", "--yes", folder.string(), old_name, new_name}, in, out,
                          err, false, terminal),
                  0);
        EXPECT_EQ(out.str().find('\r'), std::string::npos);
        if (!terminal) {
            EXPECT_EQ(err.str().find('\r'), std::string::npos) << err.str();
            continue;
        }
        // While loading all four, then while renaming the three; blanked at the end of each.
        const std::string e = err.str();
        std::size_t at = 0;
        for (const char* step :
             {"\r1/4 ", "\r2/4 ", "\r3/4 ", "\r4/4 ", "\r1/3 ", "\r2/3 ", "\r3/3 "}) {
            at = e.find(step, at);
            ASSERT_NE(at, std::string::npos) << step << " in " << e;
        }
        EXPECT_EQ(e.back(), '\r');
        const std::size_t last = e.find("\r4/4 ");
        const std::string line = e.substr(last + 1, e.find('\r', last + 1) - last - 1);
        EXPECT_EQ(line, "4/4 \xE2\x80\xA6" + std::string(70, 'd') + ".ess");  // 79 columns
    }
}

TEST(JsonTest, StringsAreEscapedAndAlwaysValidUtf8) {
    struct Case {
        std::string in;
        std::string json;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("\0\x01\n\x1F\x7F", 5), "\"\\u0000\\u0001\\u000a\\u001f\\u007f\""},
        {"\xC2\x98", "\"\\u0098\""},                                   // U+0098, a C1 control
        {"Марина", "\"Марина\""},                                      // kept as it is
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},                  // four bytes, kept
        {"caf\xE9", "\"caf\xEF\xBF\xBD\""},                            // a Latin-1 byte
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong "/"
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
        {"\xD0", "\"\xEF\xBF\xBD\""},                                  // cut short at the end
        {"a\u202Eb\u2066", "\"a\\u202eb\\u2066\""},                    // bidirectional controls
    };
    for (const Case& c : cases) EXPECT_EQ(json_string(c.in), c.json) << c.in;
}

}  // namespace
}  // namespace duduziv::cli
