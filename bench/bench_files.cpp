// Writing the benchmark saves: "TES3", the name field and tag, the name record, random filler.
#include "bench_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace duduziv::bench {

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kRealTag = 0x239;  // where real saves hold the tag

// Random bytes from a fixed seed, so that every run measures the same content; a byte that
// would complete the tag or the name is changed, so neither stands anywhere by chance.
class Filler {
  public:
    char next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        auto byte = static_cast<std::uint8_t>(state_ >> 56);
        if (completes(byte)) byte ^= 1;
        recent_ = (recent_ << 8) | byte;
        return static_cast<char>(byte);
    }

  private:
    static std::uint64_t code(std::string_view bytes) {
        std::uint64_t value = 0;
        for (char c : bytes) value = (value << 8) | static_cast<std::uint8_t>(c);
        return value;
    }
    static std::uint64_t mask(std::size_t length) {
        return length >= 8 ? ~0ull : (1ull << (8 * length)) - 1;
    }
    bool completes(std::uint8_t byte) const {
        const std::uint64_t next = (recent_ << 8) | byte;
        for (std::string_view what : {std::string_view("SCRD"), std::string_view(kBenchName)})
            if ((next & mask(what.size())) == code(what)) return true;
        return false;
    }

    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
    std::uint64_t recent_ = 0;  // the last bytes given, the latest lowest
};

// The items of the layout, as (offset, bytes) pairs.
struct Item {
    std::int64_t at;
    std::string bytes;
};

std::vector<Item> items_of(const BenchFile& file) {
    std::string name = kBenchName;
    std::string field = name;
    field.resize(32, '\0');
    std::string record = "FNAM";
    const auto n = static_cast<std::uint32_t>(name.size() + 1);
    for (int i = 0; i < 4; ++i) record += static_cast<char>((n >> (8 * i)) & 0xFF);
    record += name;
    record += '\0';
    return {{0, "TES3"},
            {file.tag_offset - 32, field},
            {file.tag_offset, "SCRD"},
            {file.copy_offset - 8, record}};
}

}  // namespace

const std::vector<BenchFile>& bench_files() {
    static const std::vector<BenchFile> files = {
        {"copy-end-256m.ess", 256 * kMiB, kRealTag, 256 * kMiB - 32,
         "256 MiB, tag at 0x239, the name's copy at size - 32 (the copy search reads it all)"},
        {"tag-end-256m.ess", 256 * kMiB, 256 * kMiB - 128, 256 * kMiB - 32,
         "256 MiB, tag at size - 128, the copy at size - 32 (the tag scan reads it all)"},
        {"copy-end-16m.ess", 16 * kMiB, kRealTag, 16 * kMiB - 32,
         "16 MiB, tag at 0x239, the name's copy at size - 32"},
    };
    return files;
}

std::string bench_file_path(const std::string& folder, const BenchFile& file) {
    return (std::filesystem::path(folder) / file.name).string();
}

std::string write_bench_file(const std::string& folder, const BenchFile& file) {
    std::filesystem::create_directories(folder);
    const std::string path = bench_file_path(folder, file);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);

    const std::vector<Item> items = items_of(file);
    Filler filler;
    std::vector<char> chunk(static_cast<std::size_t>(kMiB));
    for (std::int64_t start = 0; start < file.size; start += kMiB) {
        const std::int64_t count = std::min(kMiB, file.size - start);
        std::generate_n(chunk.begin(), count, [&] { return filler.next(); });
        for (const Item& item : items) {
            for (std::size_t i = 0; i < item.bytes.size(); ++i) {
                const std::int64_t at = item.at + static_cast<std::int64_t>(i) - start;
                if (at >= 0 && at < count) chunk[static_cast<std::size_t>(at)] = item.bytes[i];
            }
        }
        out.write(chunk.data(), count);
    }
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

}  // namespace duduziv::bench
