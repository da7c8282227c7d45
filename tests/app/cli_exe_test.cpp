// The built duduziv-cli program, run on real files: its output, exit codes and the bytes it
// leaves in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "app/cli_program.h"
#include "app/json_line.h"
#include "app/run_program.h"
#include "runtime/cp1251.h"
#include "savefile/locate_name.h"
#include "support/save_builder.h"
#include "support/symlink.h"
#include "texts/window_texts.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace duduziv::test {
namespace {

JsonObject only_object(const ProgramRun& run) {
    std::vector<std::string> lines = lines_of(run.out);
    if (lines.size() != 1) throw std::runtime_error("expected one line, got: " + run.out);
    return read_json_object(lines.front());
}

std::string hex_of(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char b : bytes) {
        out += digits[static_cast<unsigned char>(b) >> 4];
        out += digits[static_cast<unsigned char>(b) & 0xF];
    }
    return out;
}

const std::string kMarina = "Marina";
const std::string kMarinaCyr = "\xCC\xE0\xF0\xE8\xED\xE0";  // "Марина" in Windows-1251
const std::string kEmptyStored =
    "the stored name is empty, so no name fits in its place; rename with --grow to rewrite the "
    "file with the new name";
const std::string kNoSaves = "no saved game (*.ess) in this folder";
// The text output's English sentences for what the JSON's message gives in the window's words.
const std::string kNotSaveGame =
    "not a saved game: the file does not begin with \"TES3\"; choose a save (.ess) of Kelvaran";
const std::string kNameNotFound =
    "no name found: the file has no \"SCRD\" tag, so it may be damaged; choose another save";
const std::string kNoSuchFile = "no such file: check the path and try again";
const std::string kShortFile =
    "I/O error 100: the file ends before the data it must hold; it is cut short or damaged";
const std::string kNoSecondCopy =
    "the second copy of the name was not found in the file, so it cannot be renamed safely: "
    "nothing written";
const std::string kNotUnique =
    "the name's bytes also stand inside other data before the player's record, so its second "
    "place is not sure: nothing written";
constexpr std::size_t kNameAt = 0x219;  // the default layout's name field
constexpr std::size_t kCopyAt = 0x800;

SaveLayout named(std::string name) {
    SaveLayout layout;
    layout.name = std::move(name);
    return layout;
}

// ---------------------------------------------------------------------------------------
// show

struct ShowCase {
    const char* label;
    const char* file_name;
    std::function<void(const std::string& path)> make;  // nothing made: no file there
    const char* outcome;
    std::optional<std::string> message;
    // name_found only
    std::string name_utf8;
    std::string name_hex;
    std::optional<std::int64_t> copy_offset;
    std::optional<std::string> refusal;
    std::optional<int> code;  // io_error only
    std::string text_tail;    // what the text line holds after "FILE: "
    const char* refusal_kind = nullptr;
};

void save_of(const std::string& path, const SaveLayout& layout) {
    write_file(path, make_save(layout));
}

std::vector<ShowCase> show_cases() {
    SaveLayout no_copy = named(kMarina);
    no_copy.copy_offset = 0;
    SaveLayout bare_copy = named(kMarina);
    bare_copy.name_record = false;
    const std::string odd = std::string("A\"\\\x98\x1F", 5);
    return {
        {"fixture", "marina.ess", [](auto& p) { save_of(p, named(kMarina)); }, "name_found",
         std::nullopt, "Marina", "4d6172696e61", kCopyAt, std::nullopt, std::nullopt,
         "\"Marina\", 6 bytes, name at 0x219, copy at 0x800"},
        {"cyrillic name and file name", "Марина.ess",
         [](auto& p) { save_of(p, named(kMarinaCyr)); }, "name_found", std::nullopt, "Марина",
         "cce0f0e8ede0", kCopyAt, std::nullopt, std::nullopt,
         "\"Марина\", 6 bytes, name at 0x219, copy at 0x800"},
        {"quote, backslash and control bytes in the name", "odd.ess",
         [odd](auto& p) { save_of(p, named(odd)); }, "name_found", std::nullopt, "A\"\\\u0098\x1F",
         "41225c981f", kCopyAt, std::nullopt, std::nullopt,
         "\"A\\\"\\\\\\u0098\\u001f\", 5 bytes, name at 0x219, copy at 0x800"},
        {"no second copy", "nocopy.ess", [no_copy](auto& p) { save_of(p, no_copy); }, "name_found",
         std::nullopt, "Marina", "4d6172696e61", std::nullopt, texts::kNoSecondCopy, std::nullopt,
         "\"Marina\", 6 bytes, name at 0x219, copy at none; not writable: " + kNoSecondCopy,
         "no_second_copy"},
        {"copy outside a name record", "bare.ess", [bare_copy](auto& p) { save_of(p, bare_copy); },
         "name_found", std::nullopt, "Marina", "4d6172696e61", kCopyAt, texts::kNotUnique,
         std::nullopt,
         "\"Marina\", 6 bytes, name at 0x219, copy at 0x800; not writable: " + kNotUnique,
         "not_unique"},
        // The same refusal as rename gives it, not a writable save that takes no name.
        {"empty stored name", "empty.ess", [](auto& p) { save_of(p, named("")); }, "name_found",
         std::nullopt, "", "", 0x239, kEmptyStored, std::nullopt,
         "\"\", 0 bytes, name at 0x219, copy at 0x239; not writable: " + kEmptyStored,
         "empty_stored_name"},
        {"other tag", "tes4.ess", [](auto& p) { write_file(p, "TES4" + std::string(60, 'x')); },
         "not_save_game", texts::kNotSaveGame, "", "", std::nullopt, std::nullopt, std::nullopt,
         kNotSaveGame},
        {"no SCRD", "noscrd.ess", [](auto& p) { write_file(p, "TES3" + std::string(60, 'x')); },
         "name_not_found", texts::kNameNotFound, "", "", std::nullopt, std::nullopt, std::nullopt,
         kNameNotFound},
        {"nothing there", "missing.ess", nullptr, "no_file", std::nullopt, "", "", std::nullopt,
         std::nullopt, std::nullopt, kNoSuchFile},
        {"a folder without saves", "folder.ess",
         [](auto& p) { std::filesystem::create_directory(std::filesystem::u8path(p)); }, "no_saves",
         kNoSaves, "", "", std::nullopt, std::nullopt, std::nullopt, kNoSaves},
        {"two bytes", "short.ess", [](auto& p) { write_file(p, "TE"); }, "io_error",
         "Read beyond end of file.", "", "", std::nullopt, std::nullopt, 100, kShortFile},
    };
}

TEST(CliShowTest, EachOutcomeAsTextAndJson) {
    for (const ShowCase& c : show_cases()) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir.file(c.file_name);
        if (c.make) c.make(path);
        const bool found = std::string(c.outcome) == "name_found";
        const int exit_code = found ? 0 : 1;

        // A file without a name is an error: its line goes to standard error alone.
        ProgramRun text = cli(dir, {"show", path});
        EXPECT_EQ(text.exit_code, exit_code);
        EXPECT_EQ(found ? text.out : text.err, path + ": " + c.text_tail + "\n");
        EXPECT_EQ(found ? text.err : text.out, "");

        ProgramRun json = cli(dir, {"show", "--json", path});
        EXPECT_EQ(json.exit_code, exit_code);
        EXPECT_EQ(json.err, "");
        JsonObject o = only_object(json);
        EXPECT_EQ(o["file"].get<std::string>(), path);
        EXPECT_EQ(o["outcome"].get<std::string>(), c.outcome);
        if (c.message) {
            EXPECT_EQ(o["message"].get<std::string>(), *c.message);
        } else {
            EXPECT_TRUE(o["message"].is_null());
        }
        EXPECT_EQ(o.count("code") == 1, c.code.has_value());
        if (c.code) {
            EXPECT_EQ(o["code"].get<std::int64_t>(), *c.code);
        }
        EXPECT_EQ(o.count("name") == 1, found);
        if (!found) continue;
        EXPECT_EQ(o["name"].get<std::string>(), c.name_utf8);
        EXPECT_EQ(o["name_bytes"].get<std::string>(), c.name_hex);
        EXPECT_EQ(o["name_length"].get<std::int64_t>(),
                  static_cast<std::int64_t>(c.name_hex.size() / 2));
        EXPECT_EQ(o["name_offset"].get<std::int64_t>(), static_cast<std::int64_t>(kNameAt));
        if (c.copy_offset) {
            EXPECT_EQ(o["copy_offset"].get<std::int64_t>(), *c.copy_offset);
        } else {
            EXPECT_TRUE(o["copy_offset"].is_null());
        }
        EXPECT_EQ(o["writable"].get<bool>(), !c.refusal);
        if (c.refusal) {
            EXPECT_EQ(o["refusal"].get<std::string>(), *c.refusal);
            EXPECT_EQ(o["refusal_kind"].get<std::string>(), c.refusal_kind);
        } else {
            EXPECT_TRUE(o["refusal"].is_null());
            EXPECT_TRUE(o["refusal_kind"].is_null());
        }
    }
}

TEST(CliShowTest, OneLinePerFileInOrderAndExitByAllFound) {
    TempDir dir;
    const std::string a = dir.write("a.ess", make_save(named(kMarina)));
    const std::string b = dir.write("b.ess", make_save(named("Bob")));
    const std::string missing = dir.file("missing.ess");

    ProgramRun all = cli(dir, {"show", "--json", a, b});
    EXPECT_EQ(all.exit_code, 0);
    std::vector<std::string> lines = lines_of(all.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(read_json_object(lines[0])["name"].get<std::string>(), "Marina");
    EXPECT_EQ(read_json_object(lines[1])["name"].get<std::string>(), "Bob");

    // The results on standard output, the file without a name on standard error: a script
    // that reads the output gets the names alone.
    ProgramRun some = cli(dir, {"show", a, missing, b});
    EXPECT_EQ(some.exit_code, 1);
    EXPECT_EQ(some.out, a + ": \"Marina\", 6 bytes, name at 0x219, copy at 0x800\n" + b +
                            ": \"Bob\", 3 bytes, name at 0x219, copy at 0x800\n");
    EXPECT_EQ(some.err, missing + ": " + kNoSuchFile + "\n");
}

// Each real save as it is, and as the game writes it without a picture (no "SCRD" anywhere).
struct SampleVariant {
    std::string file;
    bool cut;
};
std::vector<SampleVariant> sample_variants() {
    std::vector<SampleVariant> out;
    for (bool cut : {false, true})
        for (const std::string& sample : sample_names()) out.push_back({sample, cut});
    return out;
}
Bytes variant_bytes(const std::string& original, bool cut) {
    return cut ? without_screenshot(read_file(original)) : read_file(original);
}

TEST(CliShowTest, RealSavesAgreeWithTheLoadAndStayUntouched) {
    for (const auto& [sample, cut] : sample_variants()) {
        SCOPED_TRACE(sample + (cut ? ", without its screenshot" : ""));
        const std::string original = sample_path(sample);
        if (original.empty()) GTEST_SKIP() << "the real saves are not there";
        TempDir dir;
        const Bytes bytes = variant_bytes(original, cut);
        const std::string path = dir.write(sample, bytes);

        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        ProgramRun run = cli(dir, {"show", "--json", path});
        EXPECT_EQ(run.exit_code, 0);
        JsonObject o = only_object(run);
        EXPECT_EQ(o["outcome"].get<std::string>(), "name_found");
        EXPECT_EQ(o["name"].get<std::string>(), std::string(state.Old_Name.up_to_zero()));
        EXPECT_EQ(o["name_length"].get<std::int64_t>(), state.Name_Length);
        EXPECT_EQ(o["name_offset"].get<std::int64_t>(), state.Name_Offset);
        EXPECT_EQ(o["copy_offset"].get<std::int64_t>(), state.Copy_Offset);
        EXPECT_EQ(o["name_offset"].get<std::int64_t>(), 0x219);
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(state.Copy_Offset) - 8, 4), "FNAM");
        EXPECT_EQ(o["records"].get<std::string>(), "chain");
        EXPECT_TRUE(o["writable"].get<bool>());
        EXPECT_TRUE(read_file(path) == bytes);
    }
}

// ---------------------------------------------------------------------------------------
// rename

// `bytes` with `name` written, padded with zero bytes to `length`, at both places.
Bytes renamed(Bytes bytes, std::size_t name_at, std::size_t copy_at, std::string name,
              std::size_t length) {
    name.resize(length, '\0');
    bytes.replace(name_at, length, name);
    bytes.replace(copy_at, length, name);
    return bytes;
}

TEST(CliRenameTest, RealSaveChangesOnlyTheTwoPlaces) {
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "without its screenshot" : "as it is");
        const std::string original = sample_path("Kendo0000.ess");
        if (original.empty()) GTEST_SKIP() << "the real saves are not there";
        TempDir dir;
        const Bytes before = variant_bytes(original, cut);
        const std::string path = dir.write("Kendo0000.ess", before);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);

        ProgramRun run = cli(dir, {"rename", "--yes", path, "Bob"});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, "saved: \"Kendo\" -> \"Bob\"\n");
        EXPECT_EQ(run.err, "");
        const Bytes after = read_file(path);
        EXPECT_EQ(after, renamed(before, state.Name_Offset, state.Copy_Offset, "Bob", 5));
        // "Bob" and two zero bytes differ from "Kendo" in all five bytes, at both places only.
        std::string changed;
        for (std::int32_t at : {state.Name_Offset, state.Copy_Offset})
            for (int i = 0; i < 5; ++i) {
                if (!changed.empty()) changed += ',';
                changed += std::to_string(at + i);
            }
        EXPECT_EQ(differing_offsets(before, after), changed);

        ProgramRun shown = cli(dir, {"show", "--json", path});
        EXPECT_EQ(only_object(shown)["name"].get<std::string>(), "Bob");
    }
}

struct RenameCase {
    const char* label;
    SaveLayout layout;  // size 0: no file is made
    std::string new_name;
    bool yes;
    const char* outcome;
    std::optional<std::string> written;  // the cut name, once known (Windows-1251)
    bool saved;
    std::optional<std::string> message;
    std::string text;               // the one-line report; "@" at its start stands for the path
    bool text_on_stderr;            // whether that line goes to standard error
    const char* err_holds;          // what standard error must hold besides, in both modes
    bool tes4 = false;              // the file's tag made "TES4"
    const char* refusal = nullptr;  // refused: the refusal's token
};

std::vector<RenameCase> rename_cases() {
    SaveLayout no_copy = named(kMarina);
    no_copy.copy_offset = 0;
    SaveLayout bare_copy = named(kMarina);
    bare_copy.name_record = false;
    SaveLayout missing;
    missing.size = 0;
    return {
        {"same length", named(kMarina), "Svetla", true, "saved", "Svetla", true, std::nullopt,
         "saved: \"Marina\" -> \"Svetla\"", false, ""},
        {"shorter: zero bytes after it", named(kMarina), "Bob", true, "saved", "Bob", true,
         std::nullopt, "saved: \"Marina\" -> \"Bob\"", false, ""},
        {"cyrillic in", named(kMarina), "Борис", true, "saved", "\xC1\xEE\xF0\xE8\xF1", true,
         std::nullopt, "saved: \"Marina\" -> \"Борис\"", false, ""},
        {"cyrillic stored", named(kMarinaCyr), "Bob", true, "saved", "Bob", true, std::nullopt,
         "saved: \"Марина\" -> \"Bob\"", false, ""},
        // Nothing to write: no question, and the file is not touched.
        {"the name it holds", named(kMarina), "Marina", false, "unchanged", kMarina, true,
         std::nullopt, "unchanged: the save holds \"Marina\" already; nothing written", false, ""},
        {"no terminal to ask", named(kMarina), "Bob", false, "declined", "Bob", false, std::nullopt,
         "declined: nothing written", false, "--yes"},
        {"no second copy", no_copy, "Bob", true, "refused", "Bob", false, texts::kNoSecondCopy,
         "refused: " + kNoSecondCopy, true, "", false, "no_second_copy"},
        {"copy outside a name record", bare_copy, "Bob", true, "refused", "Bob", false,
         texts::kNotUnique, "refused: " + kNotUnique, true, "", false, "not_unique"},
        {"not a saved game", named(kMarina), "Bob", true, "not_save_game", std::nullopt, false,
         texts::kNotSaveGame, "@: " + kNotSaveGame, true, "", true},
        {"nothing there", missing, "Bob", true, "no_file", std::nullopt, false, std::nullopt,
         "@: " + kNoSuchFile, true, ""},
    };
}

TEST(CliRenameTest, EachOutcomeAsTextAndJson) {
    for (const RenameCase& c : rename_cases()) {
        for (bool json : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (json ? " (json)" : " (text)"));
            TempDir dir;
            const std::string path = dir.file("save.ess");
            Bytes before = c.layout.size > 0 ? make_save(c.layout) : Bytes();
            if (c.tes4) before[3] = '4';
            if (c.layout.size > 0) write_file(path, before);
            std::vector<std::string> args{"rename"};
            if (c.yes) args.push_back("--yes");
            if (json) args.push_back("--json");
            args.push_back(path);
            args.push_back(c.new_name);

            ProgramRun run = cli(dir, args, "y\n");
            EXPECT_EQ(run.exit_code, c.saved ? 0 : 1);
            if (c.layout.size > 0) {
                const std::size_t length = c.layout.name.size();
                EXPECT_EQ(read_file(path),
                          c.saved ? renamed(before, kNameAt, kCopyAt, *c.written, length) : before);
            }
            EXPECT_NE(run.err.find(c.err_holds), std::string::npos) << run.err;

            if (json) {
                JsonObject o = only_object(run);
                EXPECT_EQ(o["file"].get<std::string>(), path);
                EXPECT_EQ(o["outcome"].get<std::string>(), c.outcome);
                if (c.written) {
                    EXPECT_EQ(o["name"].get<std::string>(), cp1251_to_utf8(*c.written));
                    EXPECT_EQ(o["name_bytes"].get<std::string>(), hex_of(*c.written));
                } else {
                    EXPECT_TRUE(o["name"].is_null());
                    EXPECT_TRUE(o["name_bytes"].is_null());
                }
                if (c.message) {
                    EXPECT_EQ(o["message"].get<std::string>(), *c.message);
                } else {
                    EXPECT_TRUE(o["message"].is_null());
                }
                if (c.refusal) {
                    EXPECT_EQ(o["refusal"].get<std::string>(), c.refusal);
                } else {
                    EXPECT_TRUE(o["refusal"].is_null());
                }
            } else {
                std::string line = c.text;
                if (line.front() == '@') line = path + line.substr(1);
                const std::string& stream = c.text_on_stderr ? run.err : run.out;
                EXPECT_NE(stream.find(line + "\n"), std::string::npos) << stream;
                if (c.text_on_stderr) {
                    EXPECT_EQ(run.out, "");
                }
            }
        }
    }
}

TEST(CliRenameTest, JsonNamesAreUtf8AndHex) {
    TempDir dir;
    const std::string path = dir.write("Марина.ess", make_save(named(kMarinaCyr)));
    ProgramRun run = cli(dir, {"rename", "--json", "--yes", path, "Борисл"});
    EXPECT_EQ(run.exit_code, 0);
    JsonObject o = only_object(run);
    EXPECT_EQ(o["file"].get<std::string>(), path);
    EXPECT_EQ(o.count("file_bytes"), 0u);  // only for a path that is not UTF-8
    EXPECT_EQ(o["outcome"].get<std::string>(), "saved");
    EXPECT_EQ(o["name"].get<std::string>(), "Борисл");
    EXPECT_EQ(o["name_bytes"].get<std::string>(), "c1eef0e8f1eb");
    EXPECT_TRUE(o["message"].is_null());
    EXPECT_EQ(run.err, "");
}

TEST(CliRenameTest, ReadErrorIsReportedWithItsCode) {
    TempDir dir;
    const std::string path = dir.write("short.ess", "TE");
    ProgramRun run = cli(dir, {"rename", "--json", "--yes", path, "Bob"});
    EXPECT_EQ(run.exit_code, 1);
    JsonObject o = only_object(run);
    EXPECT_EQ(o["outcome"].get<std::string>(), "io_error");
    EXPECT_EQ(o["code"].get<std::int64_t>(), 100);
    EXPECT_TRUE(o["system_code"].is_null());  // the program's own finding
    EXPECT_EQ(o["message"].get<std::string>(), "Read beyond end of file.");
    EXPECT_EQ(read_file(path), "TE");
}

// ---------------------------------------------------------------------------------------
// rename --grow

// The names of the files in a folder, sorted.
std::vector<std::string> names_in(const std::string& folder) {
    return test::names_in(std::filesystem::u8path(folder));
}

std::string in_folder(const std::string& folder, const std::string& name) {
#if defined(_WIN32)
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
}

TEST(CliGrowTest, RealSavesGrowToThirtyOneBytesAndKeepEveryBackup) {
    const std::string longest = "Kendo of the Seven Copper Hills";  // 31 bytes
    ASSERT_EQ(longest.size(), 31u);
    for (const auto& [sample, cut] : sample_variants()) {
        SCOPED_TRACE(sample + (cut ? ", without its screenshot" : ""));
        const std::string original = sample_path(sample);
        if (original.empty()) GTEST_SKIP() << "the real saves are not there";
        TempDir dir;
        const std::string folder = dir.file("saves");
        std::filesystem::create_directory(std::filesystem::u8path(folder));
        const Bytes before = variant_bytes(original, cut);
        const std::string path = in_folder(folder, sample);
        write_file(path, before);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        const std::string old_name(state.Old_Name.up_to_zero());

        // Grown: a new file in the original's place, the original kept as the backup.
        ProgramRun grown = cli(dir, {"rename", "--grow", "--yes", "--json", path, longest});
        EXPECT_EQ(grown.exit_code, 0) << grown.out << grown.err;
        JsonObject g = only_object(grown);
        EXPECT_EQ(g["outcome"].get<std::string>(), "saved");
        EXPECT_EQ(g["name"].get<std::string>(), longest);
        EXPECT_TRUE(g["rewritten"].get<bool>());
        EXPECT_EQ(g["backup"].get<std::string>(), path + ".bak");
        EXPECT_EQ(grown.err, "");
        EXPECT_EQ(read_file(path + ".bak"), before);
        EXPECT_EQ(read_file(path).size(), before.size() + longest.size() - old_name.size());
        EXPECT_EQ(names_in(folder), (std::vector<std::string>{sample, sample + ".bak"}));
        JsonObject shown = only_object(cli(dir, {"show", "--json", path}));
        EXPECT_EQ(shown["name"].get<std::string>(), longest);
        EXPECT_EQ(shown["records"].get<std::string>(), "chain");
        EXPECT_FALSE(shown["record_copy_offset"].is_null());

        // A name that fits is written in place: no rewrite, no backup, the same length.
        const Bytes grown_bytes = read_file(path);
        ProgramRun shorter = cli(dir, {"rename", "--grow", "--yes", "--json", path, "Bo"});
        EXPECT_EQ(shorter.exit_code, 0);
        JsonObject sh = only_object(shorter);
        EXPECT_FALSE(sh["rewritten"].get<bool>());
        EXPECT_TRUE(sh["backup"].is_null());
        EXPECT_EQ(read_file(path).size(), grown_bytes.size());
        EXPECT_EQ(names_in(folder).size(), 2u);

        // Grown again, in text: the first backup stays as it was, the second is numbered.
        ProgramRun again = cli(dir, {"rename", "--grow", "--yes", path, old_name});
        EXPECT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(again.out, "saved: \"Bo\" -> \"" + old_name + "\"" +
                                 " (the file rewritten; the original kept as " + path +
                                 ".1.bak)\n");
        EXPECT_EQ(read_file(path + ".bak"), before);
        EXPECT_EQ(names_in(folder),
                  (std::vector<std::string>{sample, sample + ".1.bak", sample + ".bak"}));
        EXPECT_EQ(only_object(cli(dir, {"show", "--json", path}))["name"].get<std::string>(),
                  old_name);
    }
}

// A killed earlier run may have left its new file ("X.tmp") and a backup that is still the save
// itself (a second name of the same file): the next grow names the first, leaving it be, and
// takes the second as its backup rather than making "X.1.bak" (on Linux; Windows keeps the
// name of a file removed while it is open, so there the backup is "X.1.bak").
TEST(CliGrowTest, AnEarlierRunsLeftoversAreNamedAndItsBackupOfTheSaveIsUsedAgain) {
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const Bytes original = make_chained_save({}).bytes;
    const std::string path = in_folder(folder, "a.ess");
    write_file(path, original);
    const std::string leftover = in_folder(folder, "a.ess.tmp");
    write_file(leftover, "TES3 half a save");
    std::filesystem::create_hard_link(std::filesystem::u8path(path),
                                      std::filesystem::u8path(path + ".bak"));
    ProgramRun run = cli(dir, {"rename", "--grow", "--yes", "--json", path, "Marina the Bold"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    JsonObject report = only_object(run);
    EXPECT_EQ(report["outcome"].get<std::string>(), "saved");
    EXPECT_EQ(report["leftovers"], nlohmann::json::array({leftover}));
    EXPECT_EQ(read_file(path + ".bak"), original);
    EXPECT_EQ(read_file(leftover), "TES3 half a save");
#if defined(_WIN32)
    const std::string next = ".2.bak";
    EXPECT_EQ(report["backup"].get<std::string>(), path + ".1.bak");
    EXPECT_EQ(names_in(folder),
              (std::vector<std::string>{"a.ess", "a.ess.1.bak", "a.ess.bak", "a.ess.tmp"}));
#else
    const std::string next = ".1.bak";
    EXPECT_EQ(report["backup"].get<std::string>(), path + ".bak");
    EXPECT_EQ(report["other_names"].get<int>(), 0);  // the backup is no other name of the save
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.ess", "a.ess.bak", "a.ess.tmp"}));
#endif

    ProgramRun text = cli(dir, {"rename", "--yes", path, "Olga"});
    EXPECT_EQ(text.out, "saved: \"Marina the Bold\" -> \"Olga\"\n") << "in place: no rewrite";
    ProgramRun grown = cli(dir, {"rename", "--grow", "--yes", path, "Olga the Bold"});
    EXPECT_EQ(grown.out,
              "saved: \"Olga\" -> \"Olga the Bold\" (the file rewritten; the "
              "original kept as " +
                  path + next +
                  "); a new file left by an earlier "
                  "run that was ended stands beside it: " +
                  leftover + " (look at it, then remove it)\n");
}

// A save with other names (hard links) is rewritten as a new file at its own path: the other
// names keep the old save, and the grow says so.
TEST(CliGrowTest, AHardLinkedSaveSaysItsOtherNamesKeepTheOldSave) {
    TempDir dir;
    const Bytes original = make_chained_save({}).bytes;
    const std::string path = dir.write("a.ess", original);
    std::filesystem::create_hard_link(std::filesystem::u8path(path),
                                      std::filesystem::u8path(dir.file("b.ess")));
    ProgramRun run = cli(dir, {"rename", "--grow", "--yes", path, "Marina the Bold"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out,
              "saved: \"Marina\" -> \"Marina the Bold\" (the file rewritten; the "
              "original kept as " +
                  path +
                  ".bak); the save's other name (a hard "
                  "link) keeps the old save\n");
    EXPECT_EQ(read_file(dir.file("b.ess")), original);
    JsonObject again = only_object(
        cli(dir, {"rename", "--grow", "--yes", "--json", dir.file("b.ess"), "Marina the Brave"}));
    EXPECT_EQ(again["other_names"].get<int>(), 1);  // a.ess.bak, the same file
}

#if !defined(_WIN32)
// A backup's name holds the bytes of the save's, which need not be UTF-8 on Linux: JSON gives
// them in hex beside it, as for the file.
TEST(CliGrowTest, ABackupNameThatIsNotUtf8IsGivenInHexToo) {
    TempDir dir;
    const std::string path = dir.write("caf\xE9.ess", make_chained_save({}).bytes);
    JsonObject report =
        only_object(cli(dir, {"rename", "--grow", "--yes", "--json", path, "Marina the Bold"}));
    EXPECT_EQ(report["backup_bytes"].get<std::string>(), hex_of(path + ".bak"));
    EXPECT_EQ(report["file_bytes"].get<std::string>(), hex_of(path));
}
#endif

TEST(CliGrowTest, OnlyAChainedFileGrows) {
    struct Case {
        const char* label;
        Bytes bytes;
        bool grow;
        const char* outcome;
        std::string message_holds;  // empty: no message
        bool rewritten;
    };
    ChainedLayout empty;
    empty.name = "";
    const Case cases[] = {
        {"no chain: refused where it breaks", make_save(named(kMarina)), true, "refused",
         "the file's records do not chain (the chain breaks at offset 0: ", false},
        {"empty stored name, with --grow", make_chained_save(empty).bytes, true, "saved", "", true},
        {"chained, longer, with --grow", make_chained_save(ChainedLayout{}).bytes, true, "saved",
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string folder = dir.file("saves");
        std::filesystem::create_directory(std::filesystem::u8path(folder));
        const std::string path = in_folder(folder, "save.ess");
        write_file(path, c.bytes);
        std::vector<std::string> args{"rename", "--yes", "--json"};
        if (c.grow) args.push_back("--grow");
        args.push_back(path);
        args.push_back("Alexandra");
        ProgramRun run = cli(dir, args);
        const bool saved = std::string(c.outcome) == "saved";
        EXPECT_EQ(run.exit_code, saved ? 0 : 1) << run.out << run.err;
        JsonObject o = only_object(run);
        EXPECT_EQ(o["outcome"].get<std::string>(), c.outcome);
        if (c.message_holds.empty()) {
            EXPECT_TRUE(o["message"].is_null());
        } else {
            EXPECT_NE(o["message"].get<std::string>().find(c.message_holds), std::string::npos)
                << o["message"].get<std::string>();
        }
        EXPECT_EQ(o["rewritten"].get<bool>(), c.rewritten);
        EXPECT_EQ(names_in(folder).size(), c.rewritten ? 2u : 1u);
        if (!saved) {
            EXPECT_EQ(read_file(path), c.bytes);
            continue;
        }
        EXPECT_EQ(only_object(cli(dir, {"show", "--json", path}))["name"].get<std::string>(),
                  "Alexandra");
    }
}

// A grow whose file would pass the largest size a load reads (a sparse save of that size
// here) is refused in plain words before the question (which, without a terminal, would end
// the run), and nothing is written.
TEST(CliGrowTest, AResultTooLargeToLoadIsRefused) {
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const std::string path = in_folder(folder, "big.ess");
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int32_t>::max();
    if (!write_large_chained_save(path, ChainedLayout{}, kLargest))
        GTEST_SKIP() << no_room_for(kLargest);
    ProgramRun run = cli(dir, {"rename", "--grow", path, "Marina the Unbroken"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "refused: the rewritten file would be larger than 2147483647 bytes, the most that a "
              "save may hold to be loaded, so it is not rewritten\n");
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::u8path(path)), kLargest);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"big.ess"});
}

#if !defined(_WIN32)
// A member of a save's group, which may write the save and its folder, grows another user's
// save: the new file cannot be given to its owner, so nothing is written, and it says why.
TEST(CliGrowTest, AGrowThatCannotKeepTheOwnerSaysWhy) {
    constexpr uid_t kPlayer = 41001, kHousemate = 41002;
    constexpr gid_t kFamily = 41003;
    const std::string setpriv = "/usr/bin/setpriv";
    if (geteuid() != 0 || !std::filesystem::exists(setpriv))
        GTEST_SKIP() << "taking on another user needs root and setpriv";
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, kFamily), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
    const Bytes original = make_chained_save(ChainedLayout{}).bytes;
    const std::string path = in_folder(folder, "a.ess");
    write_file(path, original);
    ASSERT_EQ(::chown(path.c_str(), kPlayer, kFamily), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    ProgramRun run = run_program(
        setpriv,
        {"--reuid=" + std::to_string(kHousemate), "--regid=" + std::to_string(kFamily),
         "--clear-groups", cli_path(), "rename", "--grow", "--yes", path, "Marina the Bold"},
        "", dir);
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("refused: the save belongs to another user or group, which this user "
                           "may not give the rewritten file, so it is not rewritten; grow it as "
                           "the save's owner or as root\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(read_file(path), original);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"a.ess"});
}
#endif

// A save whose header and player's record hold different names (a write cut off between the
// two, or another tool) shows both; a save whose two places agree shows the one.
TEST(CliShowTest, TwoPlacesThatDisagreeAreBothShown) {
    TempDir dir;
    ChainedLayout torn;
    torn.name = "Kendo";
    torn.fnam_name = "Dain";
    const std::string a = dir.write("torn.ess", make_chained_save(torn).bytes);
    const std::string b = dir.write("whole.ess", make_chained_save(ChainedLayout{}).bytes);

    ProgramRun text = cli(dir, {"show", a, b});
    const std::vector<std::string> lines = lines_of(text.out);
    ASSERT_EQ(lines.size(), 2u) << text.out << text.err;
    EXPECT_EQ(lines[0].rfind(a + ": \"Kendo\", 5 bytes, ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; the player's record holds \"Dain\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].find("the player's record"), std::string::npos) << lines[1];

    ProgramRun json = cli(dir, {"show", "--json", a, b});
    const std::vector<std::string> objects = lines_of(json.out);
    ASSERT_EQ(objects.size(), 2u) << json.out;
    JsonObject o = read_json_object(objects[0]);
    EXPECT_EQ(o["name"], "Kendo");
    EXPECT_EQ(o["record_name"], "Dain");
    EXPECT_EQ(o["record_name_bytes"], "4461696e");
    EXPECT_EQ(o["disagreeing_places"],
              JsonObject::parse(R"({"header": "Kendo", "header_bytes": "4b656e646f",
                                    "player_record": "Dain", "player_record_bytes": "4461696e"})"));
    JsonObject whole = read_json_object(objects[1]);
    EXPECT_EQ(whole["record_name"], whole["name"]);
    EXPECT_TRUE(whole["disagreeing_places"].is_null()) << objects[1];
}

// A rename whose second write was cut off: the header holds the new name "Dain", the player's
// record still the old "Kendo". Renaming it to "Dain" again finishes it (unchanged only where
// both places hold the name), and rename-all of "Kendo" takes it too; both say which places
// disagreed.
TEST(CliRenameTest, ASaveWhosePlacesDisagreeIsFinishedByRenameAndRenameAll) {
    ChainedLayout torn;
    torn.name = "Dain";
    torn.fnam_name = "Kendo";
    const ChainedSave before = make_chained_save(torn);
    // Both places "Dain", the record's FNAM keeping its six bytes.
    const Bytes finished = with(before.bytes, before.fnam_data, std::string("Dain\0\0", 6));
    const std::string disagreed =
        "; its two places disagreed: the header held \"Dain\", the player's record \"Kendo\"";
    const JsonObject disagreed_json = JsonObject::parse(R"({"header": "Dain", "header_bytes":
        "4461696e", "player_record": "Kendo", "player_record_bytes": "4b656e646f"})");
    {
        TempDir dir;
        const std::string path = dir.write("torn.ess", before.bytes);
        ProgramRun run = cli(dir, {"rename", "--yes", path, "Dain"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, "saved: \"Dain\" -> \"Dain\"" + disagreed + "\n");
        EXPECT_EQ(read_file(path), finished);
        ProgramRun again = cli(dir, {"rename", "--yes", path, "Dain"});
        EXPECT_EQ(again.out, "unchanged: the save holds \"Dain\" already; nothing written\n");
        EXPECT_TRUE(
            only_object(cli(dir, {"rename", "--json", "--yes", path, "Dain"}))["disagreeing_places"]
                .is_null());
    }
    {
        TempDir dir;
        const std::string path = dir.write("torn.ess", before.bytes);
        JsonObject o = only_object(cli(dir, {"rename", "--json", "--yes", path, "Dain"}));
        EXPECT_EQ(o["outcome"], "saved");
        EXPECT_EQ(o["disagreeing_places"], disagreed_json);
    }
    {
        TempDir dir;
        const std::string folder = dir.file("saves");
        std::filesystem::create_directory(std::filesystem::u8path(folder));
        const std::string path = in_folder(folder, "torn.ess");
        write_file(path, before.bytes);
        ProgramRun run = cli(dir, {"rename-all", "--yes", folder, "Kendo", "Dain"});
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_NE(run.out.find(path + ": saved: \"Kendo\" -> \"Dain\"" + disagreed),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(read_file(path), finished);
    }
    {
        TempDir dir;
        const std::string folder = dir.file("saves");
        std::filesystem::create_directory(std::filesystem::u8path(folder));
        const std::string path = in_folder(folder, "torn.ess");
        write_file(path, before.bytes);
        // Neither place holds "Marina": passed over, and still told apart.
        ProgramRun other = cli(dir, {"rename-all", "--json", "--yes", folder, "Marina", "Dain"});
        std::vector<std::string> lines = lines_of(other.out);
        ASSERT_FALSE(lines.empty()) << other.out << other.err;
        JsonObject skipped = read_json_object(lines[0]);
        EXPECT_EQ(skipped["outcome"], "other_name");
        EXPECT_EQ(skipped["disagreeing_places"], disagreed_json);
        EXPECT_EQ(read_file(path), before.bytes);

        ProgramRun run = cli(dir, {"rename-all", "--json", "--yes", folder, "Kendo", "Dain"});
        lines = lines_of(run.out);
        ASSERT_FALSE(lines.empty()) << run.out << run.err;
        JsonObject o = read_json_object(lines[0]);
        EXPECT_EQ(o["outcome"], "saved");
        EXPECT_EQ(o["disagreeing_places"], disagreed_json);
        EXPECT_EQ(read_file(path), finished);
    }
}

TEST(CliShowTest, RecordsSayWhetherTheyChainAndWhereThePlayersNameIs) {
    TempDir dir;
    const ChainedSave chained = make_chained_save(ChainedLayout{});
    const std::string a = dir.write("chained.ess", chained.bytes);
    JsonObject o = only_object(cli(dir, {"show", "--json", a}));
    EXPECT_EQ(o["records"].get<std::string>(), "chain");
    EXPECT_EQ(o["record_copy_offset"].get<std::int64_t>(),
              static_cast<std::int64_t>(chained.fnam_data));

    // Cut short inside the player's record: the walk says where.
    const std::string b = dir.write("cut.ess", chained.bytes.substr(0, chained.player_record + 20));
    JsonObject cut = only_object(cli(dir, {"show", "--json", b}));
    EXPECT_EQ(cut["records"].get<std::string>().rfind(
                  "breaks at offset " + std::to_string(chained.player_record), 0),
              0u)
        << cut["records"].get<std::string>();
    EXPECT_TRUE(cut["record_copy_offset"].is_null());
}

// ---------------------------------------------------------------------------------------
// rename-all and show FOLDER

// A folder of saves: two characters, their saves under any case of the extension, a file
// that cannot be read, a file that is no save, and what must never be looked at (a file of
// another extension, a folder named like a save, a save in a subfolder).
struct SaveFolder {
    std::string folder;
    std::map<std::string, Bytes> before;  // every file directly in the folder, by name
    std::string nested;                   // the save in the subfolder
    Bytes nested_bytes;

    explicit SaveFolder(const TempDir& dir) : folder(dir.file("saves")) {
        namespace fs = std::filesystem;
        fs::create_directories(fs::u8path(folder) / "sub");
        fs::create_directory(fs::u8path(folder) / "dir.ess");
        before = {
            {"a_marina.ess", make_save(named(kMarina))},
            {"b_bob.ess", make_save(named("Bob"))},
            {"c_marina.ESS", make_save(named(kMarina))},
            {"d_unreadable.ess", "TE"},  // the load's first read runs past its end
            {"e_notes.ess", "TES4 not a save at all"},
            {"f_marina.Ess", make_save(named(kMarina))},
            {"g_marina.ess.txt", make_save(named(kMarina))},
            {"h_marina_like.ess", make_save(named("Marinas"))},
            {"i_Марина.ess", make_save(named(kMarina))},  // a name beyond ASCII, on Windows too
        };
        for (const auto& [name, bytes] : before) write_file(path(name), bytes);
        nested = path("sub/marina.ess");
        nested_bytes = make_save(named(kMarina));
        write_file(nested, nested_bytes);
    }
    std::string path(const std::string& name) const { return folder + kSep + name; }
    static constexpr const char* kSep =
#if defined(_WIN32)
        "\\";
#else
        "/";
#endif
};

TEST(CliRenameAllTest, OnlyTheCharactersSavesAreRenamed) {
    for (const char* mode : {"text", "--verbose", "--json"}) {
        SCOPED_TRACE(mode);
        const bool json = std::string(mode) == "--json";
        const bool verbose = std::string(mode) == "--verbose";
        TempDir dir;
        SaveFolder saves(dir);
        std::vector<std::string> args{"rename-all", "--yes"};
        if (json || verbose) args.push_back(mode);
        for (const char* a : {saves.folder.c_str(), "Marina", "Olga"}) args.push_back(a);
        ProgramRun run = cli(dir, args);
        EXPECT_EQ(run.exit_code, 0) << run.err;

        const std::vector<std::string> renamed_ones{"a_marina.ess", "c_marina.ESS", "f_marina.Ess",
                                                    "i_Марина.ess"};
        for (const auto& [name, bytes] : saves.before) {
            SCOPED_TRACE(name);
            const bool renames =
                std::find(renamed_ones.begin(), renamed_ones.end(), name) != renamed_ones.end();
            EXPECT_EQ(read_file(saves.path(name)),
                      renames ? renamed(bytes, kNameAt, kCopyAt, "Olga", 6) : bytes);
        }
        EXPECT_EQ(read_file(saves.nested), saves.nested_bytes);

        // The list of the matches, on standard error before anything is written.
        EXPECT_NE(
            run.err.find("4 saves of \"Marina\" in " + saves.folder + ":\n  " +
                         saves.path("a_marina.ess") + "\n  " + saves.path("c_marina.ESS") + "\n  " +
                         saves.path("f_marina.Ess") + "\n  " + saves.path("i_Марина.ess") + "\n"),
            std::string::npos)
            << run.err;

        // One line per *.ess file in the folder's order, then the summary; in text, the files
        // passed over only with --verbose. A file too short for a save's tag is no save.
        struct Line {
            const char* file;
            const char* outcome;
            std::string text;
        };
        std::vector<Line> expected{
            {"a_marina.ess", "saved", "saved: \"Marina\" -> \"Olga\""},
            {"b_bob.ess", "other_name", "skipped: the stored name is \"Bob\""},
            {"c_marina.ESS", "saved", "saved: \"Marina\" -> \"Olga\""},
            {"d_unreadable.ess", "io_error", "skipped: " + kShortFile},
            {"e_notes.ess", "not_save_game", "skipped: " + kNotSaveGame},
            {"f_marina.Ess", "saved", "saved: \"Marina\" -> \"Olga\""},
            {"h_marina_like.ess", "other_name", "skipped: the stored name is \"Marinas\""},
            {"i_Марина.ess", "saved", "saved: \"Marina\" -> \"Olga\""},
        };
        if (!json && !verbose)
            std::erase_if(expected,
                          [](const Line& l) { return std::string(l.outcome) != "saved"; });
        const std::string summary =
            "renamed 4 of 4 saves of \"Marina\" to \"Olga\"; 4 other files skipped";
        std::vector<std::string> lines = lines_of(run.out);
        ASSERT_EQ(lines.size(), expected.size() + 1) << run.out;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::string path = saves.path(expected[i].file);
            if (!json) {
                EXPECT_EQ(lines[i], path + ": " + expected[i].text);
                continue;
            }
            JsonObject o = read_json_object(lines[i]);
            EXPECT_EQ(o["file"].get<std::string>(), path);
            EXPECT_EQ(o["outcome"].get<std::string>(), expected[i].outcome);
            EXPECT_FALSE(o["rewritten"].get<bool>());
            EXPECT_TRUE(o["backup"].is_null());
            if (std::string(expected[i].outcome) == "saved") {
                EXPECT_TRUE(o["message"].is_null());
                EXPECT_EQ(o["name"].get<std::string>(), "Olga");
            } else {
                EXPECT_FALSE(o["message"].get<std::string>().empty());
            }
        }
        if (!json) {
            EXPECT_EQ(lines.back(), summary);
        } else {
            JsonObject o = read_json_object(lines.back());
            EXPECT_EQ(o["summary"].get<std::string>(), summary);
            EXPECT_EQ(o["matched"].get<std::int64_t>(), 4);
            EXPECT_EQ(o["saved"].get<std::int64_t>(), 4);
            EXPECT_EQ(o["not_saved"].get<std::int64_t>(), 0);
            EXPECT_EQ(o["skipped"].get<std::int64_t>(), 4);
            EXPECT_EQ(o["unreadable"].get<std::int64_t>(), 0);
        }
    }
}

TEST(CliRenameAllTest, ARefusedSaveDoesNotStopTheOthersAndExitsOne) {
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    SaveLayout no_copy = named(kMarina);
    no_copy.copy_offset = 0;
    const Bytes good = make_save(named(kMarina));
    const std::string a = folder + SaveFolder::kSep + "a.ess";
    const std::string b = folder + SaveFolder::kSep + "b.ess";
    const std::string c = folder + SaveFolder::kSep + "c.ess";
    write_file(a, good);
    write_file(b, make_save(no_copy));
    write_file(c, good);

    ProgramRun run = cli(dir, {"rename-all", "--yes", folder, "Marina", "Olga"});
    EXPECT_EQ(run.exit_code, 1);
    // The refusal on standard error, and the save not renamed listed again after the summary.
    EXPECT_EQ(run.out, a + ": saved: \"Marina\" -> \"Olga\"\n" + c +
                           ": saved: \"Marina\" -> \"Olga\"\n" +
                           "renamed 2 of 3 saves of \"Marina\" to \"Olga\" (1 not saved); 0 other "
                           "files skipped\n");
    EXPECT_EQ(run.err, "3 saves of \"Marina\" in " + folder + ":\n  " + a + "\n  " + b + "\n  " +
                           c + "\n" + b + ": refused: " + kNoSecondCopy + "\n" +
                           "1 save of \"Marina\" was not renamed:\n  " + b + "\n");
    EXPECT_EQ(read_file(a), renamed(good, kNameAt, kCopyAt, "Olga", 6));
    EXPECT_EQ(read_file(b), make_save(no_copy));
    EXPECT_EQ(read_file(c), read_file(a));
}

TEST(CliRenameAllTest, NothingIsWrittenUnlessItRunsToTheRenames) {
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const Bytes bytes = make_save(named(kMarina));
    const std::string a = folder + SaveFolder::kSep + "a.ess";
    write_file(a, bytes);
    struct Case {
        std::vector<std::string> args;
        std::string out_tail;  // the summary line, or empty for none
        const char* err_holds;
        int exit_code = 1;
    };
    const Case cases[] = {
        // No terminal to ask on and no --yes: declined, each match says so, and a yes that
        // waits on the input is not read.
        {{"rename-all", folder, "Marina", "Olga"},
         "renamed 0 of 1 save of \"Marina\" to \"Olga\" (1 not saved); 0 other files skipped\n",
         "pass --yes"},
        {{"rename-all", "--yes", folder, "Olga", "Inna"},
         "no save of \"Olga\" in " + folder + "; 1 other file skipped\n",
         ""},
        {{"rename-all", "--yes", dir.file("none"), "Marina", "Olga"}, "", "no such folder"},
        {{"rename-all", "--yes", a, "Marina", "Olga"},
         "",
         "is a file, not a folder: to rename one save, use rename",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[c.args.size() - 3]);
        ProgramRun run = cli(dir, c.args, "y\n");
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_GE(run.out.size(), c.out_tail.size());
        EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), c.out_tail.size())),
                  c.out_tail);
        EXPECT_NE(run.err.find(c.err_holds), std::string::npos) << run.err;
        EXPECT_EQ(read_file(a), bytes);
    }
}

// A save that could not be read may be one of the character's: it is counted apart from the
// files of other names, listed after the summary, and the run is not done.
TEST(CliRenameAllTest, SavesThatCouldNotBeReadAreListedAndMakeTheRunFail) {
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const auto at = [&](const char* name) { return in_folder(folder, name); };
    write_file(at("a.ess"), make_save(named(kMarina)));
    write_file(at("b.ess"), "TES3 and no tag of a name");  // the load finds no name in it
    write_file(at("c.ess"), make_save(named("Bob")));
    write_file(at("d.ess"), "TE");  // too short for a save's tag: no save
    write_file(at("e.ess"), "TES4 notes");
    std::vector<std::string> unreadable{at("b.ess")};
    const Symlink gone("nowhere.ess", at("f.ess"));  // a save that is not there any more
    if (gone.made()) unreadable.push_back(at("f.ess"));
    const std::string skipped = "3 other files skipped";

    ProgramRun run = cli(dir, {"rename-all", "--yes", folder, "Marina", "Olga"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, at("a.ess") + ": saved: \"Marina\" -> \"Olga\"\n" +
                           "renamed 1 of 1 save of \"Marina\" to \"Olga\"; " + skipped + "\n");
    std::string list = std::to_string(unreadable.size()) +
                       (unreadable.size() == 1 ? " save" : " saves") +
                       " could not be read (any of them may be a save of \"Marina\"):\n";
    for (const std::string& path : unreadable) list += "  " + path + "\n";
    EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), list.size())), list)
        << run.err;
    EXPECT_NE(run.err.find(at("b.ess") + ": could not be read: " + kNameNotFound + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(read_file(at("c.ess")), make_save(named("Bob")));

    ProgramRun json = cli(dir, {"rename-all", "--yes", "--json", folder, "Olga", "Inna"});
    EXPECT_EQ(json.exit_code, 1);
    std::vector<std::string> lines = lines_of(json.out);
    ASSERT_EQ(lines.size(), 5u + unreadable.size()) << json.out;  // a line for every file
    JsonObject summary = read_json_object(lines.back());
    EXPECT_EQ(summary["saved"].get<std::int64_t>(), 1);
    EXPECT_EQ(summary["skipped"].get<std::int64_t>(), 3 + std::int64_t(unreadable.size()));
    EXPECT_EQ(summary["unreadable"].get<std::int64_t>(), std::int64_t(unreadable.size()));
}

// No save of the old name, but saves of it in another case: the summary says which.
TEST(CliRenameAllTest, NamesInAnotherCaseAreNamedWhenNoneMatches) {
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    write_file(in_folder(folder, "a.ess"), make_save(named("Kendo")));
    write_file(in_folder(folder, "b.ess"), make_save(named("Kendo")));
    write_file(in_folder(folder, "c.ess"), make_save(named("KENDO")));
    write_file(in_folder(folder, "d.ess"), make_save(named("\xCC\xC0\xD0\xC8\xCD\xC0")));  // МАРИНА
    write_file(in_folder(folder, "e.ess"), make_save(named("Bob")));
    struct Case {
        const char* old_name;
        std::string tail;
    };
    const Case cases[] = {
        {"kendo",
         "; 1 save of \"KENDO\", 2 saves of \"Kendo\": names are matched exactly; 5 other "
         "files skipped\n"},
        {"Марина", "; 1 save of \"МАРИНА\": names are matched exactly; 5 other files skipped\n"},
        {"Olga", "; 5 other files skipped\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old_name);
        ProgramRun run = cli(dir, {"rename-all", "--yes", folder, c.old_name, "Dain"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "no save of \"" + std::string(c.old_name) + "\" in " + folder + c.tail);
    }
}

TEST(CliRenameAllTest, GrowRewritesEachSaveOfTheCharacterAndKeepsItsBackup) {
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const Bytes marina = make_chained_save(ChainedLayout{}).bytes;
    ChainedLayout bob_layout;
    bob_layout.name = "Bob";
    const Bytes bob = make_chained_save(bob_layout).bytes;
    write_file(in_folder(folder, "a.ess"), marina);
    write_file(in_folder(folder, "b.ess"), bob);
    write_file(in_folder(folder, "c.ess"), marina);

    const std::string longer = "Marina the Great";
    ProgramRun run =
        cli(dir, {"rename-all", "--grow", "--yes", "--json", folder, "Marina", longer});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i : {0u, 2u}) {
        JsonObject o = read_json_object(lines[i]);
        EXPECT_EQ(o["outcome"].get<std::string>(), "saved");
        EXPECT_TRUE(o["rewritten"].get<bool>());
        EXPECT_EQ(o["backup"].get<std::string>(), o["file"].get<std::string>() + ".bak");
        EXPECT_EQ(read_file(o["backup"].get<std::string>()), marina);
    }
    EXPECT_EQ(read_json_object(lines[1])["outcome"].get<std::string>(), "other_name");
    EXPECT_EQ(read_file(in_folder(folder, "b.ess")), bob);
    EXPECT_EQ(names_in(folder),
              (std::vector<std::string>{"a.ess", "a.ess.bak", "b.ess", "c.ess", "c.ess.bak"}));

    // The backups are no saves of the folder: a second run sees the three files only.
    ProgramRun shown = cli(dir, {"show", folder});
    EXPECT_EQ(lines_of(shown.out).size(), 3u) << shown.out;
    EXPECT_NE(shown.out.find("\"" + longer + "\""), std::string::npos);
}

// A quote or a backslash in a name cannot end the quoted name early in the list, the result
// lines or the summary.
TEST(CliRenameAllTest, QuotesAndBackslashesInNamesAreEscaped) {
    TempDir dir;
    const std::string folder = dir.file("saves");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const std::string odd = "Q\"u\\o";
    const std::string a = in_folder(folder, "a.ess");
    const std::string b = in_folder(folder, "b.ess");
    write_file(a, make_save(named(odd)));
    write_file(b, make_save(named("x\"y")));
    ProgramRun run = cli(dir, {"rename-all", "--yes", "--verbose", folder, odd, "Bo\"b"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find("1 save of \"Q\\\"u\\\\o\" in "), std::string::npos) << run.err;
    EXPECT_EQ(run.out, a + ": saved: \"Q\\\"u\\\\o\" -> \"Bo\\\"b\"\n" + b +
                           ": skipped: the stored name is \"x\\\"y\"\n" +
                           "renamed 1 of 1 save of \"Q\\\"u\\\\o\" to \"Bo\\\"b\"; 1 other file "
                           "skipped\n");
}

// A save in the folder that is a symbolic link to one elsewhere: the grow rewrites the file it
// leads to, keeps the backup beside that file, and the link stays as it was.
TEST(CliRenameAllTest, GrowThroughASymbolicLinkRewritesTheFileItLeadsTo) {
    namespace fs = std::filesystem;
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "rename-all" : "rename");
        TempDir dir;
        const std::string folder = dir.file("saves");
        fs::create_directory(fs::u8path(folder));
        const Bytes marina = make_chained_save(ChainedLayout{}).bytes;
        const std::string real = dir.write("real.ess", marina);
        const std::string link = in_folder(folder, "link.ess");
        const Symlink made("../real.ess", link);
        if (!made.made()) GTEST_SKIP() << "no symbolic links here";
        const std::string longer = "Marina the Great";
        ProgramRun run =
            all ? cli(dir, {"rename-all", "--grow", "--yes", "--json", folder, "Marina", longer})
                : cli(dir, {"rename", "--grow", "--yes", "--json", link, longer});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        JsonObject o = read_json_object(lines_of(run.out).at(0));
        EXPECT_EQ(o["outcome"].get<std::string>(), "saved");
        EXPECT_TRUE(o["rewritten"].get<bool>());
        EXPECT_TRUE(
            fs::equivalent(fs::u8path(o["backup"].get<std::string>()), fs::u8path(real + ".bak")));
        EXPECT_EQ(read_file(real + ".bak"), marina);
        EXPECT_EQ(only_object(cli(dir, {"show", "--json", real}))["name"].get<std::string>(),
                  longer);
        EXPECT_EQ(read_file(link), read_file(real));
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"link.ess"});
#if !defined(_WIN32)
        EXPECT_TRUE(fs::is_symlink(link));
#endif
    }
}

TEST(CliShowTest, AFolderStandsForEverySaveDirectlyInIt) {
    TempDir dir;
    SaveFolder saves(dir);
    ProgramRun run = cli(dir, {"show", saves.folder});
    EXPECT_EQ(run.exit_code, 1);  // two files give no name
    const std::string tail = ", name at 0x219, copy at 0x800";
    EXPECT_EQ(run.out, saves.path("a_marina.ess") + ": \"Marina\", 6 bytes" + tail + "\n" +
                           saves.path("b_bob.ess") + ": \"Bob\", 3 bytes" + tail + "\n" +
                           saves.path("c_marina.ESS") + ": \"Marina\", 6 bytes" + tail + "\n" +
                           saves.path("f_marina.Ess") + ": \"Marina\", 6 bytes" + tail + "\n" +
                           saves.path("h_marina_like.ess") + ": \"Marinas\", 7 bytes" + tail +
                           "\n" + saves.path("i_Марина.ess") + ": \"Marina\", 6 bytes" + tail +
                           "\n");
    EXPECT_EQ(run.err, saves.path("d_unreadable.ess") + ": " + kShortFile + "\n" +
                           saves.path("e_notes.ess") + ": " + kNotSaveGame + "\n");
    for (const auto& [name, bytes] : saves.before) EXPECT_EQ(read_file(saves.path(name)), bytes);
}

// ---------------------------------------------------------------------------------------
// usage

// The number of characters of each line of `text` (UTF-8) that is wider than `columns`.
std::vector<std::string> lines_wider_than(const std::string& text, std::size_t columns) {
    std::vector<std::string> wide;
    for (const std::string& line : lines_of(text)) {
        std::size_t count = 0;
        for (unsigned char c : line) count += (c & 0xC0) != 0x80;
        if (count > columns) wide.push_back(line);
    }
    return wide;
}

TEST(CliUsageTest, HelpAndVersionGoToStandardOutput) {
    TempDir dir;
    std::vector<std::vector<std::string>> helps{{"--help"}, {"-h"}, {"help"}, {"rename", "-h"}};
#if defined(_WIN32)
    helps.push_back({"/?"});
#endif
    for (const auto& args : helps) {
        SCOPED_TRACE(args.back());
        ProgramRun help = cli(dir, args);
        EXPECT_EQ(help.exit_code, 0);
        EXPECT_EQ(help.out.rfind("Usage: duduziv-cli show [--json] [FILE|FOLDER...]\n", 0), 0u)
            << help.out;
        // Every command and option that the program takes is in it (a man page is made from
        // it), with examples, in lines that fit a terminal of 80 columns.
        for (const char* word : {"show ", "list ", "folders ", "rename ", "rename-all ", "--json ",
                                 "--yes ", "--grow ", "--verbose ", "--help", "-h,", "--version",
                                 "-V,", "-- ", "Exit status", "Examples:\n  duduziv-cli "})
            EXPECT_NE(help.out.find(word), std::string::npos) << word;
        EXPECT_EQ(lines_wider_than(help.out, 80), std::vector<std::string>{});
        EXPECT_EQ(help.err, "");
    }

    for (const char* option : {"--version", "-V"}) {
        ProgramRun version = cli(dir, {option});
        EXPECT_EQ(version.exit_code, 0);
        EXPECT_EQ(version.out, "duduziv-cli 1.1.1.9\n");
        EXPECT_EQ(version.err, "");
    }
}

// A usage error is one line on standard error and the hint to the help, not the help itself;
// nothing is written, and nothing is printed on standard output, even with --json.
TEST(CliUsageTest, WrongCallsWriteNothingAndExitTwo) {
    TempDir dir;
    const Bytes before = make_save(named(kMarina));
    const std::string path = dir.write("save.ess", before);
    const Bytes empty_before = make_save(named(""));
    const std::string empty = dir.write("empty.ess", empty_before);
    const std::string folder = dir.file("");
    struct Case {
        std::vector<std::string> args;
        std::string holds;  // what the one line says, in part
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate", path}, "unknown command frobnicate"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"folders", path}, "folders takes no FILE or FOLDER"},
        {{"list", "--yes", path}, "--yes belongs"},
        {{"folders", "--grow"}, "--grow belongs"},
        {{"show", "--yes", path}, "--yes belongs"},
        {{"show", "--grow", path}, "--grow belongs"},
        {{"show", "--verbose", path}, "--verbose belongs"},
        {{"list", "--new-time", path}, "--new-time belongs"},
        {{"backups", "--trash", "--yes", "--new-time", path}, "--new-time belongs"},
        {{"rename", "--verbose", "--yes", path, "Bob"}, "--verbose belongs"},
        {{"rename", "--grow", "--yes", path, std::string(32, 'x')}, "at most 31"},
        {{"show", "-x", path}, "unknown option -x"},
        {{"rename", "--yes", path}, "rename needs FILE and NEW_NAME"},
        // Too many: an unquoted name with spaces, most likely.
        {{"rename", "--yes", path, "Bob", "Tom"},
         "rename takes FILE and NEW_NAME only, and 3 operands were given: a name with spaces "
         "goes in quotes, as \"Kendo the Bold\""},
        {{"rename", "--yes", "--force", path, "Bob"}, "unknown option --force"},
        {{"rename", "--yes", path, "Bob\xE2\x98\x83"}, "Windows-1251 cannot write"},  // a snowman
        {{"rename", "--yes", "--json", path, "日本"}, "Windows-1251 cannot write"},
        {{"rename-all", "--yes", folder}, "rename-all needs"},
        {{"rename-all", "--yes", folder, "Marina"}, "rename-all needs"},
        {{"rename-all", "--everywhere", "--yes", folder, "Marina", "Olga"},
         "rename-all --everywhere takes OLD_NAME and NEW_NAME only, and 3 operands were given: "
         "a name with spaces goes in quotes"},
        {{"rename-all", "--everywhere", "--yes", "Marina"}, "rename-all --everywhere needs"},
        {{"list", "--everywhere"}, "--everywhere belongs to rename-all only"},
        {{"rename-all", "--yes", folder, "Marina", std::string(32, 'x')}, "at most 31"},
        {{"rename-all", "--yes", folder, std::string(32, 'x'), "Olga"}, "at most 31"},
        {{"rename-all", "--yes", folder, "日本", "Olga"}, "Windows-1251 cannot write"},
        {{"rename", "--yes", path, std::string(32, 'x')}, "at most 31"},
        {{"rename", "--yes", path, std::string(16, 'x') + "Жжжжжжжжжжжжжжжж"}, "at most 31"},
        // A new name longer than the stored one needs --grow: it is not cut, and nothing is
        // written (the file's name length is the stored name's, or the old name's).
        {{"rename", "--yes", path, "Marina the Great"},
         "the new name \"Marina the Great\" is 16 bytes long, longer than the stored name "
         "\"Marina\" (6 bytes); --grow keeps it whole"},
        {{"rename", "--yes", "--json", path, "Marinas"}, "longer than the stored name"},
        {{"rename", "--yes", empty, "Bob"}, kEmptyStored},
        {{"rename-all", "--yes", folder, "Marina", "Marina the Great"},
         "longer than the old name \"Marina\" (6 bytes); --grow keeps it whole"},
        {{"rename-all", "--yes", folder, "Marina", "Marina"}, "nothing to rename"},
        // A new name with nothing in it, with --grow too.
        {{"rename", "--yes", path, ""}, "the new name is empty"},
        {{"rename", "--yes", "--grow", path, ""}, "the new name is empty"},
        {{"rename", "--yes", path, "   "}, "holds only spaces"},
        {{"rename", "--yes", "--grow", "--json", path, " \t "}, "holds only spaces"},
        {{"rename-all", "--yes", folder, "Marina", ""}, "the new name is empty"},
        {{"rename-all", "--yes", "--grow", folder, "Marina", "  "}, "holds only spaces"},
        // A folder where a file is wanted.
        {{"rename", "--yes", folder, "Bob"},
         " is a folder: to rename every save in it, use rename-all"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += " " + a;
        SCOPED_TRACE(joined);
        ProgramRun run = cli(dir, c.args, "y\n");
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.out, "");
        const std::vector<std::string> lines = lines_of(run.err);
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0].rfind("duduziv-cli: ", 0), 0u) << run.err;
        EXPECT_NE(lines[0].find(c.holds), std::string::npos) << run.err;
        EXPECT_EQ(lines[1], "Try 'duduziv-cli --help'.");
        EXPECT_EQ(read_file(path), before);
        EXPECT_EQ(read_file(empty), empty_before);
    }
}

TEST(CliTextTest, ControlBytesOfANameAreEscapedAndEachReportStaysOneLine) {
    struct Case {
        std::string stored;  // Windows-1251
        std::string shown;   // in the text output
    };
    const Case cases[] = {
        {"\x1B[2JBob", "\\u001b[2JBob"},  // ESC: clears the screen
        {"Bo\rEvil", "Bo\\u000dEvil"},    // CR: rewrites the line
        {"Bo\nb", "Bo\\u000ab"},          // LF: a second line
        {"Bob\x98", "Bob\\u0098"},        // the one byte that stands for a C1 control
        {"\x7F\x01\xC8\xE2\xE0\xED", "\\u007f\\u0001Иван"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TempDir dir;
        const std::string path = dir.write("save.ess", make_save(named(c.stored)));
        ProgramRun show = cli(dir, {"show", path});
        EXPECT_EQ(show.out, path + ": \"" + c.shown + "\", " + std::to_string(c.stored.size()) +
                                " bytes, name at 0x219, copy at 0x800\n");
        const std::string z(c.stored.size(), 'Z');  // the same length, so that nothing is cut
        ProgramRun rename = cli(dir, {"rename", "--yes", path, z});
        EXPECT_EQ(rename.out, "saved: \"" + c.shown + "\" -> \"" + z + "\"\n");
        ProgramRun back = cli(dir, {"rename", "--yes", path, cp1251_to_utf8(c.stored)});
        EXPECT_EQ(back.out, "saved: \"" + z + "\" -> \"" + c.shown + "\"\n");
        EXPECT_EQ(back.err, "");
    }
}

// A right-to-left override in a path would turn the rest of the line around on the screen
// ("gpj.ess" shown as "sse.jpg"): it is escaped in the text, and JSON keeps the path itself.
TEST(CliTextTest, BidirectionalControlsInPathsAreEscaped) {
    TempDir dir;
    const std::string path = dir.write("x\u202Egpj.ess", make_save(named(kMarina)));
    const std::string shown = dir.file("x\\u202egpj.ess");
    ProgramRun show = cli(dir, {"show", path});
    EXPECT_EQ(show.out, shown + ": \"Marina\", 6 bytes, name at 0x219, copy at 0x800\n");
    ProgramRun json = cli(dir, {"show", "--json", path});
    EXPECT_NE(json.out.find("x\\u202egpj.ess"), std::string::npos) << json.out;
    EXPECT_EQ(only_object(json)["file"].get<std::string>(), path);
    ProgramRun renamed = cli(dir, {"rename-all", "--yes", dir.file(""), "Marina", "Olga"});
    EXPECT_EQ(renamed.out.rfind(shown + ": saved: \"Marina\" -> \"Olga\"\n", 0), 0u) << renamed.out;
    EXPECT_EQ(renamed.err.find("\u202E"), std::string::npos) << renamed.err;
}

#if !defined(_WIN32)
TEST(CliTextTest, PathBytesAreEscapedToo) {
    TempDir dir;
    const std::string path = dir.write("a\x1B]0;x\x07\xE9.ess", "TES4");
    ProgramRun run = cli(dir, {"show", path});
    EXPECT_EQ(run.err, dir.file("a\\u001b]0;x\\u0007\\xe9.ess") + ": " + kNotSaveGame + "\n");
}

TEST(CliShowTest, AnErrorOfTheSystemKeepsItsOwnNumber) {
    TempDir dir;
    const std::string loop = dir.file("loop.ess");
    std::filesystem::create_symlink(loop, loop);  // stat: ELOOP, which no message names
    ProgramRun json = cli(dir, {"show", "--json", loop});
    EXPECT_EQ(json.exit_code, 1);
    JsonObject o = only_object(json);
    EXPECT_EQ(o["outcome"].get<std::string>(), "io_error");
    EXPECT_EQ(o["code"].get<std::int64_t>(), ELOOP);
    EXPECT_EQ(o["system_code"].get<std::int64_t>(), ELOOP);
    ProgramRun text = cli(dir, {"show", loop});
    // The number, and beside it what it means: the system's own words where we have none.
    EXPECT_EQ(text.err, loop + ": I/O error " + std::to_string(ELOOP) +
                            ": too many levels of symbolic links\n");
}

// Valid JSON whatever the path's bytes, and two paths that differ only in bytes that are not
// UTF-8 still differ: their bytes stand beside them in hex.
TEST(CliShowTest, PathBytesThatAreNotUtf8StillGiveValidJson) {
    TempDir dir;
    const std::string e9 = dir.write("caf\xE9\tx.ess", make_save(named(kMarina)));
    const std::string e8 = dir.write("caf\xE8\tx.ess", make_save(named(kMarina)));
    ProgramRun run = cli(dir, {"show", "--json", e8, e9});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.out.find("caf\xEF\xBF\xBD\\u0009x.ess"), std::string::npos) << run.out;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 2u);
    JsonObject a = read_json_object(lines[0]);  // throws unless valid JSON and valid UTF-8
    JsonObject b = read_json_object(lines[1]);
    EXPECT_EQ(a["outcome"].get<std::string>(), "name_found");
    EXPECT_EQ(a["file"], b["file"]);  // U+FFFD for the byte in both
    EXPECT_EQ(a["file_bytes"].get<std::string>(), hex_of(e8));
    EXPECT_EQ(b["file_bytes"].get<std::string>(), hex_of(e9));
}

TEST(CliRenameAllTest, OnATerminalTheQuestionIsAskedOnceForAll) {
    for (const char* typed : {"да\n", "n\n"}) {
        SCOPED_TRACE(typed);
        const bool yes = std::string(typed) == "да\n";
        TempDir dir;
        const std::string folder = dir.file("saves");
        std::filesystem::create_directory(folder);
        const Bytes before = make_save(named(kMarina));
        write_file(folder + "/a.ess", before);
        write_file(folder + "/b.ess", before);
        ProgramRun run = run_program_on_terminal(
            cli_path(), {"rename-all", folder, "Marina", "Olga"}, typed, dir);
        EXPECT_EQ(run.exit_code, yes ? 0 : 1);
        const std::string list = ":\n  " + folder + "/a.ess\n  " + folder + "/b.ess\n";
        EXPECT_EQ(run.err, "2 saves of \"Marina\" in " + folder + list +
                               "Rename them to \"Olga\"? [y/N] " +
                               (yes ? "" : "2 saves of \"Marina\" were not renamed" + list));
        const Bytes after = yes ? renamed(before, kNameAt, kCopyAt, "Olga", 6) : before;
        EXPECT_EQ(read_file(folder + "/a.ess"), after);
        EXPECT_EQ(read_file(folder + "/b.ess"), after);
    }
}

TEST(CliRenameTest, OnATerminalTheQuestionIsAsked) {
    struct Case {
        const char* typed;
        bool saved;
    };
    for (const Case& c :
         {Case{"да\n", true}, Case{"Y\n", true}, Case{"n\n", false}, Case{"\n", false}}) {
        SCOPED_TRACE(c.typed);
        TempDir dir;
        const Bytes before = make_save(named(kMarina));
        const std::string path = dir.write("save.ess", before);
        ProgramRun run = run_program_on_terminal(cli_path(), {"rename", path, "Bob"}, c.typed, dir);
        EXPECT_EQ(run.exit_code, c.saved ? 0 : 1);
        // What will change, then the question.
        EXPECT_EQ(run.err,
                  path + ": \"Marina\" -> \"Bob\"\nSave the new name in this same file? [y/N] ");
        EXPECT_EQ(run.out,
                  c.saved ? "saved: \"Marina\" -> \"Bob\"\n" : "declined: nothing written\n");
        EXPECT_EQ(read_file(path), c.saved ? renamed(before, kNameAt, kCopyAt, "Bob", 6) : before);
    }
}
#endif

// ---------------------------------------------------------------------------------------
// a save this user may not write

#if !defined(_WIN32)
// The program run as another user than the files' owner: as nobody when this test runs as
// root (who may write any file), else as this user with the file made read-only.
ProgramRun cli_not_owner(const TempDir& dir, std::vector<std::string> args) {
    if (::geteuid() != 0) return cli(dir, args);
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", cli_path()});
    return run_program("/usr/bin/setpriv", args, "", dir);
}

// Another user's save (mode 0644): show reads it and tells that it is not writable, rename-all
// lists it and then its rename reports the access error of opening it to write; the file
// stays as it was.
TEST(CliReadOnlyTest, ASaveThisUserMayNotWriteIsShownListedAndItsRenameRefused) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string folder = dir.file("saves");
    fs::create_directory(fs::u8path(folder));
    const std::string path = in_folder(folder, "a.ess");
    const Bytes bytes = make_save(named(kMarina));
    write_file(path, bytes);
    fs::permissions(fs::u8path(folder), fs::perms(0755));
    fs::permissions(fs::u8path(path), fs::perms(::geteuid() == 0 ? 0644 : 0444));

    // The rename's own error when it opens the file to write.
    const std::string kDenied =
        ": I/O error 5, system code 13: access denied: the file or its folder is read-only, or "
        "belongs to another user; make it writable and try again\n";

    const ProgramRun show = cli_not_owner(dir, {"show", path});
    EXPECT_EQ(show.exit_code, 0) << show.err;
    EXPECT_EQ(show.out,
              path + ": \"Marina\", 6 bytes, name at 0x219, copy at 0x800; not writable" + kDenied);
    const ProgramRun json = cli_not_owner(dir, {"show", "--json", path});
    ASSERT_EQ(json.exit_code, 0) << json.err;
    const JsonObject o = only_object(json);
    EXPECT_EQ(o["name"], kMarina);
    EXPECT_FALSE(o["writable"].get<bool>());
    EXPECT_EQ(o["refusal_kind"], "io_error");
    EXPECT_EQ(o["refusal"], "File access denied.");
    EXPECT_TRUE(read_file(path) == bytes);

    const ProgramRun all = cli_not_owner(dir, {"rename-all", "--yes", folder, kMarina, "Olga"});
    EXPECT_EQ(all.exit_code, 1);
    // Listed first, then its own access error.
    EXPECT_EQ(all.err.rfind(
                  "1 save of \"Marina\" in " + folder + ":\n  " + path + "\n" + path + kDenied, 0),
              0u)
        << all.err;
    EXPECT_EQ(all.out.rfind("renamed 0 of 1 save", 0), 0u) << all.out;
    // ... and after the summary among the saves of the character that were not renamed.
    const std::string not_renamed = "1 save of \"Marina\" was not renamed:\n  " + path + "\n";
    EXPECT_EQ(all.err.substr(all.err.size() - std::min(all.err.size(), not_renamed.size())),
              not_renamed);

    const ProgramRun one = cli_not_owner(dir, {"rename", "--yes", path, "Olga"});
    EXPECT_EQ(one.exit_code, 1);
    EXPECT_EQ(one.err, path + kDenied);
    EXPECT_TRUE(read_file(path) == bytes);

    // A name that does not fit is a usage error before the file is opened to write at all.
    const ProgramRun longer = cli_not_owner(dir, {"rename", "--yes", path, "Marina the Great"});
    EXPECT_EQ(longer.exit_code, 2) << longer.err;
    EXPECT_NE(longer.err.find("longer than the stored name \"Marina\" (6 bytes)"),
              std::string::npos)
        << longer.err;
    EXPECT_TRUE(read_file(path) == bytes);
}
#endif

// What is no regular file is said to be so, by every command that meets it, in the same
// words, and nothing is written beside it: a FIFO or a device given as a save or as a
// backup, and a folder named like a backup given to restore.
TEST(CliNotAFileTest, EveryCommandSaysItIsNoRegularFileAndWritesNothing) {
    namespace fs = std::filesystem;
    const std::string kNotAFile =
        "not a regular file (a folder, a pipe or a device), so no saved game is read from it or "
        "written to it: name a save's own file";
    struct Case {
        const char* what;
        // Makes the thing in the folder, or names one outside it; its path.
        std::function<std::string(const std::string& folder)> make;
        bool as_save;  // given where a save is named (else only as restore's backup)
    };
    std::vector<Case> cases = {
        {"a folder named like a backup",
         [](const std::string& folder) {
             const std::string path = in_folder(folder, "a.ess.bak");
             fs::create_directory(fs::u8path(path));
             return path;
         },
         false},
    };
#if !defined(_WIN32)
    cases.push_back({"a FIFO",
                     [](const std::string& folder) {
                         const std::string path = in_folder(folder, "f.ess");
                         EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
                         return path;
                     },
                     true});
    cases.push_back(
        {"/dev/zero", [](const std::string&) { return std::string("/dev/zero"); }, true});
    // Without a terminal of its own, opening it fails before it can be looked at.
    cases.push_back({"/dev/tty", [](const std::string&) { return std::string("/dev/tty"); }, true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir.file("saves");
        fs::create_directory(fs::u8path(folder));
        const std::string save = in_folder(folder, "a.ess");
        const Bytes bytes = make_save(named(kMarina));
        write_file(save, bytes);
        const std::string thing = c.make(folder);
        const std::vector<std::string> before = names_in(folder);

        std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
            {{"restore", "--yes", save, thing}, "duduziv-cli: " + thing + ": " + kNotAFile},
        };
        // Named like the save's backup, it is the one that restore takes by itself.
        if (!c.as_save)
            runs.push_back(
                {{"restore", "--yes", save}, "duduziv-cli: " + thing + ": " + kNotAFile});
        if (c.as_save) {
            const std::string line = thing + ": " + kNotAFile;
            runs.push_back({{"show", thing}, line});
            runs.push_back({{"list", thing}, line});
            runs.push_back({{"rename", "--yes", thing, "Bob"}, line});
            runs.push_back({{"rename", "--yes", "--grow", thing, "Marina the Great"}, line});
            runs.push_back({{"restore", "--yes", thing, save}, "duduziv-cli: " + line});
        }
        for (const auto& [args, line] : runs) {
            SCOPED_TRACE(args.front());
            const ProgramRun run = cli(dir, args);
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_EQ(run.err, line + "\n");
            EXPECT_EQ(run.out, "");
        }
        // Its JSON keeps the window's code and text: no call of the system failed.
        if (c.as_save) {
            const JsonObject o = only_object(cli(dir, {"show", "--json", thing}));
            EXPECT_EQ(o["outcome"], "io_error");
            EXPECT_EQ(o["code"].get<std::int64_t>(), 5);
            EXPECT_TRUE(o["system_code"].is_null());
            EXPECT_EQ(o["message"], "File access denied.");
        }
        EXPECT_EQ(names_in(folder), before);
        EXPECT_TRUE(read_file(save) == bytes);
    }
}

}  // namespace
}  // namespace duduziv::test
