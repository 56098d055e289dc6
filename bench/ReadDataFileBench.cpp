// ReadDataFile on a file of 10,000 points, beside the plain C library loop that reads the same
// file (fgets, then sscanf with "%f %f"), so the figures say what the reader costs against
// the obvious way of doing it; and the same read with every value kept exactly too (a double
// beside each float), on that file and on one of seconds since 1970 and dates as yyyymmdd,
// whose values floats do not hold.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataFile.h"

namespace {

constexpr int kLines = 10000;
constexpr int kMaxPoints = 10000;

// The test files, written once into a folder of their own and removed at exit.
class BenchFiles {
public:
    BenchFiles()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/trazel-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_folder = pattern;
        spaces = Write("spaces.dat", ' ');
        tabs = Write("tabs.dat", '\t');
        dates = WriteDates("dates.dat");
    }

    ~BenchFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string spaces;
    std::string tabs;
    std::string dates;

private:
    // Seconds since 1970 a minute apart, beside a day written as yyyymmdd.
    std::string WriteDates(const char* name) const
    {
        const std::string path = (m_folder / name).string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        std::fprintf(f, "time day\n");
        for (int i = 0; i < kLines; ++i)
            std::fprintf(f, "%d %d\n", 1700000000 + 60 * i, 19580301 + i % 28 + i / 28 * 100);
        std::fclose(f);
        return path;
    }

    // A header line, then a sampled damped wave, written as a measuring program would.
    std::string Write(const char* name, char separator) const
    {
        const std::string path = (m_folder / name).string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        std::fprintf(f, "time%cvoltage\n", separator);
        for (int i = 0; i < kLines; ++i) {
            const double t = i * 0.001;
            std::fprintf(f, "%.4f%c%.6g\n", t, separator, std::exp(-t) * std::sin(40.0 * t));
        }
        std::fclose(f);
        return path;
    }

    std::filesystem::path m_folder;
};

const BenchFiles& Files()
{
    static const BenchFiles files;
    return files;
}

void RunReadDataFile(benchmark::State& state, const std::string& path)
{
    std::vector<float> xs(kMaxPoints);
    std::vector<float> ys(kMaxPoints);
    for (auto _ : state) {
        const int count = ReadDataFile(path.c_str(), 0, xs.data(), ys.data(), kMaxPoints);
        if (count != kLines)
            state.SkipWithError("the reader did not read every line");
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The same read with the doubles kept beside the floats.
void RunReadDataFileExact(benchmark::State& state, const std::string& path)
{
    std::vector<float> xs(kMaxPoints);
    std::vector<float> ys(kMaxPoints);
    std::vector<double> xExact(kMaxPoints);
    std::vector<double> yExact(kMaxPoints);
    for (auto _ : state) {
        const int count = ReadDataFile(path.c_str(), 0, xs.data(), ys.data(), xExact.data(),
                                       yExact.data(), kMaxPoints, {});
        if (count != kLines)
            state.SkipWithError("the reader did not read every line");
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(xExact.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ReadDataFile(benchmark::State& state) { RunReadDataFile(state, Files().spaces); }
BENCHMARK(BM_ReadDataFile);

void BM_ReadDataFileExact(benchmark::State& state) { RunReadDataFileExact(state, Files().spaces); }
BENCHMARK(BM_ReadDataFileExact);

void BM_ReadDataFileTabs(benchmark::State& state) { RunReadDataFile(state, Files().tabs); }
BENCHMARK(BM_ReadDataFileTabs);

void BM_ReadDataFileTabsExact(benchmark::State& state)
{
    RunReadDataFileExact(state, Files().tabs);
}
BENCHMARK(BM_ReadDataFileTabsExact);

void BM_ReadDataFileDates(benchmark::State& state) { RunReadDataFile(state, Files().dates); }
BENCHMARK(BM_ReadDataFileDates);

void BM_ReadDataFileDatesExact(benchmark::State& state)
{
    RunReadDataFileExact(state, Files().dates);
}
BENCHMARK(BM_ReadDataFileDatesExact);

// The plain loop: no header test and no block test, only reading and converting, in the C
// locale that a benchmark program starts in.
void BM_FgetsSscanf(benchmark::State& state)
{
    std::vector<float> xs(kMaxPoints);
    std::vector<float> ys(kMaxPoints);
    const std::string& path = Files().spaces;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        char line[200];
        int count = 0;
        if (f == nullptr || std::fgets(line, sizeof line, f) == nullptr) {  // the header line
            state.SkipWithError("the file cannot be read");
            break;
        }
        while (count < kMaxPoints && std::fgets(line, sizeof line, f) != nullptr) {
            std::sscanf(line, "%f %f", &xs[count], &ys[count]);
            ++count;
        }
        std::fclose(f);
        if (count != kLines)
            state.SkipWithError("the loop did not read every line");
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_FgetsSscanf);

}  // namespace
