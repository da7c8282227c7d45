// Writes a small seed corpus for the fuzz targets: make_seeds FOLDER [REAL_SAVE...].
// Seeds are fixture-like layouts and, from each real save, its head and its name record.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/save_builder.h"

namespace {

struct Layout {
    Layout(const char* file, std::size_t size = 1024, std::size_t tag = 0x239,
           std::string name = "Marina", std::size_t copy = 0x300, bool record = true,
           std::string trailer = {})
        : file(file),
          size(size),
          tag(tag),
          name(std::move(name)),
          copy(copy),
          record(record),
          trailer(std::move(trailer)) {}
    const char* file;
    std::size_t size;
    std::size_t tag;
    std::string name;
    std::size_t copy;     // 0: none
    bool record;          // "FNAM" and the length + 1 before the copy
    std::string trailer;  // appended: the bytes the save target takes its new name from
};

// The layout made by the tests' own fixture builder, and the trailer after it.
std::string make(const Layout& l) {
    duduziv::test::SaveLayout layout;
    layout.size = l.size;
    layout.tag_offset = l.tag;
    layout.name = l.name;
    layout.copy_offset = l.copy;
    layout.name_record = l.record;
    return duduziv::test::make_save(layout) + l.trailer;
}

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// A real save's first kilobyte (the header, the name field and the tag) followed by the
// bytes around its name record.
bool real_seed(const std::string& path, std::string& seed) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    const std::size_t tag = bytes.find("SCRD");
    if (tag == std::string::npos || tag < 32) return false;
    std::string name = bytes.substr(tag - 32, 31);
    name = name.substr(0, name.find('\0'));
    const std::size_t copy = bytes.find(name, tag + 4);
    if (copy == std::string::npos || copy < 256) return false;
    seed = bytes.substr(0, 1024) + bytes.substr(copy - 256, 512) + name + char(name.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER [REAL_SAVE...]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::string long_name(31, 'W');
    const std::vector<Layout> layouts = {
        {"plain"},
        {"plain-new-name", 1024, 0x239, "Marina", 0x300, true, "Svetlana\x08"},
        {"no-record", 1024, 0x239, "Marina", 0x300, false, "Olga\x04"},
        {"no-copy", 1024, 0x239, "Marina", 0},
        {"tag-at-32", 256, 32, "", 0x80},
        {"tag-at-10", 64, 10, "", 0},
        {"tag-at-end", 600, 596, "Ann", 0},
        {"copy-too-late", 620, 0x239, "Ann", 600},
        {"long-name", 1024, 0x239, long_name, 0x300, true, "Zed\x03"},
        {"empty-name", 1024, 0x239, "", 0x300},
        {"name-in-tag", 1024, 0x239, "CR", 0x300, true, "Ivo\x03"},
        {"two-copies", 2048, 0x239, "Marina", 0x700, true, "Dan\x03"},
    };
    for (const Layout& layout : layouts) write(folder / layout.file, make(layout));
    // A name shortened in place by an earlier save: its record keeps the longer name's size.
    std::string shortened = make({"shortened", 1024, 0x239, "Ann", 0x300, true, "Eva\x03"});
    shortened[0x300 - 4] = 7;
    shortened.replace(0x300 + 3, 4, 4, '\0');
    write(folder / "shortened", shortened);
    // Saves whose records chain, as real ones do, with a small screenshot.
    struct Chained {
        const char* file;
        std::string name;
        std::string screenshot;
        std::string trailer;
    };
    const std::vector<Chained> chained = {
        {"chain", "Marina", std::string(64, '@'), "Svetlana\x48"},
        {"chain-name-in-picture", "Z", std::string(20, '@') + "Z" + std::string(20, '\0'), "Y\x01"},
        {"chain-empty-name", "", std::string(32, '@'), "Ivan\x44"},
        {"chain-long-name", long_name, std::string(16, '@'), "Ann\x03"},
    };
    for (const Chained& c : chained) {
        duduziv::test::ChainedLayout layout;
        layout.name = c.name;
        layout.screenshot = c.screenshot;
        write(folder / c.file, duduziv::test::make_chained_save(layout).bytes + c.trailer);
    }
    write(folder / "tes3-only", "TES3");
    write(folder / "lower-case", "tes3SCRD");
    write(folder / "short", "TE");
    for (int i = 2; i < argc; ++i) {
        std::string seed;
        if (real_seed(argv[i], seed))
            write(folder / ("real-" + std::filesystem::path(argv[i]).stem().string()), seed);
    }
    return 0;
}
