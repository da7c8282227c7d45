// Growing a name: the rewritten file, its backup, the refusals, and a fault at every file call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"
#include "support/faulty_file_system.h"
#include "support/refusal_print.h"
#include "support/save_builder.h"
#include "support/symlink.h"

#if defined(_WIN32)
#include <windows.h>

#include "runtime/utf16.h"
#endif

namespace duduziv {
namespace {

using test::Bytes;
using test::Call;
using test::ChainedLayout;
using test::make_chained_save;
using test::names_in;
using test::TempDir;

const AskSave kYes = [](const SaveQuestion&) { return true; };
const std::string kLongest(31, '\xDF');  // 31 times "Я"

WriteResult grow(RenamingState& state, std::string_view name) {
    state.New_Name.assign(name);
    return Write_New_Name(state, kYes, WriteOptions{.grow = true});
}

// The calls of a grow of `save` to the longest name with no faults, as the faulty file system
// logs them ("open", "read 31", "flush", ...): where the fault tests find their moments.
std::vector<std::string> fault_free_grow_log(const Bytes& save) {
    TempDir dir;
    const std::string path = dir.write("a.ess", save);
    RenamingState state;
    EXPECT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    test::FaultyFileSystem fs;
    ScopedFileSystem use(fs);
    EXPECT_EQ(grow(state, kLongest).outcome, WriteOutcome::Saved);
    return fs.log();
}

#if defined(_WIN32)
constexpr const char* kSep = "\\";
#else
constexpr const char* kSep = "/";
#endif

ChainedLayout named(std::string name, std::optional<std::string> fnam = std::nullopt) {
    ChainedLayout layout;
    layout.name = std::move(name);
    layout.fnam_name = std::move(fnam);
    return layout;
}

TEST(RewriteSaveTest, ALongerNameRewritesTheFileAndKeepsTheOriginalAsABackup) {
    struct Case {
        const char* what;
        ChainedLayout before;
        std::string name;
    };
    const Case cases[] = {
        {"to 31 bytes", named("Marina"), kLongest},
        {"by one byte", named("Marina"), "Marinka"},
        {"from an empty name", named(""), "Ivan"},
        // A name shortened in place kept the longer name's FNAM size: the file shrinks.
        {"after a shortening in place", named("Ann", std::string("Ann\0\0\0", 6)), "Anna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const Bytes original = make_chained_save(c.before).bytes;
        const std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        const WriteResult result = grow(state, c.name);
        ASSERT_EQ(result.outcome, WriteOutcome::Saved) << testing::PrintToString(result.refusal);
        EXPECT_TRUE(result.rewritten);
        EXPECT_FALSE(result.refusal);
        EXPECT_EQ(result.backup, dir.file("a.ess.bak"));
        const Bytes grown = make_chained_save(named(c.name)).bytes;
        EXPECT_EQ(test::read_file(path), grown);
        EXPECT_EQ(test::read_file(result.backup), original);
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"a.ess", "a.ess.bak"}));

        // Grown once more from the same state: the earlier backup stays as it is.
        const WriteResult again = grow(state, c.name + "ov");
        ASSERT_EQ(again.outcome, WriteOutcome::Saved) << testing::PrintToString(again.refusal);
        if (c.name.size() + 2 > 31) {
            EXPECT_FALSE(again.rewritten);  // cut to 31, and that fits
            continue;
        }
        EXPECT_EQ(again.backup, dir.file("a.ess.1.bak"));
        EXPECT_EQ(test::read_file(path), make_chained_save(named(c.name + "ov")).bytes);
        EXPECT_EQ(test::read_file(again.backup), grown);
        EXPECT_EQ(test::read_file(result.backup), original);
    }
}

// Files that stand where the new file or the backup would go are the user's: never touched.
TEST(RewriteSaveTest, TakenNamesBesideTheSaveAreLeftAlone) {
    TempDir dir;
    const Bytes original = make_chained_save({}).bytes;
    const std::string path = dir.write("a.ess", original);
    dir.write("a.ess.tmp", "mine");
    dir.write("a.ess.bak", "an older backup");
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    const WriteResult result = grow(state, kLongest);
    ASSERT_EQ(result.outcome, WriteOutcome::Saved) << testing::PrintToString(result.refusal);
    EXPECT_EQ(result.backup, dir.file("a.ess.1.bak"));
    EXPECT_EQ(test::read_file(result.backup), original);
    EXPECT_EQ(test::read_file(dir.file("a.ess.tmp")), "mine");
    EXPECT_EQ(test::read_file(dir.file("a.ess.bak")), "an older backup");
    EXPECT_EQ(names_in(dir),
              (std::vector<std::string>{"a.ess", "a.ess.1.bak", "a.ess.bak", "a.ess.tmp"}));
}

// A save that only its owner may read stays so once rewritten; on Windows a hidden save stays
// hidden, and its archive bit stays as it was.
TEST(RewriteSaveTest, TheNewFileKeepsTheOriginalsPermissions) {
    TempDir dir;
    const std::string path = dir.write("a.ess", make_chained_save({}).bytes);
#if defined(_WIN32)
    const std::wstring wide = utf8_to_wide(path);
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), kKept));
    ASSERT_EQ(GetFileAttributesW(wide.c_str()) & kKept, kKept);
#else
    namespace fs = std::filesystem;
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, mode);
#endif
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    const WriteResult result = grow(state, kLongest);
    ASSERT_EQ(result.outcome, WriteOutcome::Saved) << testing::PrintToString(result.refusal);
    ASSERT_EQ(test::read_file(path), make_chained_save(named(kLongest)).bytes);
#if defined(_WIN32)
    EXPECT_EQ(GetFileAttributesW(wide.c_str()) & kKept, kKept);
#else
    EXPECT_EQ(fs::status(path).permissions(), mode);
#endif
}

// Through a symbolic link, the file the link leads to is rewritten, with its backup beside
// it; the link stays a link to it, and nothing is left beside the link.
TEST(RewriteSaveTest, AGrowThroughASymbolicLinkRewritesTheFileItLeadsTo) {
    struct Case {
        const char* what;
        const char* link_folder;                                 // "" for the folder of the save
        std::vector<std::pair<std::string, std::string>> links;  // link name, its text
    };
    const Case cases[] = {
        {"beside the save", "", {{"link.ess", "real.ess"}}},
        {"in another folder", "l", {{"link.ess", "../real.ess"}}},
        {"a link to a link", "l", {{"first.ess", "../real.ess"}, {"link.ess", "first.ess"}}},
    };
    const Bytes original = make_chained_save({}).bytes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        namespace fs = std::filesystem;
        TempDir dir;
        const std::string real = dir.write("real.ess", original);
        std::string prefix;
        if (*c.link_folder) {
            fs::create_directory(dir.path() / c.link_folder);
            prefix = std::string(c.link_folder) + kSep;
        }
        std::deque<test::Symlink> made;
        for (const auto& [name, text] : c.links)
            if (!made.emplace_back(text, dir.file(prefix + name)).made())
                GTEST_SKIP() << "no symbolic links here";
        const std::string link = dir.file(prefix + "link.ess");
        RenamingState state;
        ASSERT_EQ(Locate_Name(link, state).outcome, LoadOutcome::Name_Found);
        const WriteResult result = grow(state, kLongest);
        ASSERT_EQ(result.outcome, WriteOutcome::Saved) << testing::PrintToString(result.refusal);
        const Bytes grown = make_chained_save(named(kLongest)).bytes;
#if !defined(_WIN32)
        EXPECT_TRUE(fs::is_symlink(link));  // Wine shows its host's links as plain files
#endif
        EXPECT_EQ(test::read_file(link), grown);
        EXPECT_EQ(test::read_file(real), grown);
        EXPECT_EQ(test::read_file(real + ".bak"), original);
        EXPECT_TRUE(fs::equivalent(fs::u8path(result.backup), fs::u8path(real + ".bak")));
        std::vector<std::string> links;
        for (const auto& entry : c.links) links.push_back(entry.first);
        std::sort(links.begin(), links.end());
        if (*c.link_folder) {
            EXPECT_EQ(names_in(dir),
                      (std::vector<std::string>{c.link_folder, "real.ess", "real.ess.bak"}));
            EXPECT_EQ(names_in(dir.path() / c.link_folder), links);
        } else {
            EXPECT_EQ(names_in(dir),
                      (std::vector<std::string>{"link.ess", "real.ess", "real.ess.bak"}));
        }
    }
}

// Where the file system gives no file a second name (FAT32, exFAT, some shares), the backup
// is a copy of the original, made as a new file: an earlier backup is still never overwritten.
TEST(RewriteSaveTest, WithoutHardLinksTheBackupIsACopy) {
    TempDir dir;
    const Bytes original = make_chained_save({}).bytes;
    const std::string path = dir.write("a.ess", original);
    dir.write("a.ess.bak", "an older backup");
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    test::FaultyFileSystem fs;
    fs.fail(Call::Link, 1, SysError::of(kNotSupported));
    ScopedFileSystem use(fs);
    const WriteResult result = grow(state, kLongest);
    ASSERT_EQ(result.outcome, WriteOutcome::Saved) << testing::PrintToString(result.refusal);
#if defined(_WIN32)
    EXPECT_EQ(fs.count(Call::Link), 0);  // the replace itself makes the backup
#else
    EXPECT_EQ(fs.count(Call::Link), 1);  // once refused, not asked again for the next name
#endif
    EXPECT_EQ(result.backup, dir.file("a.ess.1.bak"));
    EXPECT_EQ(test::read_file(result.backup), original);
    EXPECT_EQ(test::read_file(dir.file("a.ess.bak")), "an older backup");
    EXPECT_EQ(test::read_file(path), make_chained_save(named(kLongest)).bytes);
    EXPECT_EQ(std::filesystem::hard_link_count(std::filesystem::u8path(path)), 1u);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"a.ess", "a.ess.1.bak", "a.ess.bak"}));
    EXPECT_EQ(fs.open_handles(), 0);
}

// The new file is read back before it takes the original's place: a write that reached the
// disk wrong at either place of the name, or in the player's record size, is caught there.
TEST(RewriteSaveTest, ANewFileThatReadsBackWrongIsRemovedAndTheOriginalStays) {
    const Bytes original = make_chained_save({}).bytes;
    // The writes of a grow, in order, from a run without faults: the name field and the
    // player's FNAM data are the two writes of 32 bytes, its record size the first of 4. The
    // new file's reading back is the first read after its flush.
    std::vector<std::string> writes;
    int read_back = 0, reads = 0;
    bool flushed = false;
    for (const std::string& entry : fault_free_grow_log(original)) {
        if (entry.rfind("write ", 0) == 0) writes.push_back(entry);
        flushed = flushed || entry == "flush";
        if (entry.rfind("read ", 0) == 0 && ++reads && flushed && !read_back) read_back = reads;
    }
    auto nth_write = [&](const std::string& entry, int occurrence) {
        for (std::size_t i = 0; i < writes.size(); ++i)
            if (writes[i] == entry && --occurrence == 0) return static_cast<int>(i) + 1;
        return 0;
    };
    const struct {
        const char* what;
        int write;  // the write whose first byte lands flipped
        int read;   // or the read that ends early
    } cases[] = {
        {"the name field", nth_write("write 32", 1), 0},
        {"the player's record size", nth_write("write 4", 1), 0},
        {"the player's FNAM data", nth_write("write 32", 2), 0},
        // (a file system that lost the file's end: no damage of the save, nor its change)
        {"the new file shorter than written", 0, read_back},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.write + c.read, 0);
        TempDir dir;
        const std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        test::FaultyFileSystem fs;
        if (c.write) fs.corrupt_write(c.write);
        if (c.read) fs.shorten(Call::Read, c.read, 0);
        ScopedFileSystem use(fs);
        const WriteResult result = grow(state, kLongest);
        EXPECT_EQ(result.outcome, WriteOutcome::Refused);
        EXPECT_EQ(kind_of(result.refusal), RefusalKind::Rewrite_Not_Checked);
        EXPECT_EQ(fs.count(Call::Replace), 0);
        EXPECT_EQ(fs.open_handles(), 0);
        EXPECT_EQ(test::read_file(path), original);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
    }
}

TEST(RewriteSaveTest, ANameThatFitsIsWrittenInPlace) {
    TempDir dir;
    const test::ChainedSave save = make_chained_save({});
    const std::string path = dir.write("a.ess", save.bytes);
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    const WriteResult result = grow(state, "Olga");
    EXPECT_EQ(result.outcome, WriteOutcome::Saved);
    EXPECT_FALSE(result.rewritten);
    EXPECT_TRUE(result.backup.empty());
    const std::string olga("Olga\0\0", 6);
    EXPECT_EQ(test::read_file(path),
              test::with(test::with(save.bytes, save.name_field, olga), save.fnam_data, olga));
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
}

Refusal broken_chain(BreakKind kind, std::int64_t offset) {
    Refusal refusal{RefusalKind::Broken_Chain};
    refusal.chain_break.kind = kind;
    refusal.chain_break.offset = offset;
    return refusal;
}

TEST(RewriteSaveTest, RefusesFilesWhoseRecordsDoNotChainOrWhosePlacesDisagree) {
    const Bytes chained = make_chained_save({}).bytes;
    struct Case {
        const char* what;
        Bytes bytes;
        Refusal refusal;
    };
    const Case cases[] = {
        {"a trailing byte", chained + "x",
         broken_chain(BreakKind::Short_Record_Header, static_cast<std::int64_t>(chained.size()))},
        {"no chain at all", test::make_save({}), broken_chain(BreakKind::Record_Past_End, 0)},
        {"the player's FNAM holds other bytes after its name's zero",
         make_chained_save(named("Marina", std::string("Irina\0x", 7))).bytes,
         Refusal{RefusalKind::Player_Record_Other_Name}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("a.ess", c.bytes);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign(kLongest);
        int asked = 0;
        const WriteResult result = Write_New_Name(
            state,
            [&](const SaveQuestion&) {
                ++asked;
                return true;
            },
            WriteOptions{.grow = true});
        EXPECT_EQ(result.outcome, WriteOutcome::Refused);
        ASSERT_TRUE(result.refusal);
        EXPECT_EQ(result.refusal->kind, c.refusal.kind);
        EXPECT_EQ(result.refusal->chain_break.kind, c.refusal.chain_break.kind);
        EXPECT_EQ(result.refusal->chain_break.offset, c.refusal.chain_break.offset);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(test::read_file(path), c.bytes);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
    }
}

// The game may save again while the question is up: the grow then writes nothing, and a new
// file that would not chain never takes the original's place.
TEST(RewriteSaveTest, AFileChangedDuringTheQuestionIsNotReplaced) {
    const test::ChainedSave save = make_chained_save({});
    auto size_of = [&](std::size_t record, std::uint32_t size) {
        std::string le;
        for (int i = 0; i < 4; ++i) le += static_cast<char>((size >> (8 * i)) & 0xFF);
        return test::with(save.bytes, record + 4, le);
    };
    struct Case {
        const char* what;
        Bytes changed;
        RefusalKind refusal;
    };
    const Case cases[] = {
        {"another name in the FNAM", test::with(save.bytes, save.fnam_data, "Irina"),
         RefusalKind::Changed_Since_Load},
        {"another name in the field", test::with(save.bytes, save.name_field, "Irina"),
         RefusalKind::Changed_Since_Load},
        {"a record more", save.bytes + test::record("GLOB", ""), RefusalKind::Changed_Since_Load},
        {"the player's record elsewhere", test::with(save.bytes, save.player_record, "CELL"),
         RefusalKind::Changed_Since_Load},
        {"the record before the player's a byte longer", size_of(save.player_record - 28, 13),
         RefusalKind::Rewrite_Not_Checked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("a.ess", save.bytes);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        state.New_Name.assign(kLongest);
        const WriteResult result = Write_New_Name(
            state,
            [&](const SaveQuestion&) {
                test::write_file(path, c.changed);
                return true;
            },
            WriteOptions{.grow = true});
        EXPECT_EQ(result.outcome, WriteOutcome::Refused);
        EXPECT_EQ(kind_of(result.refusal), c.refusal);
        EXPECT_EQ(test::read_file(path), c.changed);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
    }
}

#if !defined(_WIN32)
// The game may save again, a sync client put back its copy or the player copy a file in while
// the grow runs: the path then names another file than the one read, or the save itself holds
// other bytes (the game truncates it and writes its new save into it). That newer save stays
// as it came at the path, neither overwritten by the older copy nor taken as the backup, and
// nothing is left beside it: found before the replace, or after the exchange, which is then
// undone. The newer save has the size of the one read, so that its size gives nothing away.
// Where a read of the grow meets the moment between the game's truncation and its write (the
// copy's, or the save's read again before the replace, its bytes read again where no lease
// tells, as in the faulty file system), the read ends early, and whatever looks next finds the
// size the load found: the game's save arriving, not damage.
TEST(RewriteSaveTest, ASaveReplacedOrRewrittenDuringTheGrowIsLeftAsItCame) {
    const Bytes original = make_chained_save({}).bytes;
    const Bytes newcomer = make_chained_save(named("Dagnya")).bytes;
    ASSERT_EQ(newcomer.size(), original.size());
    // The grow's reads: the copy's last (before its first write), and the save's last before
    // the exchange (after the new file's flush and its reading back).
    int reads = 0, copy_read = 0, read_again = 0;
    bool written = false, flushed = false, exchanged = false;
    for (const std::string& entry : fault_free_grow_log(original)) {
        written = written || entry.rfind("write ", 0) == 0;
        flushed = flushed || entry == "flush";
        exchanged = exchanged || entry.rfind("exchange", 0) == 0;
        if (entry.rfind("read ", 0) != 0) continue;
        ++reads;
        if (!written) copy_read = reads;
        if (flushed && !exchanged) read_again = reads;
    }
    ASSERT_GT(copy_read, 0);
    ASSERT_GT(read_again, 0);
    struct Case {
        const char* what;
        bool links;     // whether the backup is a hard link, else a copy
        bool in_place;  // the save is written over in place, else another file renamed there
        Call call;      // the newer save arrives just before this call
        int nth;
        int exchanges;    // the exchange, and its undoing
        bool ends_early;  // that call, a read, meets the moment of the truncation
    };
    const Case cases[] = {
        {"while the new file is flushed", true, false, Call::Flush, 1, 0, false},
        {"while the new file is flushed, written in place", true, true, Call::Flush, 1, 0, false},
        {"before the backup is linked", true, false, Call::Link, 1, 0, false},
        {"before the backup is copied", false, false, Call::Create, 1, 0, false},
        {"at the last moment before the exchange", true, false, Call::Exchange, 1, 2, false},
        {"at the last moment before the exchange, a copied backup", false, false, Call::Exchange, 1,
         2, false},
        {"written in place at the last moment", true, true, Call::Exchange, 1, 2, false},
        {"written in place at the last moment, a copied backup", false, true, Call::Exchange, 1, 2,
         false},
        {"written in place while it is copied", true, true, Call::Read, copy_read, 0, true},
        {"written in place as it is read again", true, true, Call::Read, read_again, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        test::FaultyFileSystem fs;
        if (!c.links) fs.fail(Call::Link, 1, SysError::of(kNotSupported));
        const std::string arriving = dir.write("incoming", newcomer);
        fs.before(c.call, c.nth, [&] {
            if (c.in_place) {
                test::write_file(path, newcomer);
                std::filesystem::remove(arriving);
            } else {
                std::filesystem::rename(arriving, path);
            }
        });
        if (c.ends_early) fs.shorten(c.call, c.nth, 0);
        ScopedFileSystem use(fs);
        const WriteResult result = grow(state, kLongest);
        EXPECT_EQ(result.outcome, WriteOutcome::Refused);
        EXPECT_EQ(kind_of(result.refusal), RefusalKind::Changed_Since_Load);
        EXPECT_EQ(fs.open_handles(), 0);
        EXPECT_EQ(test::read_file(path), newcomer);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
        EXPECT_EQ(fs.count(Call::Exchange), c.exchanges);
        EXPECT_EQ(fs.count(Call::Replace), 0);
    }
}

// The game opened the save before the exchange and writes it through that handle after it:
// what was moved out is the save, so only its bytes tell; the exchange is undone, and the
// game's save (the same file) stands at the path again.
TEST(RewriteSaveTest, ASaveOpenedBeforeTheExchangeAndWrittenAfterItGoesBack) {
    const Bytes original = make_chained_save({}).bytes;
    const Bytes newcomer = make_chained_save(named("Dagny")).bytes;
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "the backup a hard link" : "the backup a copy");
        TempDir dir;
        const std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        test::FaultyFileSystem fs;
        if (!links) fs.fail(Call::Link, 1, SysError::of(kNotSupported));
        std::FILE* game = nullptr;
        auto write_through_game = [&] {
            ASSERT_NE(game, nullptr);
            ASSERT_EQ(::ftruncate(fileno(game), 0), 0);
            std::fwrite(newcomer.data(), 1, newcomer.size(), game);
            std::fflush(game);
        };
        // The game opens the save, then writes it right after the exchange (as what was moved
        // out is looked at).
        fs.before(Call::Exchange, 1, [&] {
            game = std::fopen(path.c_str(), "r+b");
            fs.before(Call::PathFacts, fs.count(Call::PathFacts) + 1, write_through_game);
        });
        ScopedFileSystem use(fs);
        const WriteResult result = grow(state, kLongest);
        if (game) std::fclose(game);
        EXPECT_EQ(kind_of(result.refusal), RefusalKind::Changed_Since_Load);
        EXPECT_EQ(test::read_file(path), newcomer);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
        EXPECT_EQ(fs.count(Call::Exchange), 2);
    }
}

// The game opens the save to write it while the grow holds its lease, and has not written a
// byte yet: only the lease tells. Opened before the last check, the save's name is never
// given to the new file; opened just before the exchange, the exchange is undone. Either way
// the game's open goes on once the grow is done, and its save stands at the path alone.
TEST(RewriteSaveTest, ASaveOpenedToWriteWhileLeasedIsNotReplaced) {
    const Bytes original = make_chained_save({}).bytes;
    const Bytes newcomer = make_chained_save(named("Dagnya")).bytes;
    struct Case {
        const char* what;
        Call call;  // the game opens the save just before it
        int exchanges;
    };
    const Case cases[] = {
        {"while the new file is flushed", Call::Flush, 0},
        {"just before the exchange", Call::Exchange, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("a.ess", original);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        test::FaultyFileSystem fs;
        fs.use_leases();
        int open_error = 0;
        // (The open would wait for the lease, which this very process holds: it is told at
        // once instead, and the lease breaks all the same.)
        fs.before(c.call, 1, [&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            open_error = fd < 0 ? errno : 0;
            if (fd >= 0) ::close(fd);
        });
        WriteResult result;
        {
            ScopedFileSystem use(fs);
            result = grow(state, kLongest);
        }
        if (open_error != EWOULDBLOCK) GTEST_SKIP() << "no lease on this file system";
        EXPECT_EQ(kind_of(result.refusal), RefusalKind::Changed_Since_Load);
        EXPECT_EQ(fs.count(Call::Exchange), c.exchanges);
        EXPECT_EQ(test::read_file(path), original);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
        test::write_file(path, newcomer);  // the game's open, let go, and its write
        EXPECT_EQ(test::read_file(path), newcomer);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
    }
}
#endif

// A grow whose file would pass 2 GiB - 1 byte, which no load reads, is refused before the
// question and before anything is written; one that ends at that size goes ahead (and here
// fails at once, so that nothing is written). The saves are sparse: their last record's data
// is a hole.
TEST(RewriteSaveTest, AGrowPastTheLargestLoadableSizeIsRefusedBeforeAnythingIsWritten) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    const auto growth = static_cast<std::int64_t>(make_chained_save(named(kLongest)).bytes.size() -
                                                  make_chained_save({}).bytes.size());
    for (const std::int64_t grown_size : {kLargest + 1, kLargest}) {
        const bool over = grown_size > kLargest;
        SCOPED_TRACE(over ? "one byte over" : "exactly the largest");
        TempDir dir;
        const std::int64_t size = grown_size - growth;
        const std::string path = dir.file("a.ess");
        if (!test::write_large_chained_save(path, {}, static_cast<std::uint64_t>(size)))
            GTEST_SKIP() << test::no_room_for(static_cast<std::uint64_t>(size));
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        test::FaultyFileSystem fs;
        fs.fail(Call::CreateUnnamed, 1, SysError::of(1117));
        ScopedFileSystem use(fs);
        state.New_Name.assign(kLongest);
        int asked = 0;
        int error = 0;
        WriteResult result;
        try {
            result = Write_New_Name(
                state,
                [&](const SaveQuestion&) {
                    ++asked;
                    return true;
                },
                WriteOptions{.grow = true});
        } catch (const IoError& e) {
            error = e.code();
        }
        if (over) {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(result.outcome, WriteOutcome::Refused);
            EXPECT_EQ(kind_of(result.refusal), RefusalKind::Result_Too_Large);
            EXPECT_EQ(asked, 0);
            EXPECT_EQ(fs.count(Call::CreateUnnamed), 0);
        } else {
            EXPECT_EQ(error, 1117);
            EXPECT_EQ(asked, 1);
        }
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::u8path(path)),
                  static_cast<std::uintmax_t>(size));
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
    }
}

// The new file's close is its file system's last word on the writes (a network share's, say):
// a close that fails is reported, and the save stays as it was with nothing beside it.
TEST(RewriteSaveTest, AFailingCloseOfTheNewFileIsReported) {
    const Bytes original = make_chained_save({}).bytes;
    // The new file's close: the first after its last write.
    const std::vector<std::string> grow_calls = fault_free_grow_log(original);
    int close_at = 0, last_write = 0;
    for (int n = 1; n <= static_cast<int>(grow_calls.size()); ++n)
        if (grow_calls[n - 1].rfind("write ", 0) == 0) last_write = n;
    for (int n = last_write + 1; !close_at && n <= static_cast<int>(grow_calls.size()); ++n)
        if (grow_calls[n - 1] == "close") close_at = n;
    ASSERT_GT(close_at, 0);
    TempDir dir;
    const std::string path = dir.write("a.ess", original);
    RenamingState state;
    ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
    test::FaultyFileSystem fs;
    fs.fail_call(close_at, SysError::of(1117));
    ScopedFileSystem use(fs);
    int error = 0;
    try {
        grow(state, kLongest);
    } catch (const IoError& e) {
        error = e.code();
    }
    EXPECT_EQ(error, 1117);
    EXPECT_EQ(test::read_file(path), original);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
}

#if defined(_WIN32)
// The player makes the save read-only (its attribute) while it is grown, just before the new
// file takes the save's attributes: the replace is denied, and the new file, read-only by
// then, is removed all the same; so is the next run's.
TEST(RewriteSaveTest, ASaveMadeReadOnlyDuringTheGrowLeavesNoNewFile) {
    const Bytes original = make_chained_save({}).bytes;
    TempDir dir;
    const std::string path = dir.write("a.ess", original);
    const std::wstring wide = utf8_to_wide(path);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        test::FaultyFileSystem fs;
        fs.before(Call::Permissions, 1,
                  [&] { ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY)); });
        int error = 0;
        {
            ScopedFileSystem use(fs);
            try {
                grow(state, kLongest);
            } catch (const IoError& e) {
                error = e.code();
            }
        }
        EXPECT_EQ(fs.count(Call::ReplaceKeeping), 1);
        EXPECT_EQ(error, kAccessDenied);
        EXPECT_EQ(test::read_file(path), original);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
        ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));
    }
}
#endif

// Whichever call of a grow fails, the original is in place byte for byte with nothing beside
// it, or the new file is complete with the original as its backup; never neither, and never
// a temporary file left. So too where the backup is a copy, for want of hard links.
TEST(RewriteSaveTest, AFaultAtAnyFileCallLeavesTheOriginalOrTheCompleteNewFile) {
    const Bytes original = make_chained_save({}).bytes;
    const Bytes grown = make_chained_save(named(kLongest)).bytes;
    auto run = [&](TempDir& dir, test::FaultyFileSystem& fs) {
        const std::string path = dir.write("a.ess", original);
        RenamingState state;
        EXPECT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        ScopedFileSystem use(fs);
        try {
            return grow(state, kLongest).outcome;
        } catch (const IoError&) {
            return WriteOutcome::Nothing_Pending;
        }
    };
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "the backup a hard link" : "the backup a copy");
        auto file_system = [links] {
            auto fs = std::make_unique<test::FaultyFileSystem>();
            if (!links) fs->fail(Call::Link, 1, SysError::of(kNotSupported));
            return fs;
        };
        int calls = 0;
        {
            TempDir dir;
            auto fs = file_system();
            ASSERT_EQ(run(dir, *fs), WriteOutcome::Saved);
            calls = static_cast<int>(fs->log().size());
#if defined(_WIN32)
            // One new file, replacing the save and making the backup in one call.
            for (Call kind : {Call::Create, Call::Flush, Call::Permissions, Call::ReplaceKeeping,
                              Call::Lock, Call::Replaceable})
                EXPECT_EQ(fs->count(kind), 1);
            EXPECT_EQ(fs->count(Call::Link), 0);
#else
            // The new file, unnamed, and the copy; the copy's permissions (the new file has
            // them with its extras).
            EXPECT_EQ(fs->count(Call::Flush), links ? 1 : 2);
            EXPECT_EQ(fs->count(Call::Create), links ? 0 : 1);
            EXPECT_EQ(fs->count(Call::Permissions), links ? 0 : 1);
            for (Call kind : {Call::CreateUnnamed, Call::NameUnnamed, Call::Exchange, Call::Link,
                              Call::Extras, Call::Lock})
                EXPECT_EQ(fs->count(kind), 1);
#endif
            EXPECT_EQ(fs->count(Call::Replace), 0);
        }
        for (int n = 1; n <= calls; ++n) {
            TempDir dir;
            auto fs = file_system();
            fs->fail_call(n, SysError::of(1117));
            const WriteOutcome outcome = run(dir, *fs);
            SCOPED_TRACE("call " + std::to_string(n) + ": " + fs->log()[n - 1]);
            EXPECT_EQ(fs->open_handles(), 0);
            const Bytes now = test::read_file(dir.file("a.ess"));
            if (now == original) {
                EXPECT_NE(outcome, WriteOutcome::Saved);
                EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.ess"});
            } else {
                EXPECT_EQ(outcome, WriteOutcome::Saved);
                EXPECT_EQ(now, grown);
                EXPECT_EQ(test::read_file(dir.file("a.ess.bak")), original);
                EXPECT_EQ(names_in(dir), (std::vector<std::string>{"a.ess", "a.ess.bak"}));
            }
        }
    }
}

}  // namespace
}  // namespace duduziv
