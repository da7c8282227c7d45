// Writes a synthetic saved game whose records chain, the player's record near its end:
// make_chained_save PATH MIB RECORD_BYTES. Header as in real saves (HEDR, GMDT with the name
// "Marina" at +92, SCRD, a 64 KiB SCRS), then records "CELL" of RECORD_BYTES each, the player's
// NPC_, and one last record up to the size. The filler bytes are 0x80 to 0xFF, so neither
// "SCRD" nor the name stands anywhere but where they are put.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

std::string le32(std::uint64_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string record(const std::string& type, const std::string& data) {
    return type + le32(data.size()) + std::string(8, '\0') + data;
}

std::string subrecord(const std::string& type, const std::string& data) {
    return type + le32(data.size()) + data;
}

std::string filler(std::mt19937& random, std::size_t n) {
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(0x80 | (random() & 0x7F));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_chained_save PATH MIB RECORD_BYTES\n");
        return 2;
    }
    const std::uint64_t size = std::strtoull(argv[2], nullptr, 10) << 20;
    const std::size_t record_bytes = std::strtoull(argv[3], nullptr, 10);
    std::mt19937 random(7);
    std::string field = "Marina";
    field.resize(32, '\0');
    const std::string head = record("TES3", subrecord("HEDR", std::string(300, '\0')) +
                                                subrecord("GMDT", std::string(92, '\0') + field) +
                                                subrecord("SCRD", std::string(20, '\x01')) +
                                                subrecord("SCRS", filler(random, 65536)));
    const std::string player = record("NPC_", subrecord("NAME", std::string("player\0", 7)) +
                                                  subrecord("FNAM", std::string("Marina\0", 7)) +
                                                  subrecord("RNAM", std::string("Fenkin\0", 7)) +
                                                  subrecord("NPDT", filler(random, 52)));
    const std::uint64_t tail = 64 * 1024;  // the player's record stands this far from the end
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    std::uint64_t written = 0;
    // Written to the file 1 MiB at a time whatever the records' size, so that the page cache
    // holds every such file alike (a file written in small pieces reads back slower).
    std::string pending;
    auto flush = [&] {
        out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
        pending.clear();
    };
    auto put = [&](const std::string& bytes) {
        pending += bytes;
        written += bytes.size();
        if (pending.size() >= (1u << 20)) flush();
    };
    put(head);
    const std::string cell = record("CELL", filler(random, record_bytes));
    while (written + cell.size() + 16 + player.size() + tail <= size) put(cell);
    put(record("CELL", filler(random, size - written - 16 - player.size() - tail)));
    put(player);
    put(record("GLOB", filler(random, tail - 16)));
    flush();
    out.close();
    if (!out || written != size) {
        std::fprintf(stderr, "make_chained_save: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %llu bytes, records of %zu bytes\n", argv[1],
                static_cast<unsigned long long>(size), record_bytes);
    return 0;
}
