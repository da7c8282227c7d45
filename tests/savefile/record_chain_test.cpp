// The record-chain reader on fixture chains: where the places are, and where and why a chain
// breaks.
#include <gtest/gtest.h>

#include "savefile/block_search.h"
#include "savefile/locate_name.h"
#include "savefile/record_chain.h"
#include "support/faulty_file_system.h"
#include "support/save_builder.h"
#include "texts/chain_words.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::record;
using test::subrecord;

RecordChain chain_of(const test::TempDir& dir, const Bytes& bytes) {
    ByteFile file;
    file.bind(dir.write("a.ess", bytes));
    OpenedFile open(file);
    return read_record_chain(*open);
}

std::string le32(std::uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

const Bytes kPlayerName = subrecord("NAME", std::string("player\0", 7));

TEST(RecordChainTest, FindsTheNameFieldAndThePlayersFnam) {
    test::TempDir dir;
    test::ChainedLayout layout;
    // Other characters' records before the player's (one named "playerX", as long as
    // "player" with its zero byte), and a large record the walk skips.
    layout.before_player = record("NPC_", subrecord("NAME", std::string("guard\0", 6)) +
                                              subrecord("FNAM", std::string("Guard\0", 6))) +
                           record("NPC_", subrecord("NAME", "playerX") +
                                              subrecord("FNAM", std::string("Imposter\0", 9))) +
                           record("CELL", Bytes(600 * 1024, 'c'));
    for (std::size_t i = 0; i < 5000; ++i)
        layout.before_player += record("GLOB", Bytes(i % 40, 'g'));
    const test::ChainedSave save = test::make_chained_save(layout);
    test::FaultyFileSystem fs;
    RecordChain chain;
    {
        ScopedFileSystem use(fs);
        chain = chain_of(dir, save.bytes);
    }
    EXPECT_TRUE(chain.chains) << texts::describe_chain(chain);
    EXPECT_EQ(texts::describe_chain(chain), "chain");
    EXPECT_EQ(chain.name_offset, static_cast<std::int64_t>(save.name_field));
    EXPECT_EQ(chain.player_record_offset, static_cast<std::int64_t>(save.player_record));
    EXPECT_EQ(chain.fnam_offset, static_cast<std::int64_t>(save.fnam));
    EXPECT_EQ(chain.copy_offset, static_cast<std::int64_t>(save.fnam_data));
    EXPECT_EQ(chain.fnam_size, 7u);
    EXPECT_EQ(chain.file_size, static_cast<std::int64_t>(save.bytes.size()));
    // Never the whole file at once, and the large record's data is skipped, not read.
    std::int64_t read = 0;
    for (const std::string& call : fs.log())
        if (call.rfind("read ", 0) == 0) {
            const std::int64_t n = std::stoll(call.substr(5));
            EXPECT_LE(n, 256 * 1024) << call;
            read += n;
        }
    EXPECT_LT(read, static_cast<std::int64_t>(save.bytes.size()) - 500 * 1024);
}

TEST(RecordChainTest, SaysWhereAndWhyABrokenChainBreaks) {
    const test::ChainedSave good = test::make_chained_save({});
    const std::size_t end = good.bytes.size();
    const std::size_t last = good.bytes.size() - test::records_of(good.bytes).back().size();
    const Bytes header = good.bytes.substr(0, good.player_record);
    const Bytes player = good.bytes.substr(good.player_record, last - good.player_record);
    auto sized = [](Bytes bytes, std::size_t at, std::uint32_t size) {
        return bytes.replace(at + 4, 4, le32(size));
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t offset;
        std::string reason;
    };
    const Case cases[] = {
        {"an empty file", "", 0, "the file is empty"},
        {"a truncated record header", good.bytes + "CELL\x05", end,
         "a record header needs 16 bytes, 5 are left before the end of the file"},
        {"a size one past the end", sized(good.bytes, last, 17), last,
         "the record \"CELL\" of 17 bytes runs past the end of the file (16 bytes are left)"},
        {"a size close to 2^32", sized(good.bytes, last, 0xFFFFFFF0u), last,
         "the record \"CELL\" of 4294967280 bytes runs past the end of the file (16 bytes are "
         "left)"},
        {"another first record", Bytes("TES4") + good.bytes.substr(4), 0,
         "the first record is \"TES4\", not \"TES3\""},
        {"a binary type", Bytes("\x01\"\\\xFF", 4) + good.bytes.substr(4), 0,
         "the first record is \"\\x01\\x22\\x5C\\xFF\", not \"TES3\""},
        {"a subrecord overrunning the player's record",
         sized(good.bytes, good.fnam, 8 + 9 + 15 + 1), good.fnam,
         "the subrecord \"FNAM\" of 33 bytes runs past the end of the record \"NPC_\" at offset " +
             std::to_string(good.player_record) + " (22 bytes are left in it)"},
        {"a subrecord header cut by the record's end", header + record("NPC_", "NAM"),
         good.player_record + 16,
         "a subrecord header of the record \"NPC_\" at offset " +
             std::to_string(good.player_record) + " needs 8 bytes, 3 are left in it"},
        {"a subrecord overrunning the header", sized(good.bytes, good.screenshot - 8, 513),
         good.screenshot - 8,
         "the subrecord \"SCRS\" of 513 bytes runs past the end of the record \"TES3\" (512 bytes "
         "are left in it)"},
        {"no player record", header, header.size(), "no \"NPC_\" record is named \"player\""},
        {"a player named in capitals",
         header + record("NPC_", subrecord("NAME", std::string("PLAYER\0", 7)) +
                                     subrecord("FNAM", std::string("Marina\0", 7))),
         header.size() + 16 + 30, "no \"NPC_\" record is named \"player\""},
        {"two player records", good.bytes + player, end,
         "a second record is named \"player\" (the first is at offset " +
             std::to_string(good.player_record) + ")"},
        {"a player without FNAM", header + record("NPC_", kPlayerName), header.size(),
         "the player's record has no \"FNAM\" subrecord"},
        {"a player with two FNAMs",
         header + record("NPC_", subrecord("FNAM", std::string("A\0", 2)) + kPlayerName +
                                     subrecord("FNAM", std::string("B\0", 2))),
         header.size() + 16 + 10 + 15, "the player's record holds a second \"FNAM\""},
        {"a GMDT of 123 bytes",
         record("TES3", subrecord("HEDR", "h") + subrecord("GMDT", Bytes(123, 'g'))) + player, 25,
         "the subrecord \"GMDT\" holds 123 bytes, not 124"},
        {"no GMDT", record("TES3", subrecord("HEDR", "h")) + player, 0,
         "the record \"TES3\" has no \"GMDT\" subrecord"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordChain chain = chain_of(dir, c.bytes);
        EXPECT_FALSE(chain.chains);
        EXPECT_EQ(chain.broken.offset, static_cast<std::int64_t>(c.offset));
        EXPECT_EQ(texts::describe_chain(chain),
                  "breaks at offset " + std::to_string(c.offset) + ": " + c.reason);
    }
}

void expect_same_chain(const RecordChain& got, const RecordChain& want) {
    EXPECT_EQ(got.chains, want.chains);
    EXPECT_EQ(got.broken, want.broken);
    EXPECT_EQ(got.name_offset, want.name_offset);
    EXPECT_EQ(got.player_record_offset, want.player_record_offset);
    EXPECT_EQ(got.fnam_offset, want.fnam_offset);
    EXPECT_EQ(got.copy_offset, want.copy_offset);
    EXPECT_EQ(got.fnam_size, want.fnam_size);
    EXPECT_EQ(got.file_size, want.file_size);
}

// `count` bytes of records of 1 to 40 bytes of data, ending with one of 0 to 39 bytes whose
// end is exactly there (count is at least 60).
Bytes small_records(std::size_t count) {
    Bytes out;
    for (std::size_t i = 0; count - out.size() >= 16 + 40 + 16; ++i)
        out += record("GLOB", Bytes(1 + i % 40, 'g'));
    return out + record("GLOB", Bytes(count - out.size() - 16, 'g'));
}

// The load's two searches read the file in blocks, and the chain is walked over them; a save
// then reads only what they left. The walk so finished must be what the reader finds.
TEST(RecordChainTest, TheLoadsBlocksFeedTheWalkAndTheRestIsReadOnce) {
    test::ChainedLayout bare;
    bare.before_player.clear();
    const test::ChainedSave header_only = test::make_chained_save(bare);
    const std::size_t before = header_only.player_record;  // where the records after it begin
    const std::size_t tag = header_only.name_field + 32;
    // The copy search's blocks end at tag + 256 KiB, then every 256 KiB - 5 (the name's
    // length - 1 read again); a record header 7 bytes before the first edge, the player's
    // NAME data across the second.
    const std::size_t edge1 = tag + kSearchBlock, edge2 = edge1 - 5 + kSearchBlock;
    const Bytes guard = record("NPC_", subrecord("NAME", std::string("guard\0", 6)) +
                                           subrecord("FNAM", std::string("Guard\0", 6)));
    Bytes edges = small_records(edge1 - 7 - before) + guard;
    edges += small_records(edge2 - 27 - before - edges.size());
    test::ChainedLayout across;
    across.before_player = edges;
    test::ChainedLayout other_name = across;
    other_name.fnam_name = "Olga";
    test::ChainedLayout early;  // the name's copy in a book 40 bytes into the records
    early.before_player = record("BOOK", "..Marina..") + small_records(600 * 1024);
    const Bytes across_bytes = test::make_chained_save(across).bytes;
    const Bytes early_bytes = test::make_chained_save(early).bytes;
    const std::size_t last = early_bytes.size() - test::records_of(early_bytes).back().size();
    Bytes late_break = early_bytes;
    late_break[last + 4] = '\x7F';
    struct Case {
        const char* what;
        Bytes bytes;
        bool chains;
        std::size_t rest_at_most;  // bytes the finish may read
    };
    const Case cases[] = {
        {"headers and the player's NAME across the blocks' edges", across_bytes, true, 0},
        {"no copy found: the search reads to the end", test::make_chained_save(other_name).bytes,
         true, 0},
        {"a copy early in other data", early_bytes, true, early_bytes.size() - kSearchBlock},
        {"a chain broken after the searches' blocks", late_break, false,
         early_bytes.size() - kSearchBlock},
        {"a chain broken in the first block", test::with(across_bytes, before + 4, "\xFF\xFF\xFF"),
         false, 0},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("a.ess", c.bytes);
        RenamingState state;
        ASSERT_EQ(Locate_Name(path, state).outcome, LoadOutcome::Name_Found);
        ASSERT_TRUE(state.Record.Chain.has_value());
        ByteFile file;
        file.bind(path);
        OpenedFile open(file);
        const RecordChain whole = read_record_chain(*open);
        EXPECT_EQ(whole.chains, c.chains) << texts::describe_chain(whole);
        test::FaultyFileSystem fs;
        RecordChain finished;
        {
            ScopedFileSystem use(fs);
            ChainWalk rest = *state.Record.Chain;
            finished = rest.finish(*open);
        }
        expect_same_chain(finished, whole);
        std::size_t read = 0;
        for (const std::string& call : fs.log())
            if (call.rfind("read ", 0) == 0) read += std::stoul(call.substr(5));
        EXPECT_LE(read, c.rest_at_most);
    }
}

// Two blocks cut at every offset, each followed in memory by bytes that are not the file's:
// a piece that ends anywhere near the cut (a byte past it too) is gathered from both blocks,
// never read beyond the first.
TEST(RecordChainTest, AWalkFedTwoBlocksCutAnywhereReadsNothingPastEither) {
    test::ChainedLayout layout;
    layout.before_player = record("NPC_", subrecord("NAME", std::string("guard\0", 6)) +
                                              subrecord("FNAM", std::string("Guard\0", 6)));
    layout.screenshot = Bytes(40, '\x40');
    const Bytes bytes = test::make_chained_save(layout).bytes;
    test::TempDir dir;
    ByteFile file;
    file.bind(dir.write("a.ess", bytes));
    OpenedFile open(file);
    const RecordChain whole = read_record_chain(*open);
    ASSERT_TRUE(whole.chains);
    const Bytes junk(8, '\xFF');
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const Bytes first = bytes.substr(0, cut) + junk, second = bytes.substr(cut) + junk;
        ChainWalk walk(static_cast<std::int64_t>(bytes.size()));
        walk.feed(0, std::string_view(first).substr(0, cut));
        walk.feed(static_cast<std::int64_t>(cut),
                  std::string_view(second).substr(0, bytes.size() - cut));
        test::FaultyFileSystem fs;
        RecordChain fed;
        {
            ScopedFileSystem use(fs);
            fed = walk.finish(*open);
        }
        expect_same_chain(fed, whole);
        EXPECT_EQ(fs.count(test::Call::Read), 0);  // the two blocks held it all
    }
}

}  // namespace
}  // namespace duduziv
