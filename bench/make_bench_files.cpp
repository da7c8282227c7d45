// Writes the benchmark saves into a folder: make_bench_files [FOLDER] (default build/bench-data).
#include <cstdio>
#include <exception>
#include <string>

#include "bench_files.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "build/bench-data";
    try {
        for (const auto& file : duduziv::bench::bench_files()) {
            std::string path = duduziv::bench::write_bench_file(folder, file);
            std::printf("%s: %s\n", path.c_str(), file.layout.c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_bench_files: %s\n", error.what());
        return 1;
    }
    return 0;
}
