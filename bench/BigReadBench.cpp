// Reading a big data file: the program's sequential reader, the parallel reader, and the bare
// cost of getting the same bytes with no parsing at all (read() into a buffer, counting the
// newlines; and mapping the file and touching every page), so that the figures say how close
// the readers come to what the file costs to look at. Each reader also runs with every value
// kept exactly (the ...Exact runs: a double beside each float), beside the same run without.
//
// The readers' runs say their peak memory too (peak_MiB): how far the resident size of a child
// process that makes one read as the run does rose above where it started, its arrays
// included, so that a run with the doubles and one without can be set side by side.
//
// The time runs read timestamped lines, "2024-05-01T12:00:00.123,1.5" (BM_BigTimeIso...),
// beside the same times written as seconds since 1970, "1714564800.123,1.5"
// (BM_BigTimeSeconds...), both read with the automatic time reading and every value kept
// exactly: the ratio of the two is what the ISO scan costs.
//
// The column runs read a file of nine fields a line, x and eight y (BM_BigColumns...), with every
// value kept exactly as the window reads it: once for the first y alone, once for all eight in
// the same read (DataReadOptions::moreYColumns). Their peak_MiB is set against raw_MiB, the
// values the eight-column read holds (nine arrays of floats and doubles) and the file's bytes.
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
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/DataFile.h"
#include "data/ParallelRead.h"

namespace {

// What a file's lines hold: the plain "%.6f %.6g" pairs, or timestamps and a value.
enum class Kind { Plain, IsoTime, SecondsTime, NineFields };

class BigFiles {
public:
    ~BigFiles()
    {
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    const std::string& Path(long lines, Kind kind = Kind::Plain)
    {
        std::string& path = m_paths[{lines, kind}];
        if (path.empty())
            path = Write(lines, kind);
        return path;
    }

private:
    std::string Write(long lines, Kind kind)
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
        const std::string path = (m_folder / (std::to_string(lines) + "-" +
                                              std::to_string(static_cast<int>(kind)) + ".dat"))
                                     .string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        if (kind == Kind::NineFields) {
            WriteNineFields(f, lines);
            std::fclose(f);
            return path;
        }
        if (kind != Kind::Plain) {
            WriteTimes(f, lines, kind);
            std::fclose(f);
            return path;
        }
        std::fprintf(f, "time voltage\n");
        for (long i = 0; i < lines; ++i) {
            const double t = i * 1e-4;
            std::fprintf(f, "%.6f %.6g\n", t, std::exp(-t * 1e-2) * std::sin(40.0 * t));
        }
        std::fclose(f);
        return path;
    }

    // A reading a millisecond apart from 2024-05-01T12:00:00, its time as an ISO date-time or
    // as seconds.
    static void WriteTimes(std::FILE* f, long lines, Kind kind)
    {
        std::fprintf(f, "time,value\n");
        constexpr long long kStart = 1714564800;
        for (long i = 0; i < lines; ++i) {
            const std::time_t whole = static_cast<std::time_t>(kStart + i / 1000);
            const long milliseconds = i % 1000;
            const double value = 1.5 + static_cast<double>(i % 97) * 0.25;
            if (kind == Kind::SecondsTime) {
                std::fprintf(f, "%lld.%03ld,%.6g\n", static_cast<long long>(whole), milliseconds,
                             value);
                continue;
            }
            std::tm parts{};
            gmtime_r(&whole, &parts);
            std::fprintf(f, "%04d-%02d-%02dT%02d:%02d:%02d.%03ld,%.6g\n", parts.tm_year + 1900,
                         parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                         milliseconds, value);
        }
    }

    // A logger's channels: x and eight readings of a few significant digits each.
    static void WriteNineFields(std::FILE* f, long lines)
    {
        std::fprintf(f, "time a b c d e f g h\n");
        for (long i = 0; i < lines; ++i) {
            const double t = i * 1e-4;
            std::fprintf(f, "%.6f", t);
            for (int channel = 1; channel <= 8; ++channel)
                std::fprintf(f, " %.6g", std::sin(channel * 40.0 * t) * channel);
            std::fputc('\n', f);
        }
    }

    std::filesystem::path m_folder;
    std::map<std::pair<long, Kind>, std::string> m_paths;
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

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1.
long StatusKibibytes(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kib = std::strtol(line + length + 1, nullptr, 10);
    }
    std::fclose(status);
    return kib;
}

// How many MiB the read that `readOnce` makes takes at its peak, measured in a child process: the
// memory the benchmarks before it freed is given back first, and every large block comes
// from the system, so that what the read touches is what it adds. 0 where it cannot be told.
template <class Read>
double PeakMebibytes(const Read& readOnce)
{
    int ends[2];
    if (pipe(ends) != 0)
        return 0.0;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        // The peak starts again from here (Linux's "5" of clear_refs).
        const int clear = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
        const bool cleared = clear >= 0 && write(clear, "5", 1) == 1;
        if (clear >= 0)
            close(clear);
        const long before = StatusKibibytes("VmRSS");
        readOnce();
        const long peak = StatusKibibytes("VmHWM");
        const double mib = cleared && before >= 0 && peak >= before
                               ? static_cast<double>(peak - before) / 1024.0
                               : 0.0;
        const ssize_t wrote = write(ends[1], &mib, sizeof mib);
        _exit(wrote == sizeof mib ? 0 : 1);
    }
    close(ends[1]);
    double mib = 0.0;
    if (child < 0 || read(ends[0], &mib, sizeof mib) != sizeof mib)
        mib = 0.0;
    close(ends[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return mib;
}

// The caller's arrays for `lines` points, with room for the doubles when `exact`.
struct Arrays {
    Arrays(long lines, bool exact)
        : x(lines), y(lines), xExact(exact ? lines : 0), yExact(exact ? lines : 0)
    {}
    double* XExact() { return xExact.empty() ? nullptr : xExact.data(); }
    double* YExact() { return yExact.empty() ? nullptr : yExact.data(); }
    std::vector<float> x, y;
    std::vector<double> xExact, yExact;
};

void SequentialRead(benchmark::State& state, long lines, bool exact)
{
    const std::string& path = Files().Path(lines);
    auto readOnce = [&](Arrays& a) {
        return ReadAndCountDataFile(path.c_str(), 0, a.x.data(), a.y.data(), a.XExact(), a.YExact(),
                                    static_cast<int>(lines), {})
            .stored;
    };
    state.counters["peak_MiB"] = PeakMebibytes([&] {
        Arrays arrays(lines, exact);
        readOnce(arrays);
    });
    Arrays arrays(lines, exact);
    for (auto _ : state) {
        if (readOnce(arrays) != lines)
            state.SkipWithError("the reader did not read every line");
        benchmark::DoNotOptimize(arrays.x.data());
        benchmark::DoNotOptimize(arrays.xExact.data());
    }
    Describe(state, lines);
}

void ParallelRead(benchmark::State& state, long lines, bool exact)
{
    const std::string& path = Files().Path(lines);
    auto readOnce = [&](Arrays& a) {
        return ReadAndCountDataFileParallel(path.c_str(), 0, a.x.data(), a.y.data(), a.XExact(),
                                            a.YExact(), static_cast<int>(lines), {});
    };
    state.counters["peak_MiB"] = PeakMebibytes([&] {
        Arrays arrays(lines, exact);
        readOnce(arrays);
    });
    Arrays arrays(lines, exact);
    for (auto _ : state) {
        const ParallelDataFileRead read = readOnce(arrays);
        if (read.stored != lines || read.sequential)
            state.SkipWithError("the parallel reader did not read every line itself");
        benchmark::DoNotOptimize(arrays.x.data());
        benchmark::DoNotOptimize(arrays.xExact.data());
    }
    Describe(state, lines);
}

// The same into arrays of its own, their allocation included, on every core or on `threads`.
// points_MiB is what the arrays themselves hold, for peak_MiB to be set against: the read holds
// no copy of the file, only what its threads read of it at a time.
void ParallelOwnedRead(benchmark::State& state, long lines, bool exact, unsigned threads = 0)
{
    const std::string& path = Files().Path(lines);
    ParallelReadOptions options;
    options.read.exact = exact;
    options.threads = threads;
    auto readOnce = [&] { return ReadDataFilePoints(path.c_str(), 0, 0, options); };
    state.counters["peak_MiB"] = PeakMebibytes([&] { readOnce(); });
    const double valueBytes = sizeof(float) + (exact ? sizeof(double) : 0);
    state.counters["points_MiB"] = static_cast<double>(lines) * 2 * valueBytes / (1024.0 * 1024.0);
    for (auto _ : state) {
        const DataFilePoints points = readOnce();
        if (points.x.size() != static_cast<std::size_t>(lines) ||
            points.xExact.size() != (exact ? points.x.size() : 0))
            state.SkipWithError("the parallel reader did not read every line");
        benchmark::DoNotOptimize(points.x.data());
    }
    Describe(state, lines);
}

// A timestamped file read with no cap into arrays of its own, the doubles kept, the time read
// as the program reads it when nothing is asked.
void TimeRead(benchmark::State& state, long lines, Kind kind, bool parallel)
{
    const std::string& path = Files().Path(lines, kind);
    ParallelReadOptions options;
    options.read.exact = true;
    options.read.xTime = TimeReading::Automatic;
    const TimeReading expected = kind == Kind::IsoTime ? TimeReading::Iso : TimeReading::None;
    Arrays arrays(parallel ? 0 : lines, !parallel);
    for (auto _ : state) {
        if (parallel) {
            const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
            if (points.x.size() != static_cast<std::size_t>(lines) ||
                points.report.xTime != expected)
                state.SkipWithError("the parallel reader did not read every line");
            benchmark::DoNotOptimize(points.xExact.data());
            continue;
        }
        const DataFileRead read =
            ReadAndCountDataFile(path.c_str(), 0, arrays.x.data(), arrays.y.data(), arrays.XExact(),
                                 arrays.YExact(), static_cast<int>(lines), options.read);
        if (read.stored != lines || read.report.xTime != expected)
            state.SkipWithError("the reader did not read every line");
        benchmark::DoNotOptimize(arrays.xExact.data());
    }
    Describe(state, lines);
}

// The nine-field file read with no cap into arrays of their own, exactly, as the window reads
// it: y from field 2 alone, or from fields 2 to 9 in one read.
void ColumnsRead(benchmark::State& state, long lines, bool eight)
{
    const std::string& path = Files().Path(lines, Kind::NineFields);
    ParallelReadOptions options;
    options.read.exact = true;
    if (eight)
        options.read.moreYColumns = {3, 4, 5, 6, 7, 8, 9};
    const std::size_t columns = options.read.moreYColumns.size();
    auto readOnce = [&] { return ReadDataFilePoints(path.c_str(), 0, 0, options); };
    state.counters["peak_MiB"] = PeakMebibytes([&] { readOnce(); });
    struct stat info {};
    stat(path.c_str(), &info);
    const double values = static_cast<double>(lines) * 9 * (sizeof(float) + sizeof(double));
    state.counters["raw_MiB"] = (values + static_cast<double>(info.st_size)) / (1024.0 * 1024.0);
    for (auto _ : state) {
        const DataFilePoints points = readOnce();
        if (points.x.size() != static_cast<std::size_t>(lines) || points.sequential ||
            points.moreY.size() != columns ||
            (columns > 0 && points.moreYExact.back().size() != points.x.size()))
            state.SkipWithError("the parallel reader did not read every line itself");
        benchmark::DoNotOptimize(points.x.data());
    }
    Describe(state, lines);
}

void ColumnsOne(benchmark::State& state, long lines) { ColumnsRead(state, lines, false); }
void ColumnsEight(benchmark::State& state, long lines) { ColumnsRead(state, lines, true); }

void TimeIso(benchmark::State& state, long lines) { TimeRead(state, lines, Kind::IsoTime, true); }
void TimeSeconds(benchmark::State& state, long lines)
{
    TimeRead(state, lines, Kind::SecondsTime, true);
}
void TimeIsoSequential(benchmark::State& state, long lines)
{
    TimeRead(state, lines, Kind::IsoTime, false);
}
void TimeSecondsSequential(benchmark::State& state, long lines)
{
    TimeRead(state, lines, Kind::SecondsTime, false);
}

void Sequential(benchmark::State& state, long lines) { SequentialRead(state, lines, false); }
void SequentialExact(benchmark::State& state, long lines) { SequentialRead(state, lines, true); }
void Parallel(benchmark::State& state, long lines) { ParallelRead(state, lines, false); }
void ParallelExact(benchmark::State& state, long lines) { ParallelRead(state, lines, true); }
void ParallelOwned(benchmark::State& state, long lines) { ParallelOwnedRead(state, lines, false); }
void ParallelOwnedExact(benchmark::State& state, long lines)
{
    ParallelOwnedRead(state, lines, true);
}

void ParallelOwnedOneThread(benchmark::State& state, long lines)
{
    ParallelOwnedRead(state, lines, false, 1);
}

// No parsing, no program of ours: `cat FILE > /dev/null` run by the shell, as a user times what
// the file's bytes cost to get.
void Cat(benchmark::State& state, long lines)
{
    const std::string command = "cat '" + Files().Path(lines) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cat failed");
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
        {"BM_BigSequential", Sequential},
        {"BM_BigSequentialExact", SequentialExact},
        {"BM_BigParallel", Parallel},
        {"BM_BigParallelExact", ParallelExact},
        {"BM_BigParallelOwned", ParallelOwned},
        {"BM_BigParallelOwnedExact", ParallelOwnedExact},
        {"BM_BigParallelOwnedOneThread", ParallelOwnedOneThread},
        {"BM_BigCat", Cat},
        {"BM_BigReadCountNewlines", ReadAndCountNewlines},
        {"BM_BigMapTouch", MapAndTouch},
        {"BM_BigTimeIso", TimeIso},
        {"BM_BigTimeSeconds", TimeSeconds},
        {"BM_BigTimeIsoSequential", TimeIsoSequential},
        {"BM_BigTimeSecondsSequential", TimeSecondsSequential},
        {"BM_BigColumnsOne", ColumnsOne},
        {"BM_BigColumnsEight", ColumnsEight},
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
