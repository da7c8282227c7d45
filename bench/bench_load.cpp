// Benchmarks of the load: against one plain read of the file, and against the load done one
// position at a time. Usage: bench_load [--data=FOLDER] [--no-reference] [--cold]
// [benchmark flags]. --cold adds runs with the file dropped from the page cache first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_files.h"
#include "reference_locate.h"  // tests/savefile: the position-by-position load
#include "savefile/block_search.h"
#include "savefile/locate_name.h"

extern char** environ;

namespace {

using duduziv::bench::BenchFile;
using duduziv::test::ReferenceResult;

// The load's own block size, so that the plain read makes as many calls as the load does.
constexpr std::size_t kReadBlock = 256 * 1024;

std::int64_t plain_read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    auto buffer = std::make_unique<char[]>(kReadBlock);
    std::int64_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.get(), kReadBlock)) != 0; total += n)
        if (n < 0) {
            ::close(fd);
            throw std::runtime_error("cannot read " + path);
        }
    ::close(fd);
    return total;
}

// `cat FILE > /dev/null`, as a separate program.
void cat_to_null(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "/bin/cat";
    std::vector<char*> args = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        throw std::runtime_error("cat failed on " + path);
}

// Drops the file's pages from the page cache, so that the next read comes from the disk.
void evict(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The search alone, over the file held in memory, in blocks of the load's size.
std::int64_t search_in_memory(const std::string& bytes, std::string_view needle, std::size_t from) {
    for (std::size_t at = from; at < bytes.size(); at += kReadBlock - needle.size() + 1) {
        std::string_view block(bytes.data() + at, std::min(kReadBlock, bytes.size() - at));
        std::size_t hit = duduziv::find_bytes(block, needle);
        if (hit != std::string_view::npos) return static_cast<std::int64_t>(at + hit);
    }
    return -1;
}

ReferenceResult load(const std::string& path) {
    return duduziv::test::program_locate(path);
}

// The position-by-position load through the byte file.
ReferenceResult reference_locate(const std::string& path) {
    duduziv::ByteFile file;
    file.bind(path);
    file.open_existing();
    return duduziv::test::reference_locate(file);
}

// The outcome and the places; the name's bytes are left out, as a hand-made expectation has
// only the name.
bool same(const ReferenceResult& a, const ReferenceResult& b) {
    return a.kind == b.kind && a.name_offset == b.name_offset && a.name_length == b.name_length &&
           a.copy_offset == b.copy_offset;
}

void expect(bool ok, benchmark::State& state, const std::string& what) {
    if (!ok) state.SkipWithError(what.c_str());
}

struct Extras {
    bool cat = false;        // `cat FILE > /dev/null` beside the plain read
    bool reference = false;  // the position-by-position load
    bool cold = false;       // plain read and load with the file evicted from the page cache
    std::string needle;      // the search alone over the file in memory, for this needle
    std::size_t from = 0;    // ... from this offset on
};

void register_file(const std::string& path, const std::string& label, std::int64_t size,
                   const ReferenceResult* expected, const Extras& extras) {
    benchmark::RegisterBenchmark(("plain_read/" + label).c_str(),
                                 [=](benchmark::State& s) {
                                     for (auto _ : s) benchmark::DoNotOptimize(plain_read(path));
                                     s.SetBytesProcessed(s.iterations() * size);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (extras.cat)
        benchmark::RegisterBenchmark(("cat/" + label).c_str(),
                                     [=](benchmark::State& s) {
                                         for (auto _ : s) cat_to_null(path);
                                         s.SetBytesProcessed(s.iterations() * size);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();

    // The expected result is checked once, outside the timed loop.
    std::shared_ptr<ReferenceResult> wanted =
        expected ? std::make_shared<ReferenceResult>(*expected) : nullptr;
    benchmark::RegisterBenchmark(("load/" + label).c_str(),
                                 [=](benchmark::State& s) {
                                     ReferenceResult first = load(path);
                                     expect(!wanted || same(first, *wanted), s,
                                            "the load found other places");
                                     for (auto _ : s) benchmark::DoNotOptimize(load(path));
                                     s.SetBytesProcessed(s.iterations() * size);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    if (!extras.needle.empty())
        benchmark::RegisterBenchmark(
            ("search_only/" + label).c_str(),
            [=](benchmark::State& s) {
                std::ifstream in(path, std::ios::binary);
                std::ostringstream all;
                all << in.rdbuf();
                const std::string bytes = all.str();
                for (auto _ : s)
                    benchmark::DoNotOptimize(search_in_memory(bytes, extras.needle, extras.from));
                s.SetBytesProcessed(s.iterations() * size);
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();

    if (extras.cold) {
        benchmark::RegisterBenchmark(("cold_plain_read/" + label).c_str(),
                                     [=](benchmark::State& s) {
                                         for (auto _ : s) {
                                             s.PauseTiming();
                                             evict(path);
                                             s.ResumeTiming();
                                             benchmark::DoNotOptimize(plain_read(path));
                                         }
                                         s.SetBytesProcessed(s.iterations() * size);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(("cold_load/" + label).c_str(),
                                     [=](benchmark::State& s) {
                                         for (auto _ : s) {
                                             s.PauseTiming();
                                             evict(path);
                                             s.ResumeTiming();
                                             benchmark::DoNotOptimize(load(path));
                                         }
                                         s.SetBytesProcessed(s.iterations() * size);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }

    if (extras.reference)
        benchmark::RegisterBenchmark(("reference/" + label).c_str(),
                                     [=](benchmark::State& s) {
                                         ReferenceResult got;
                                         for (auto _ : s) got = reference_locate(path);
                                         expect(same(got, load(path)), s,
                                                "the reference and the load disagree");
                                     })
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(1);
}

// The console output, and the median real time of each benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const std::string& name = run.run_name.function_name;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Iteration) samples_[name].push_back(seconds);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime() / unit_per_second(run.time_unit);
        }
    }

    // Seconds per iteration, or a negative number when the benchmark did not run.
    double seconds(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        auto it = samples_.find(name);
        if (it == samples_.end() || it->second.empty()) return -1;
        std::vector<double> v = it->second;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

  private:
    static double unit_per_second(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e9;
            case benchmark::kMicrosecond:
                return 1e6;
            case benchmark::kMillisecond:
                return 1e3;
            default:
                return 1;
        }
    }

    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, double> medians_;
};

void print_ratio(const SummaryReporter& reporter, const std::string& top, const std::string& bottom,
                 const char* goal) {
    const double a = reporter.seconds(top);
    const double b = reporter.seconds(bottom);
    if (a <= 0 || b <= 0) return;
    std::printf("%-34s / %-34s = %10.2f   (%.3f ms / %.3f ms; goal %s)\n", top.c_str(),
                bottom.c_str(), a / b, a * 1e3, b * 1e3, goal);
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "build/bench-data";
    bool with_reference = true;
    bool with_cold = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--data=", 0) == 0)
            data = arg.substr(7);
        else if (arg == "--no-reference")
            with_reference = false;
        else if (arg == "--cold")
            with_cold = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    for (const BenchFile& file : duduziv::bench::bench_files()) {
        const std::string path = duduziv::bench::bench_file_path(data, file);
        if (!std::filesystem::exists(path)) {
            std::fprintf(stderr, "missing %s: run make_bench_files %s first\n", path.c_str(),
                         data.c_str());
            return 1;
        }
        ReferenceResult expected;
        expected.kind = ReferenceResult::Name_Found;
        expected.name_offset = static_cast<std::int32_t>(file.tag_offset - 32);
        expected.name_length = static_cast<int>(std::string(duduziv::bench::kBenchName).size());
        expected.copy_offset = static_cast<std::int32_t>(file.copy_offset);
        const bool big = file.size > 64 * 1024 * 1024;
        Extras extras;
        extras.cat = big;
        extras.cold = big && with_cold;
        extras.reference = !big && with_reference;
        // The scan that reads the whole file: the tag's when it stands at the end, else the
        // name's.
        if (big && file.tag_offset > file.size / 2) extras.needle = "SCRD";
        if (big && file.tag_offset <= file.size / 2) {
            extras.needle = duduziv::bench::kBenchName;
            extras.from = static_cast<std::size_t>(file.tag_offset);
        }
        register_file(path, file.name, file.size, &expected, extras);
    }
    // Copies of real saves, when the folder holds some: load and reference must agree.
    std::vector<std::string> samples;
    const auto samples_dir = std::filesystem::path(data) / "samples";
    if (std::filesystem::is_directory(samples_dir))
        for (const auto& entry : std::filesystem::directory_iterator(samples_dir))
            samples.push_back(entry.path().string());
    std::sort(samples.begin(), samples.end());
    for (const std::string& path : samples) {
        const std::string label = "sample:" + std::filesystem::path(path).filename().string();
        const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
        Extras extras;
        extras.reference = with_reference;
        register_file(path, label, size, nullptr, extras);
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nSummary (median real time, warm page cache):\n");
    for (const BenchFile& file : duduziv::bench::bench_files()) {
        print_ratio(reporter, "load/" + file.name, "plain_read/" + file.name, "<= 1.5");
        print_ratio(reporter, "load/" + file.name, "cat/" + file.name, "<= 1.5");
        print_ratio(reporter, "search_only/" + file.name, "plain_read/" + file.name, "none");
        print_ratio(reporter, "cold_load/" + file.name, "cold_plain_read/" + file.name, "<= 1.5");
        print_ratio(reporter, "reference/" + file.name, "load/" + file.name, ">= 2000");
    }
    for (const std::string& path : samples) {
        const std::string label = "sample:" + std::filesystem::path(path).filename().string();
        print_ratio(reporter, "reference/" + label, "load/" + label, "none");
    }
    benchmark::Shutdown();
    return 0;
}
