// The generated saved games that the benchmarks load: their names and where the items stand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace duduziv::bench {

// The stored name; the random filler never holds it or the tag.
inline constexpr const char* kBenchName = "Marina";

struct BenchFile {
    std::string name;          // the file's name inside the data folder
    std::int64_t size;         // bytes
    std::int64_t tag_offset;   // "SCRD"; the name field is the 32 bytes before it
    std::int64_t copy_offset;  // "FNAM", the length + 1, the name and a zero byte end here - 32
    std::string layout;        // one line for the reports
};

// The files that the benchmarks use, biggest first.
const std::vector<BenchFile>& bench_files();

// Writes the file into `folder` (made when missing); returns its path. Throws on failure.
std::string write_bench_file(const std::string& folder, const BenchFile& file);

// The path the file has (or will have) in `folder`.
std::string bench_file_path(const std::string& folder, const BenchFile& file);

}  // namespace duduziv::bench
