// Reading a big data file: the program's sequential reader, the parallel reader, and the bare
// cost of getting the same bytes with no parsing at all (read() into a buffer, counting the
// newlines; and mapping the file and touching every page), so that the figures say how close
// the readers come to what the file costs to look at.
//
// The files hold "%.6f %.6g" lines, 1,000,000 and 10,000,000 of them unless
// TRAZEL_BIG_READ_LINES names other counts (a comma-separated list; the test run asks for a
// small one). Each is written the first time a benchmark needs it, into a folder that is
// removed at exit, so a filter that runs one size writes only that file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/DataFile.h"
#include "data/ParallelRead.h"

namespace {

class BigFiles {
public:
    ~BigFiles()
    {
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    const std::string& Path(long lines)
    {
        std::string& path = m_paths[lines];
        if (path.empty())
            path = Write(lines);
        return path;
    }

private:
    std::string Write(long lines)
    {
        if (m_folder.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                                  "/trazel-bigread-XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr) {
                std::perror("mkdtemp");
                std::exit(1);
            }
            m_folder = pattern;
        }
        const std::string path = (m_folder / (std::to_string(lines) + ".dat")).string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        std::fprintf(f, "time voltage\n");
        for (long i = 0; i < lines; ++i) {
            const double t = i * 1e-4;
            std::fprintf(f, "%.6f %.6g\n", t, std::exp(-t * 1e-2) * std::sin(40.0 * t));
        }
        std::fclose(f);
        return path;
    }

    std::filesystem::path m_folder;
    std::map<long, std::string> m_paths;
};

BigFiles& Files()
{
    static BigFiles files;
    return files;
}

void Describe(benchmark::State& state, long lines)
{
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["cores"] = std::thread::hardware_concurrency();
}

void Sequential(benchmark::State& state, long lines)
{
    const std::string& path = Files().Path(lines);
    std::vector<float> xs(lines), ys(lines);
    for (auto _ : state) {
        const DataFileRead read =
            ReadAndCountDataFile(path.c_str(), 0, xs.data(), ys.data(), static_cast<int>(lines));
        if (read.stored != lines)
            state.SkipWithError("the reader did not read every line");
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
    }
    Describe(state, lines);
}

void Parallel(benchmark::State& state, long lines)
{
    const std::string& path = Files().Path(lines);
    std::vector<float> xs(lines), ys(lines);
    for (auto _ : state) {
        const ParallelDataFileRead read = ReadAndCountDataFileParallel(
            path.c_str(), 0, xs.data(), ys.data(), static_cast<int>(lines));
        if (read.stored != lines || read.sequential)
            state.SkipWithError("the parallel reader did not read every line itself");
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
    }
    Describe(state, lines);
}

// The same into arrays of its own, their allocation included.
void ParallelOwned(benchmark::State& state, long lines)
{
    const std::string& path = Files().Path(lines);
    for (auto _ : state) {
        const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0);
        if (points.x.size() != static_cast<std::size_t>(lines))
            state.SkipWithError("the parallel reader did not read every line");
        benchmark::DoNotOptimize(points.x.data());
    }
    Describe(state, lines);
}

// No parsing: read() in blocks of a megabyte, counting the newlines.
void ReadAndCountNewlines(benchmark::State& state, long lines)
{
    const std::string& path = Files().Path(lines);
    constexpr std::size_t kBlock = 1 << 20;
    const auto buffer = std::make_unique<char[]>(kBlock);
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        long newlines = 0;
        for (ssize_t got; (got = read(fd, buffer.get(), kBlock)) > 0;)
            newlines += std::count(buffer.get(), buffer.get() + got, '\n');
        close(fd);
        if (newlines != lines + 1)
            state.SkipWithError("the newlines are not the lines");
        benchmark::DoNotOptimize(newlines);
    }
    Describe(state, lines);
}

// No parsing: map the file and touch every page once.
void MapAndTouch(benchmark::State& state, long lines)
{
    const std::string& path = Files().Path(lines);
    const long page = sysconf(_SC_PAGESIZE);
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        fstat(fd, &info);
        const auto size = static_cast<std::size_t>(info.st_size);
        void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (data == MAP_FAILED) {
            state.SkipWithError("the file cannot be mapped");
            break;
        }
        const auto* bytes = static_cast<const volatile char*>(data);
        char sum = 0;
        for (std::size_t at = 0; at < size; at += static_cast<std::size_t>(page))
            sum = static_cast<char>(sum + bytes[at]);
        munmap(data, size);
        benchmark::DoNotOptimize(sum);
    }
    Describe(state, lines);
}

std::vector<long> LineCounts()
{
    const char* text = std::getenv("TRAZEL_BIG_READ_LINES");
    if (text == nullptr || *text == '\0')
        return {1'000'000, 10'000'000};
    std::vector<long> counts;
    for (char* p = const_cast<char*>(text); *p != '\0';) {
        const long count = std::strtol(p, &p, 10);
        if (count > 0)
            counts.push_back(count);
        while (*p == ',' || *p == ' ')
            ++p;
        if (*p != '\0' && (*p < '0' || *p > '9'))
            break;
    }
    return counts;
}

// Every benchmark for every size, timed by the clock on the wall: the parallel reader's work is
// on other threads than the one that waits for it.
const bool kRegistered = [] {
    using Run = void (*)(benchmark::State&, long);
    const std::pair<const char*, Run> runs[] = {
        {"BM_BigSequential", Sequential},       {"BM_BigParallel", Parallel},
        {"BM_BigParallelOwned", ParallelOwned}, {"BM_BigReadCountNewlines", ReadAndCountNewlines},
        {"BM_BigMapTouch", MapAndTouch},
    };
    for (const long lines : LineCounts()) {
        for (const auto& [name, run] : runs) {
            benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(lines)).c_str(),
                                         run, lines)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    return true;
}();

}  // namespace
