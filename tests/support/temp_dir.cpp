// Temporary folders and whole-file reading and writing for tests.
#include "support/temp_dir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>

namespace duduziv::test {

namespace fs = std::filesystem;

namespace {
std::string utf8_of(const fs::path& p) {
    auto s = p.u8string();
    return std::string(s.begin(), s.end());
}
fs::path path_of(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
}  // namespace

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (;;) {
        fs::path candidate = fs::temp_directory_path() / ("duduziv-test-" + std::to_string(rd()) +
                                                          "-" + std::to_string(counter++));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything writable again so that removal works after permission tests.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
#if defined(_WIN32)
    // A program the test ran may be gone while the console host Windows started for it still
    // holds the streams it inherited, and a file held open cannot be removed: try again while
    // that host ends.
    for (int tries = 0; ec && tries < 100; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ec.clear();
        fs::remove_all(path_, ec);
    }
#endif
}

std::string TempDir::file(std::string_view name) const {
    return utf8_of(path_ / path_of(std::string(name)));
}

std::string TempDir::write(std::string_view name, std::string_view content) const {
    std::string p = file(name);
    write_file(p, content);
    return p;
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path_of(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, std::string_view content) {
    std::ofstream out(path_of(path), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string sample_path(std::string_view name) {
    fs::path p = fs::path(DUDUZIV_SAMPLES_DIR) / path_of(std::string(name));
    std::error_code ec;
    return fs::is_regular_file(p, ec) ? utf8_of(p) : std::string();
}

std::vector<std::string> sample_names() {
    return {"HartKack0000.ess", "Kendo0000.ess", "quiksave.ess", "save010000.ess"};
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> names_in(const TempDir& dir) {
    return names_in(dir.path());
}

}  // namespace duduziv::test
