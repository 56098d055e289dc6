// Fuzz target for ReadDataFile: any bytes as a data file.
//
// Checked on every input: the count is within 0..maxPoints, nothing at or after the count is
// written, and with a count of 0 nothing at all. The points, what ReadAndCountDataFile counts
// and its report (lines, stop, missing values, block starts) must be bit for bit those of
// datafile::ReadLineByLine, the reading in its plain form (every line through the line reader
// from a stdio stream, the numbers a character at a time), with the first two columns and with
// others, and with the read options the input's first bytes choose (lines skipped, comments,
// every block, gaps, a short longest line, x as a time); the same holds with the input put after
// header lines that fill the reader's first 64 KiB but for a few bytes, so that the end of the
// first fill falls inside the input, where the lines read straight from the buffer give way to the
// line reader. With those options, the reader of many threads (chunks of a few bytes) and the
// reader that follows a file (for an input that ends with its newline, which is when it reads
// every line) must give the same points and report too.
//
// Where the input holds nothing on which our reader means to differ from the C library (NUL
// bytes, the letters of "inf", "nan" and hexadecimal numbers, and a UTF-16 byte-order mark at
// the start, after which our reader decodes the text), the points must also be bit for bit
// those of a plain reader built from the C library itself in the C locale: a UTF-8 byte-order
// mark at the start dropped, text-mode CR LF translation, getline for whole lines, blank lines
// passed over in the header, and sscanf with " %f %f" or " %f , %f".
//
// Every read is made again with each value kept exactly too (data/DataFile.h): the floats must
// be those of the read without the doubles, bit for bit, and the doubles must be those of the
// plain reading (whose doubles of the first two fields come from std::from_chars on each
// field's text, and whose floats from the text apart from them), in every reader and with every
// option; and, where the C library's reading applies, those of sscanf with " %lf %lf" or
// " %lf , %lf" on the same lines. Nothing past the count is written into the doubles either.
//
// With a few more y columns chosen by the input (DataReadOptions::moreYColumns), the reader of
// many threads, the sequential reader, its plain form and the following reader must give the
// same x, y, counts and report as without them (but for the values missing), and each more
// column must be, bit for bit, the y of the read with that field as y, its doubles too; every
// reader must name the fields alike.
//
// Build and run: fuzz/build-and-run.sh <seconds> <build folder>.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/Decompress.h"
#include "data/FollowRead.h"
#include "data/ParallelRead.h"

namespace {

constexpr int kMaxPoints = 10000;
constexpr int kSlack = 16;
constexpr std::uint32_t kSentinelBits = 0x7fc0dead;  // a NaN that no reader produces

struct Points {
    std::vector<float> x;
    std::vector<float> y;
    std::vector<double> xExact;
    std::vector<double> yExact;
    int count = 0;
};

// The input lives in one memory file, written anew for each run; the reader opens it by name.
const std::string& InputPath()
{
    static const std::string path = [] {
        const int fd = memfd_create("trazel-fuzz-input", 0);
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void WriteInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = std::atoi(InputPath().c_str() + std::strlen("/proc/self/fd/"));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("writing the fuzz input");
        std::abort();
    }
}

float Sentinel()
{
    float f;
    std::memcpy(&f, &kSentinelBits, sizeof f);
    return f;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

double ExactSentinel()
{
    constexpr std::uint64_t kBits = 0x7ff8dead0000beefULL;  // a NaN that no reader produces
    double d;
    std::memcpy(&d, &kBits, sizeof d);
    return d;
}

// The same arrays for the doubles of a read that keeps them, kept at their sentinel too.
void ReadExactWithOurReader(int skipLines, int maxPoints, Points& p)
{
    static std::vector<float> xs(kMaxPoints + kSlack, Sentinel());
    static std::vector<float> ys(kMaxPoints + kSlack, Sentinel());
    static std::vector<double> xExact(kMaxPoints + kSlack, ExactSentinel());
    static std::vector<double> yExact(kMaxPoints + kSlack, ExactSentinel());
    static const std::vector<double> untouched(kMaxPoints + kSlack, ExactSentinel());
    const int count = ReadDataFile(InputPath().c_str(), skipLines, xs.data(), ys.data(),
                                   xExact.data(), yExact.data(), maxPoints, {});
    const std::size_t tailBytes = (xExact.size() - count) * sizeof(double);
    if (count != p.count || std::memcmp(xExact.data() + count, untouched.data(), tailBytes) != 0 ||
        std::memcmp(yExact.data() + count, untouched.data(), tailBytes) != 0 ||
        (count > 0 && (std::memcmp(xs.data(), p.x.data(), count * sizeof(float)) != 0 ||
                       std::memcmp(ys.data(), p.y.data(), count * sizeof(float)) != 0))) {
        std::fprintf(stderr, "kept exactly, the read stored %d points, without %d, or others\n",
                     count, p.count);
        std::abort();
    }
    p.xExact.assign(xExact.begin(), xExact.begin() + count);
    p.yExact.assign(yExact.begin(), yExact.begin() + count);
    std::fill(xs.begin(), xs.begin() + count, Sentinel());
    std::fill(ys.begin(), ys.begin() + count, Sentinel());
    std::fill(xExact.begin(), xExact.begin() + count, ExactSentinel());
    std::fill(yExact.begin(), yExact.begin() + count, ExactSentinel());
}

// The arrays are made once and every element is kept at the sentinel between runs, so that a
// run costs what the reading costs.
Points ReadWithOurReader(int skipLines, int maxPoints)
{
    static std::vector<float> xs(kMaxPoints + kSlack, Sentinel());
    static std::vector<float> ys(kMaxPoints + kSlack, Sentinel());
    const int count = ReadDataFile(InputPath().c_str(), skipLines, xs.data(), ys.data(), maxPoints);
    if (count < 0 || count > maxPoints)
        std::abort();
    // One memcmp against an untouched copy instead of a loop: an instrumented loop over ten
    // thousand elements would cost more than the reading.
    static const std::vector<float> untouched(kMaxPoints + kSlack, Sentinel());
    const std::size_t tailBytes = (xs.size() - count) * sizeof(float);
    if (std::memcmp(xs.data() + count, untouched.data(), tailBytes) != 0 ||
        std::memcmp(ys.data() + count, untouched.data(), tailBytes) != 0)
        std::abort();
    Points p;
    p.count = count;
    p.x.assign(xs.begin(), xs.begin() + count);
    p.y.assign(ys.begin(), ys.begin() + count);
    std::fill(xs.begin(), xs.begin() + count, Sentinel());
    std::fill(ys.begin(), ys.begin() + count, Sentinel());
    ReadExactWithOurReader(skipLines, maxPoints, p);
    return p;
}

// The same reading done the plain way, with the C library's own functions.
Points ReadWithCLibrary(const std::uint8_t* data, std::size_t size, int skipLines, int maxPoints)
{
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        data += 3;
        size -= 3;
    }
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (!(data[i] == '\r' && i + 1 < size && data[i + 1] == '\n'))
            text += static_cast<char>(data[i]);
    }
    Points p;
    if (text.empty())
        return p;
    std::FILE* f = fmemopen(text.data(), text.size(), "r");
    if (f == nullptr)
        std::abort();
    char* line = nullptr;
    std::size_t room = 0;
    const auto next = [&] { return getline(&line, &room, f) >= 0; };
    bool found = true;
    for (int i = 0; i < skipLines && found; ++i)
        found = next();
    while (found) {
        found = next();
        const std::size_t length = found ? std::strlen(line) : 0;
        if (found && std::strspn(line, "+-.0123456789 eE,\t\n") == length &&
            std::strspn(line, " \t\n") != length)
            break;
    }
    if (found) {
        const bool tab = std::strchr(line, '\t') != nullptr;
        const bool comma = tab || std::strchr(line, ',') != nullptr;
        const char* format = comma ? " %f , %f" : " %f %f";
        const char* exactFormat = comma ? " %lf , %lf" : " %lf %lf";
        float x = 0.0f;
        float y = 0.0f;
        double xExact = 0.0;
        double yExact = 0.0;
        for (;;) {
            if (tab)
                TabsToCommas(line);
            std::sscanf(line, format, &x, &y);
            std::sscanf(line, exactFormat, &xExact, &yExact);
            p.x.push_back(x);
            p.y.push_back(y);
            p.xExact.push_back(xExact);
            p.yExact.push_back(yExact);
            ++p.count;
            if (p.count == maxPoints || !next() || line[0] == '\0' ||
                std::strchr("+-.0123456789 ", line[0]) == nullptr)
                break;
        }
    }
    std::free(line);
    std::fclose(f);
    return p;
}

bool SameReport(const DataReadReport& a, const DataReadReport& b, bool linesCounted)
{
    return a.firstLine == b.firstLine && a.lastLine == b.lastLine &&
           (!linesCounted || a.linesInFile == b.linesInFile) && a.stop == b.stop &&
           a.stopLine == b.stopLine && a.missing == b.missing && a.blockStarts == b.blockStarts;
}

void PrintReport(const char* name, const DataReadReport& r)
{
    std::fprintf(stderr, "%s: lines %lld-%lld of %lld, stop %d at %lld, %lld missing, %zu blocks\n",
                 name, r.firstLine, r.lastLine, r.linesInFile, static_cast<int>(r.stop), r.stopLine,
                 r.missing, r.blockStarts.size());
}

// The points of two reads, bit for bit; a NaN of a gap has one spelling.
template <class Value>
bool SamePoints(const Value* x, const Value* y, const Value* wantX, const Value* wantY,
                std::size_t count)
{
    // An empty vector's data may be null, which memcmp must not be given.
    return count == 0 || (std::memcmp(x, wantX, sizeof(Value) * count) == 0 &&
                          std::memcmp(y, wantY, sizeof(Value) * count) == 0);
}

// A read that keeps the doubles: its floats those of the read without them, its doubles these.
void CheckExact(const char* what, const DataFilePoints& points, const float* x, const float* y,
                const double* xExact, const double* yExact, std::size_t count)
{
    if (points.x.size() != count || points.xExact.size() != count ||
        points.yExact.size() != count ||
        !SamePoints(points.x.data(), points.y.data(), x, y, count) ||
        !SamePoints(points.xExact.data(), points.yExact.data(), xExact, yExact, count)) {
        std::fprintf(stderr, "%s, kept exactly, read %zu points (%zu and %zu doubles) of %zu\n",
                     what, points.x.size(), points.xExact.size(), points.yExact.size(), count);
        std::abort();
    }
}

void PrintExactDifferences(const double* x, const double* y, const double* wantX,
                           const double* wantY, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!SameBits(x[i], wantX[i]) || !SameBits(y[i], wantY[i]))
            std::fprintf(stderr, "point %zu is exactly (%a, %a), the plain reading (%a, %a)\n", i,
                         x[i], y[i], wantX[i], wantY[i]);
    }
}

// The reader against its plain form on the file as it now is, with these options.
void CheckAgainstLineByLine(int skipLines, int maxPoints, bool countRest,
                            const DataReadOptions& options)
{
    static std::vector<float> xs(kMaxPoints + kSlack);
    static std::vector<float> ys(kMaxPoints + kSlack);
    static std::vector<float> wantXs(kMaxPoints + kSlack);
    static std::vector<float> wantYs(kMaxPoints + kSlack);
    const char* const path = InputPath().c_str();
    DataFileRead got;
    if (countRest)
        got = ReadAndCountDataFile(path, skipLines, xs.data(), ys.data(), maxPoints, options);
    else
        got.stored = ReadDataFile(path, skipLines, xs.data(), ys.data(), maxPoints, options);
    DataFileRead want = datafile::ReadLineByLine(path, skipLines, wantXs.data(), wantYs.data(),
                                                 maxPoints, countRest, options);
    if (!countRest)
        want.inFile = 0;
    if (got.stored != want.stored || got.inFile != want.inFile) {
        std::fprintf(stderr, "stored %d and counted %lld, line by line %d and %lld\n", got.stored,
                     got.inFile, want.stored, want.inFile);
        std::abort();
    }
    if (countRest && !SameReport(got.report, want.report, true)) {
        PrintReport("the reader", got.report);
        PrintReport("line by line", want.report);
        std::abort();
    }
    if (!SamePoints(xs.data(), ys.data(), wantXs.data(), wantYs.data(), got.stored)) {
        for (int i = 0; i < got.stored; ++i) {
            if (!SameBits(xs[i], wantXs[i]) || !SameBits(ys[i], wantYs[i]))
                std::fprintf(stderr, "point %d is (%a, %a), line by line (%a, %a)\n", i, xs[i],
                             ys[i], wantXs[i], wantYs[i]);
        }
        std::abort();
    }

    // Again with the doubles: the same floats, and the doubles of the plain reading.
    static std::vector<float> exactXs(kMaxPoints + kSlack);
    static std::vector<float> exactYs(kMaxPoints + kSlack);
    static std::vector<double> xExact(kMaxPoints + kSlack);
    static std::vector<double> yExact(kMaxPoints + kSlack);
    static std::vector<double> wantXExact(kMaxPoints + kSlack);
    static std::vector<double> wantYExact(kMaxPoints + kSlack);
    DataFileRead exact;
    if (countRest)
        exact = ReadAndCountDataFile(path, skipLines, exactXs.data(), exactYs.data(), xExact.data(),
                                     yExact.data(), maxPoints, options);
    else
        exact.stored = ReadDataFile(path, skipLines, exactXs.data(), exactYs.data(), xExact.data(),
                                    yExact.data(), maxPoints, options);
    const DataFileRead plain = datafile::ReadLineByLine(
        path, skipLines, {wantXs.data(), wantYs.data(), wantXExact.data(), wantYExact.data()},
        maxPoints, countRest, options);
    if (exact.stored != got.stored || plain.stored != got.stored ||
        (countRest && (exact.inFile != got.inFile || !SameReport(exact.report, got.report, true) ||
                       !SameReport(plain.report, got.report, true))) ||
        !SamePoints(exactXs.data(), exactYs.data(), xs.data(), ys.data(), got.stored) ||
        !SamePoints(wantXs.data(), wantYs.data(), xs.data(), ys.data(), got.stored)) {
        std::fprintf(stderr, "kept exactly, stored %d and line by line %d, without %d\n",
                     exact.stored, plain.stored, got.stored);
        std::abort();
    }
    if (!SamePoints(xExact.data(), yExact.data(), wantXExact.data(), wantYExact.data(),
                    got.stored)) {
        PrintExactDifferences(xExact.data(), yExact.data(), wantXExact.data(), wantYExact.data(),
                              got.stored);
        std::abort();
    }
}

// The reader of many threads and the following reader against the sequential one, with these
// options and no cap. `followed`: the input ends with its newline, so the following reader
// reads every line.
void CheckOtherReaders(const DataReadOptions& options, std::size_t chunkBytes, bool followed)
{
    static std::vector<float> xs(kMaxPoints + kSlack);
    static std::vector<float> ys(kMaxPoints + kSlack);
    static std::vector<double> xExact(kMaxPoints + kSlack);
    static std::vector<double> yExact(kMaxPoints + kSlack);
    const char* const path = InputPath().c_str();
    const DataFileRead want = ReadAndCountDataFile(path, 0, xs.data(), ys.data(), xExact.data(),
                                                   yExact.data(), kMaxPoints, options);
    const auto stored = static_cast<std::size_t>(want.stored);
    ParallelReadOptions parallel;
    parallel.read = options;
    parallel.chunkBytes = chunkBytes;
    parallel.threads = 3;
    const DataFilePoints owned = ReadDataFilePoints(path, 0, 0, parallel);
    // The doubles across the chunks' edges, into the caller's arrays and into the reader's own.
    {
        // Into the reader's own arrays from the file a chunk at a time, a few bytes held.
        ParallelReadOptions exact = parallel;
        exact.read.exact = true;
        exact.bufferBytes = 1 + chunkBytes % 7;
        CheckExact("the reader of many threads", ReadDataFilePoints(path, 0, 0, exact), xs.data(),
                   ys.data(), xExact.data(), yExact.data(), stored);
        static std::vector<float> px(kMaxPoints + kSlack);
        static std::vector<float> py(kMaxPoints + kSlack);
        static std::vector<double> pxExact(kMaxPoints + kSlack);
        static std::vector<double> pyExact(kMaxPoints + kSlack);
        const ParallelDataFileRead read = ReadAndCountDataFileParallel(
            path, 0, px.data(), py.data(), pxExact.data(), pyExact.data(), kMaxPoints, parallel);
        if (read.stored != want.stored ||
            !SamePoints(px.data(), py.data(), xs.data(), ys.data(), stored) ||
            !SamePoints(pxExact.data(), pyExact.data(), xExact.data(), yExact.data(), stored)) {
            std::fprintf(stderr,
                         "the reader of many threads into the caller's arrays, kept "
                         "exactly, stored %d points, sequential %d\n",
                         read.stored, want.stored);
            if (read.stored == want.stored)
                PrintExactDifferences(pxExact.data(), pyExact.data(), xExact.data(), yExact.data(),
                                      stored);
            std::abort();
        }
    }
    if (owned.x.size() != stored || owned.inFile != want.inFile ||
        !SameReport(owned.report, want.report, true) ||
        !SamePoints(owned.x.data(), owned.y.data(), xs.data(), ys.data(), stored)) {
        std::fprintf(stderr, "the reader of many threads read %zu of %lld points, sequential %d\n",
                     owned.x.size(), owned.inFile, want.stored);
        PrintReport("many threads", owned.report);
        PrintReport("sequential", want.report);
        std::abort();
    }
    if (!followed)
        return;
    CFollowReader reader;
    reader.SetReadOptions(options);
    CFollowReader::Points points;
    const CFollowReader::Result result = reader.Read(path, points);
    if (points.x.size() != stored || !SameReport(result.report, want.report, false) ||
        !SamePoints(points.x.data(), points.y.data(), xs.data(), ys.data(), stored)) {
        std::fprintf(stderr, "the following reader read %zu points, sequential %d\n",
                     points.x.size(), want.stored);
        PrintReport("following", result.report);
        PrintReport("sequential", want.report);
        std::abort();
    }
    DataReadOptions exact = options;
    exact.exact = true;
    CFollowReader exactReader;
    exactReader.SetReadOptions(exact);
    CFollowReader::Points exactPoints;
    exactReader.Read(path, exactPoints);
    DataFilePoints asRead;
    asRead.x = std::move(exactPoints.x);
    asRead.y = std::move(exactPoints.y);
    asRead.xExact = std::move(exactPoints.xExact);
    asRead.yExact = std::move(exactPoints.yExact);
    CheckExact("the following reader", asRead, xs.data(), ys.data(), xExact.data(), yExact.data(),
               stored);
}

// The read options that a byte chooses, one bit each.
DataReadOptions OptionsOf(std::uint8_t bits, std::uint8_t columns)
{
    DataReadOptions options{1 + columns % 3, 1 + columns / 3 % 3};
    options.skipLines = bits & 1;
    options.comment = (bits & 2) != 0 ? '#' : '\0';
    options.allBlocks = (bits & 4) != 0;
    options.gaps = (bits & 8) != 0;
    if ((bits & 16) != 0)
        options.longestLine = 1 + bits / 32 * 4;
    // x as a time too, in each of the readings that scan one, from the column byte's high part.
    constexpr TimeReading kTimes[] = {TimeReading::None, TimeReading::Automatic, TimeReading::Iso,
                                      TimeReading::Format};
    options.xTime = kTimes[columns / 9 % 4];
    if (options.xTime == TimeReading::Format)
        options.xTimeFormat = "%d-%b-%y %I:%M%p";
    return options;
}

// The report without the values missing, which the more columns add to, and with the names.
bool SameReportButMissing(DataReadReport a, const DataReadReport& b, bool linesCounted)
{
    a.missing = b.missing;
    return SameReport(a, b, linesCounted) && a.fieldNames == b.fieldNames;
}

void FailMore(const char* what, std::size_t column)
{
    std::fprintf(stderr, "with more y columns, %s (column %zu)\n", what, column);
    std::abort();
}

// Each more column of `more` against the y of the read with its field as y.
template <class Value>
void CheckColumn(const char* what, std::size_t column, const std::vector<Value>& more,
                 const std::vector<Value>& y)
{
    if (more.size() != y.size() ||
        (!y.empty() && std::memcmp(more.data(), y.data(), sizeof(Value) * y.size()) != 0))
        FailMore(what, column);
}

void CheckMoreColumns(const DataReadOptions& base, std::uint8_t choice, std::size_t chunkBytes,
                      bool followed)
{
    DataReadOptions options = base;
    options.exact = (choice & 0x80) != 0;
    const std::size_t count = 1 + choice % 3;
    for (std::size_t i = 0; i < count; ++i)
        options.moreYColumns.push_back((choice >> (2 * i + 1)) % 5);
    const char* const path = InputPath().c_str();
    ParallelReadOptions parallel;
    parallel.read = options;
    parallel.chunkBytes = chunkBytes;
    parallel.threads = 3;
    parallel.bufferBytes = chunkBytes;  // most inputs read from the file a chunk at a time
    const DataFilePoints with = ReadDataFilePoints(path, 0, 0, parallel);
    ParallelReadOptions without = parallel;
    without.read.moreYColumns.clear();
    const DataFilePoints plain = ReadDataFilePoints(path, 0, 0, without);
    if (with.x.size() != plain.x.size() || with.inFile != plain.inFile ||
        !SamePoints(with.x.data(), with.y.data(), plain.x.data(), plain.y.data(), plain.x.size()) ||
        with.xExact.size() != plain.xExact.size() ||
        !SamePoints(with.xExact.data(), with.yExact.data(), plain.xExact.data(),
                    plain.yExact.data(), plain.xExact.size()) ||
        !SameReportButMissing(with.report, plain.report, true) || with.moreY.size() != count ||
        with.moreYExact.size() != (options.exact ? count : 0))
        FailMore("the reader of many threads reads other points", 0);

    // The sequential reader and its plain form, into arrays of the test's own.
    const std::size_t stored = plain.x.size();
    std::vector<std::vector<float>> lineMore(count, std::vector<float>(stored + 1));
    std::vector<std::vector<double>> lineMoreExact(count, std::vector<double>(stored + 1));
    std::vector<float*> lineMoreAt;
    std::vector<double*> lineMoreExactAt;
    for (std::size_t i = 0; i < count; ++i) {
        lineMoreAt.push_back(lineMore[i].data());
        lineMoreExactAt.push_back(lineMoreExact[i].data());
    }
    std::vector<float> lx(stored + 1);
    std::vector<float> ly(stored + 1);
    std::vector<double> lxExact(stored + 1);
    std::vector<double> lyExact(stored + 1);
    datafile::PointArrays to{lx.data(),      ly.data(),         lxExact.data(),
                             lyExact.data(), lineMoreAt.data(), lineMoreExactAt.data()};
    const int room = static_cast<int>(stored) + 1;
    const DataFileRead byLine = datafile::ReadLineByLine(path, 0, to, room, true, options);
    const DataFileRead counted = ReadAndCountDataFile(path, 0, lx.data(), ly.data(), room, options);
    if (static_cast<std::size_t>(byLine.stored) != stored ||
        static_cast<std::size_t>(counted.stored) != stored ||
        !SameReportButMissing(byLine.report, with.report, true) ||
        byLine.report.missing != with.report.missing ||
        counted.report.missing != with.report.missing ||
        !SameReportButMissing(counted.report, with.report, true) ||
        byLine.widestLine != with.widestLine || counted.widestLine != with.widestLine)
        FailMore("the sequential readers count otherwise", 0);

    CFollowReader reader;
    reader.SetReadOptions(options);
    CFollowReader::Points points;
    if (followed) {
        const CFollowReader::Result followedRead = reader.Read(path, points);
        if (points.x.size() != with.x.size() ||
            !SamePoints(points.x.data(), points.y.data(), with.x.data(), with.y.data(),
                        with.x.size()) ||
            points.moreY.size() != count ||
            !SameReportButMissing(followedRead.report, with.report, false) ||
            followedRead.report.missing != with.report.missing)
            FailMore("the following reader reads otherwise", 0);
    }
    for (std::size_t i = 0; i < count; ++i) {
        ParallelReadOptions single = without;
        single.read.yColumn = options.moreYColumns[i];
        const DataFilePoints alone = ReadDataFilePoints(path, 0, 0, single);
        CheckColumn("the reader of many threads", i, with.moreY[i], alone.y);
        lineMore[i].resize(stored);
        CheckColumn("the plain reading", i, lineMore[i], alone.y);
        if (options.exact) {
            CheckColumn("the reader of many threads, exactly", i, with.moreYExact[i], alone.yExact);
            lineMoreExact[i].resize(stored);
            CheckColumn("the plain reading, exactly", i, lineMoreExact[i], alone.yExact);
        }
        if (followed) {
            CheckColumn("the following reader", i, points.moreY[i], alone.y);
            if (options.exact)
                CheckColumn("the following reader, exactly", i, points.moreYExact[i], alone.yExact);
        }
    }
}

void CheckAllAgainstLineByLine(const std::uint8_t* data, std::size_t size)
{
    CheckAgainstLineByLine(0, kMaxPoints, false, {});
    if (size >= 3) {
        const int skipLines = data[0] % 4;
        const int maxPoints = 1 + data[1] % 8;
        CheckAgainstLineByLine(skipLines, maxPoints, true, {});
        const DataReadOptions columns{1 + data[2] % 3, 1 + data[2] / 3 % 3};
        CheckAgainstLineByLine(skipLines, kMaxPoints, false, columns);
    }
    if (size >= 4) {
        const DataReadOptions options = OptionsOf(data[3], data[2]);
        CheckAgainstLineByLine(0, kMaxPoints, true, options);
        CheckAgainstLineByLine(data[0] % 4, 1 + data[1] % 8, true, options);
    }
}

// The input after header lines that take the first buffer fill up to a few bytes short of its
// end, the number of bytes the input's last byte says.
void WritePadded(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kFill = 64 * 1024;
    static std::string padded;
    const std::size_t header = kFill - 1 - (size > 0 ? data[size - 1] % 64 : 0);
    padded.assign(header, 'h');
    for (std::size_t at = 99; at < header; at += 100)
        padded[at] = '\n';
    padded.back() = '\n';
    padded.append(reinterpret_cast<const char*>(data), size);
    WriteInput(reinterpret_cast<const std::uint8_t*>(padded.data()), padded.size());
}

bool IsUtf16(const std::uint8_t* data, std::size_t size)
{
    return size >= 2 &&
           ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
}

// A start that is a compression format's magic number: the readers take the file for a
// compressed one (data/Decompress.h), which the other ways of reading do not.
bool IsCompressed(const std::uint8_t* data, std::size_t size)
{
    return CompressionOfStart(data, size) != Compression::None;
}

bool DiffersOnPurpose(const std::uint8_t* data, std::size_t size)
{
    return IsUtf16(data, size) || IsCompressed(data, size) ||
           std::memchr(data, '\0', size) != nullptr ||
           std::string_view(reinterpret_cast<const char*>(data), size).find_first_of("iInNxX") !=
               std::string_view::npos;
}

void Check(const std::uint8_t* data, std::size_t size, int skipLines, int maxPoints)
{
    const Points ours = ReadWithOurReader(skipLines, maxPoints);
    if (DiffersOnPurpose(data, size))
        return;
    const Points theirs = ReadWithCLibrary(data, size, skipLines, maxPoints);
    if (ours.count != theirs.count) {
        std::fprintf(stderr, "count %d, the C library's reading gives %d\n", ours.count,
                     theirs.count);
        std::abort();
    }
    for (int i = 0; i < ours.count; ++i) {
        if (!SameBits(ours.x[i], theirs.x[i]) || !SameBits(ours.y[i], theirs.y[i])) {
            std::fprintf(stderr, "point %d is (%a, %a), the C library's reading gives (%a, %a)\n",
                         i, ours.x[i], ours.y[i], theirs.x[i], theirs.y[i]);
            std::abort();
        }
        if (!SameBits(ours.xExact[i], theirs.xExact[i]) ||
            !SameBits(ours.yExact[i], theirs.yExact[i])) {
            std::fprintf(stderr,
                         "point %d is exactly (%a, %a), the C library's reading gives (%a, %a)\n",
                         i, ours.xExact[i], ours.yExact[i], theirs.xExact[i], theirs.yExact[i]);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteInput(data, size);
    Check(data, size, 0, kMaxPoints);
    // A second reading with a few lines skipped and a small maximum reaches the ends of the
    // arrays and the skipping far more often.
    if (size >= 2)
        Check(data, size, data[0] % 4, 1 + data[1] % 8);
    CheckAllAgainstLineByLine(data, size);
    // The last byte of a UTF-16 text is half of a code unit: the text's own end is not known.
    if (size >= 4 && !IsCompressed(data, size))
        CheckOtherReaders(OptionsOf(data[3], data[2]), 1 + data[1] % 16,
                          data[size - 1] == '\n' && !IsUtf16(data, size));
    if (size >= 5 && !IsCompressed(data, size))
        CheckMoreColumns(OptionsOf(data[3], data[2]), data[4], 1 + data[1] % 16,
                         data[size - 1] == '\n' && !IsUtf16(data, size));
    // The padded file costs a few times the rest; one input in four is enough for the end of a
    // fill to meet every kind of line.
    if (size > 0 && data[0] % 4 == 0) {
        WritePadded(data, size);
        CheckAllAgainstLineByLine(data, size);
    }
    return 0;
}
