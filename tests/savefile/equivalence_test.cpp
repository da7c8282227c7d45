// The block-wise load against the position-by-position one, over thousands of generated files
// whose tags and names sit at the edges where the two could part.
#include <gtest/gtest.h>

#include <random>

#include "reference_locate.h"
#include "savefile/locate_name.h"
#include "support/temp_dir.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::ReferenceResult;

class Generator {
  public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    Bytes next() {
        Bytes b(pick_size(), '\0');
        fill(b);
        if (b.size() >= 4 && chance(92)) b.replace(0, 4, "TES3");
        if (b.size() < 8) return b;
        std::size_t tag = pick_tag(b.size());
        if (chance(5)) return b;  // no tag planted (one may still stand by chance)
        std::string name = pick_name();
        if (tag >= 32) {
            std::string field = name;
            if (field.size() < 32) field += '\0';
            field.resize(32, static_cast<char>(uniform(0, 255)));  // junk after the zero
            put(b, tag - 32, field);
        }
        put(b, tag, "SCRD");
        std::size_t length = std::min<std::size_t>(name.size(), 31);
        for (int copies = uniform(0, 2); copies > 0; --copies)
            put(b, pick_copy(b.size(), tag, length), name.substr(0, length));
        if (b.size() >= 4 && chance(92)) b.replace(0, 4, "TES3");
        return b;
    }

  private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }

    std::size_t pick_size() {
        switch (uniform(0, 3)) {
            case 0:
                return uniform(0, 80);
            case 1:
                return uniform(0, 4096);
            case 2:
                return uniform(0, 70000);
            default:
                return uniform(0, 200 * 1024);
        }
    }

    void fill(Bytes& b) {
        // Either any bytes, or few letters so that tags and names also turn up by chance.
        static constexpr char kFew[] = {'S', 'C', 'R', 'D', 'a', 'b', '\0', 'T'};
        bool few = chance(40);
        for (char& c : b) c = few ? kFew[uniform(0, 7)] : static_cast<char>(uniform(0, 255));
    }

    std::size_t pick_tag(std::size_t size) {
        std::size_t last = size - 4;
        switch (uniform(0, 6)) {
            case 0:
                return std::min<std::size_t>(uniform(4, 36), last);
            case 1:
                return last;  // the last four bytes
            case 2:
                return size >= 40 ? size - uniform(29, 35) - 4 : last;  // near size - 32
            case 3:
                return std::min<std::size_t>(0x239, last);
            default:
                return uniform(0, static_cast<int>(last));
        }
    }

    std::string pick_name() {
        switch (uniform(0, 5)) {
            case 0:
                return "";
            case 1:
                return std::string(31 + uniform(0, 1), 'N');  // no zero in the 31 bytes
            case 2:
                return std::string(1, "SCRD"[uniform(0, 3)]);  // may match inside the tag
            case 3:
                return uniform(0, 1) ? "CR" : "SCRD";
            default: {
                std::string n(uniform(1, 31), 'x');
                for (char& c : n) c = static_cast<char>(uniform(1, 255));
                return n;
            }
        }
    }

    std::size_t pick_copy(std::size_t size, std::size_t tag, std::size_t length) {
        std::size_t end = size > length ? size - length : 0;
        switch (uniform(0, 4)) {
            case 0:
                return size >= 32 ? size - 32 : 0;  // the last start
            case 1:
                return size >= 31 ? size - uniform(1, 31) : 0;  // just too late
            case 2:
                return tag + uniform(0, 4);  // at or in the tag
            default:
                return uniform(static_cast<int>(std::min(tag, end)), static_cast<int>(end));
        }
    }

    static void put(Bytes& b, std::size_t at, std::string_view what) {
        for (std::size_t i = 0; i < what.size() && at + i < b.size(); ++i) b[at + i] = what[i];
    }

    std::mt19937 rng_;
};

void expect_same(const ReferenceResult& want, const ReferenceResult& got, const std::string& what) {
    EXPECT_EQ(got.kind, want.kind) << what;
    EXPECT_EQ(got.error, want.error) << what;
    EXPECT_EQ(got.name_offset, want.name_offset) << what;
    EXPECT_EQ(got.name_length, want.name_length) << what;
    EXPECT_EQ(got.copy_offset, want.copy_offset) << what;
    EXPECT_EQ(got.old_name, want.old_name) << what;
}

TEST(EquivalenceTest, BlockLoadGivesWhatThePlainLoadGives) {
    constexpr std::uint32_t kSeed = 20261224;
    constexpr int kFiles = 3000;
    Generator generator(kSeed);
    test::TempDir dir;
    const std::string path = dir.file("generated.ess");
    int found = 0, with_copy = 0, errors = 0;
    for (int i = 0; i < kFiles && !HasFailure(); ++i) {
        const Bytes bytes = generator.next();
        test::write_file(path, bytes);
        const std::string what = "file " + std::to_string(i) + " of seed " + std::to_string(kSeed) +
                                 ", " + std::to_string(bytes.size()) + " bytes";
        ReferenceResult want = test::reference_locate(bytes);
        expect_same(want, test::program_locate(path), what);
        // The literal reading through the file calls, where it is cheap enough.
        if (bytes.size() <= 2048) {
            ByteFile file;
            file.bind(path);
            file.open_existing();
            expect_same(want, test::reference_locate(file), what + " (file reference)");
        }
        found += want.kind == ReferenceResult::Name_Found;
        with_copy += want.copy_offset.has_value();
        errors += want.kind == ReferenceResult::Error;
    }
    // The generator must reach every branch, or the comparison proves little.
    EXPECT_GT(found, kFiles / 3);
    EXPECT_GT(with_copy, kFiles / 5);
    EXPECT_GT(errors, kFiles / 50);
}

}  // namespace
}  // namespace duduziv
