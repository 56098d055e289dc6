#include "data/ParallelRead.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/LineReader.h"
#include "data/NumberScan.h"
#include "data/TextSource.h"

namespace {

// The line reader gives a line whole while its text before the newline is at most 198
// characters (199 with the newline); a last line without a newline may have 199.
constexpr std::size_t kLongestLine = CLineReader::kMaxLine - 1;
constexpr std::size_t kLongestLastLine = CLineReader::kMaxLine;

// Below this a chunk costs more to hand out than to read; a file of a few chunks is read on
// the calling thread alone.
constexpr std::size_t kLeastChunkBytes = 256 * 1024;
// A few chunks a thread, so that a thread slowed by others on the machine holds up little.
constexpr std::size_t kChunksPerThread = 4;
constexpr std::size_t kCacheLine = 64;
// How often the walk through the file's start looks at the cancel flag.
constexpr long kLinesBetweenCancelLooks = 1 << 16;

// A chunk's points start as this NaN; the scan never gives a NaN (no "nan" is a number, and
// every number rounds to a float or an infinity), so a point that still holds it after the
// chunk's pass had that number from before the chunk.
constexpr std::uint32_t kUnsetBits = 0x7fc0beef;

bool IsUnset(float value) { return std::bit_cast<std::uint32_t>(value) == kUnsetBits; }

bool Cancelled(const ParallelReadOptions& options)
{
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

// One line of the loaded text, cut as the line reader cuts it, for a line it gives whole.
struct Line {
    // The text before the newline, without the carriage return of a CR LF; what the rules
    // look at (they answer for it as for the text with its newline).
    std::string_view text;
    // The end of what the scan reads: the text and one byte more where a newline follows, as
    // long as the line reader's line (the byte is the newline, or the carriage return of a CR
    // LF, white space either way).
    const char* scanEnd;
    const char* next;  // the start of the next line
    bool tooLong;      // the line reader would give it in pieces
};

Line CutLine(const char* p, const char* end)
{
    const auto* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
    if (newline == nullptr) {
        const std::size_t length = end - p;
        return {{p, length}, end, end, length > kLongestLastLine};
    }
    const char* textEnd = newline > p && newline[-1] == '\r' ? newline - 1 : newline;
    const std::size_t length = textEnd - p;
    return {{p, length}, textEnd + 1, newline + 1, length > kLongestLine};
}

// The file's bytes in memory of our own, read by several threads side by side. Not a mapping:
// a file cut short under a mapping ends the process with SIGBUS at the next touch of a page
// that is gone, while a file cut short under a read just reads shorter.
class LoadedFile {
public:
    // Reads up to `size` bytes of fd (its size when the read began); false when a read fails
    // or memory cannot be had, for the sequential reader to take the file instead.
    bool Load(int fd, std::size_t size, unsigned threads)
    {
        // Room after the text, in zeros, for the scan to read a word at a time.
        constexpr std::size_t kSlack = 4096;
        m_data.reset(new (std::nothrow) char[size + kSlack]);
        if (!m_data)
            return false;
        // Pieces of a few megabytes, taken by the threads as they come free.
        constexpr std::size_t kPiece = std::size_t{4} << 20;
        const std::size_t pieces = (size + kPiece - 1) / kPiece;
        std::vector<std::size_t> got(pieces, 0);
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        auto readPieces = [&] {
            for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
                const std::size_t from = i * kPiece;
                const std::size_t want = std::min(kPiece, size - from);
                std::size_t have = 0;
                while (have < want) {
                    const ssize_t n = pread(fd, m_data.get() + from + have, want - have,
                                            static_cast<off_t>(from + have));
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0)
                        failed.store(true, std::memory_order_relaxed);
                    if (n <= 0)
                        break;
                    have += static_cast<std::size_t>(n);
                }
                got[i] = have;
            }
        };
        const unsigned helpers =
            static_cast<unsigned>(std::min<std::size_t>(threads > 0 ? threads - 1 : 0, pieces));
        std::vector<std::thread> workers;
        try {
            for (unsigned t = 0; t < helpers; ++t)
                workers.emplace_back(readPieces);
        } catch (const std::system_error&) {
            // Fewer threads than asked for: the ones there are read the rest.
        }
        readPieces();
        for (std::thread& worker : workers)
            worker.join();
        if (failed.load())
            return false;
        // A file cut short while it was read ends where the first piece came up short.
        m_size = 0;
        for (std::size_t i = 0; i < pieces; ++i) {
            m_size += got[i];
            if (got[i] < std::min(kPiece, size - i * kPiece))
                break;
        }
        std::memset(m_data.get() + m_size, 0, kSlack);
        m_readable = m_data.get() + m_size + kSlack;
        return true;
    }

    const char* Begin() const { return m_data.get(); }
    const char* End() const { return Begin() + m_size; }
    const char* Readable() const { return m_readable; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    const char* m_readable = nullptr;
};

// How many threads read: the options' count, or one per hardware thread.
unsigned ThreadCount(const ParallelReadOptions& options)
{
    return options.threads != 0 ? options.threads
                                : std::max(1u, std::thread::hardware_concurrency());
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The end of what is read of the loaded text [begin, end) of fd: all of it, unless its last
// line lacks a newline and the file is no longer as long as the text (a writer in the middle
// of that line, or a file cut while it was read), when that line is left out, as the
// sequential reader leaves it.
const char* EndOfWholeLines(const char* begin, const char* end, int fd)
{
    if (begin == end || end[-1] == '\n' || FileEndsAt(fd, static_cast<std::uint64_t>(end - begin)))
        return end;
    const void* const newline = memrchr(begin, '\n', static_cast<std::size_t>(end - begin));
    return newline != nullptr ? static_cast<const char*>(newline) + 1 : begin;
}

// Runs work(i) for every i < count on up to `threads` threads, the calling thread among them,
// each taking the next i as it comes free, and none once the read is cancelled. afterOwn(done)
// runs on the calling thread after each of its own, with how many are done. Returns false when
// the read was cancelled.
template <class Work, class AfterOwn>
bool ForEachChunk(std::size_t count, unsigned threads, const ParallelReadOptions& options,
                  const Work& work, const AfterOwn& afterOwn)
{
    // Each counter on a cache line of its own: taking a chunk must not slow the other threads'
    // reads of what lies beside them on the calling thread's stack.
    alignas(kCacheLine) std::atomic<std::size_t> next{0};
    alignas(kCacheLine) std::atomic<std::size_t> done{0};
    auto take = [&](bool own) {
        while (!Cancelled(options)) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            work(i);
            const std::size_t finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
            if (own)
                afterOwn(finished);
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min<std::size_t>(threads, count);
    for (std::size_t t = 1; t < wanted; ++t) {
        try {
            helpers.emplace_back(take, false);
        } catch (const std::system_error&) {
            break;  // out of threads: the ones there are read it all the same
        }
    }
    take(true);
    for (std::thread& helper : helpers)
        helper.join();
    return !Cancelled(options);
}

// What a chunk's first pass finds: how many lines go on the block, and what stops it.
enum class Stop { None, BlockEnds, LongLine };
struct ChunkCount {
    std::size_t lines = 0;
    Stop stop = Stop::None;
};

ChunkCount CountChunk(const char* p, const char* end)
{
    ChunkCount count;
    while (p < end) {
        const Line line = CutLine(p, end);
        // A long line's first piece starts as the line does, so only one that goes on the
        // block needs the sequential reader's pieces.
        if (!datafile::ContinuesBlock(line.text)) {
            count.stop = Stop::BlockEnds;
            break;
        }
        if (line.tooLong) {
            count.stop = Stop::LongLine;
            break;
        }
        ++count.lines;
        p = line.next;
    }
    return count;
}

// Where the points go once their number is known: the caller's arrays, or owned ones.
class PointSink {
public:
    virtual ~PointSink() = default;
    // Room for `count` of the file's `inFile` points, or false with `error` said.
    virtual bool Place(std::size_t count, long long inFile, float*& x, float*& y,
                       std::string& error) = 0;
};

enum class Outcome { Read, Sequential, Cancelled, Failed };

struct LoadedRead {
    Outcome outcome = Outcome::Read;
    std::size_t stored = 0;
    long long inFile = 0;
    int widestLine = 0;
    std::string error;
};

// The read itself. maxPoints 0 is no cap.
LoadedRead ReadLoaded(const char* path, int skipLines, std::size_t maxPoints, PointSink& sink,
                      const ParallelReadOptions& options)
{
    LoadedRead result;
    std::string problem;
    const std::unique_ptr<std::FILE, FileCloser> file(datafile::OpenPlainFile(path, problem));
    if (!file)
        return result;  // as the sequential reader: nothing to read
    struct stat info {};
    LoadedFile loaded;
    if (fstat(fileno(file.get()), &info) != 0 || info.st_size <= 0 ||
        !loaded.Load(fileno(file.get()), static_cast<std::size_t>(info.st_size),
                     ThreadCount(options))) {
        result.outcome = Outcome::Sequential;
        return result;
    }
    if (options.loaded)
        options.loaded();
    const char* p = loaded.Begin();
    if (loaded.End() - p >= 2 &&
        ((p[0] == '\xff' && p[1] == '\xfe') || (p[0] == '\xfe' && p[1] == '\xff'))) {
        result.outcome = Outcome::Sequential;  // UTF-16: its text is not these bytes
        return result;
    }
    const char* const end = EndOfWholeLines(p, loaded.End(), fileno(file.get()));
    const char* const readable = loaded.Readable();
    if (end - p >= 3 && std::memcmp(p, "\xef\xbb\xbf", 3) == 0)
        p += 3;

    // The file's start, a line at a time, as the sequential reader walks it: a line to go on
    // with, or what ends the walk instead.
    long linesWalked = 0;
    Line line{};
    auto walk = [&]() -> std::optional<Outcome> {
        if (p == end)
            return Outcome::Read;  // no more lines: nothing to read, as there
        if (++linesWalked % kLinesBetweenCancelLooks == 0 && Cancelled(options))
            return Outcome::Cancelled;
        line = CutLine(p, end);
        if (line.tooLong)
            return Outcome::Sequential;
        p = line.next;
        return std::nullopt;
    };
    for (int i = 0; i < skipLines; ++i) {
        if (const std::optional<Outcome> stop = walk()) {
            result.outcome = *stop;
            return result;
        }
    }
    do {
        if (const std::optional<Outcome> stop = walk()) {
            result.outcome = *stop;
            return result;
        }
    } while (!datafile::IsFirstDataLine(line.text));

    const numberscan::PairForm form = datafile::FormOf(datafile::ChooseSeparator(line.text));
    float firstX = 0.0f;
    float firstY = 0.0f;
    const int xColumn = options.read.xColumn;
    const int yColumn = options.read.yColumn;
    const int firstFields = numberscan::ScanFields(line.text.data(), line.scanEnd, readable, form,
                                                   xColumn, yColumn, firstX, firstY);

    // The rest of the file in chunks cut at line ends.
    const unsigned threads = ThreadCount(options);
    const std::size_t blockBytes = static_cast<std::size_t>(end - p);
    const std::size_t chunkBytes =
        options.chunkBytes != 0
            ? options.chunkBytes
            : std::max(kLeastChunkBytes, blockBytes / (threads * kChunksPerThread) + 1);
    std::vector<const char*> edges{p};
    while (edges.back() < end) {
        const char* from = edges.back();
        if (static_cast<std::size_t>(end - from) <= chunkBytes) {
            edges.push_back(end);
            break;
        }
        const char* cut = from + chunkBytes - 1;
        const auto* newline = static_cast<const char*>(std::memchr(cut, '\n', end - cut));
        edges.push_back(newline != nullptr ? newline + 1 : end);
    }
    const std::size_t chunks = edges.size() - 1;

    // Reporting weighs the second pass, which reads the numbers, as three of the first.
    std::size_t parseChunks = 0;
    const auto report = [&](double countedPart, double parsedPart) {
        if (options.progress)
            options.progress(0.25 * countedPart + 0.75 * parsedPart);
    };

    // First pass: the lines of each chunk that go on the block.
    std::vector<ChunkCount> counts(chunks);
    if (!ForEachChunk(
            chunks, threads, options,
            [&](std::size_t i) { counts[i] = CountChunk(edges[i], edges[i + 1]); },
            [&](std::size_t done) { report(static_cast<double>(done) / chunks, 0.0); })) {
        result.outcome = Outcome::Cancelled;
        return result;
    }

    // In file order: where the block ends, and where each chunk's first point goes.
    std::vector<std::size_t> firstPoint(chunks + 1);
    std::size_t inFile = 1;  // the first data line
    std::size_t blockChunks = 0;
    for (; blockChunks < chunks; ++blockChunks) {
        const ChunkCount& count = counts[blockChunks];
        firstPoint[blockChunks] = inFile;
        inFile += count.lines;
        if (count.stop == Stop::LongLine) {
            result.outcome = Outcome::Sequential;
            return result;
        }
        if (count.stop == Stop::BlockEnds) {
            ++blockChunks;
            break;
        }
    }
    const std::size_t stored = maxPoints != 0 ? std::min(inFile, maxPoints) : inFile;
    result.inFile = static_cast<long long>(inFile);

    float* xs = nullptr;
    float* ys = nullptr;
    if (!sink.Place(stored, result.inFile, xs, ys, result.error)) {
        result.outcome = Outcome::Failed;
        return result;
    }
    xs[0] = firstX;
    ys[0] = firstY;
    while (parseChunks < blockChunks && firstPoint[parseChunks] < stored)
        ++parseChunks;

    // Second pass: each chunk's points, those of its first lines that lack a number marked,
    // and the most fields a line of it had.
    std::vector<int> widest(parseChunks, 0);
    const auto parse = [&](std::size_t i) {
        // What the loop needs, in registers and on this thread's stack only.
        const std::size_t first = firstPoint[i];
        const std::size_t last = first + std::min(counts[i].lines, stored - first);
        const char* at = edges[i];
        const char* const chunkEnd = edges[i + 1];
        const char* const readableEnd = readable;
        const numberscan::PairForm lineForm = form;
        const int xField = xColumn;
        const int yField = yColumn;
        float* const x = xs;
        float* const y = ys;
        float lastX = std::bit_cast<float>(kUnsetBits);
        float lastY = std::bit_cast<float>(kUnsetBits);
        int chunkWidest = 0;
        for (std::size_t k = first; k < last; ++k) {
            const Line pointLine = CutLine(at, chunkEnd);
            const int fields =
                numberscan::ScanFields(pointLine.text.data(), pointLine.scanEnd, readableEnd,
                                       lineForm, xField, yField, lastX, lastY);
            chunkWidest = std::max(chunkWidest, fields);
            x[k] = lastX;
            y[k] = lastY;
            at = pointLine.next;
        }
        widest[i] = chunkWidest;
    };
    if (!ForEachChunk(parseChunks, threads, options, parse, [&](std::size_t done) {
            report(1.0, static_cast<double>(done) / parseChunks);
        })) {
        result.outcome = Outcome::Cancelled;
        return result;
    }

    // In file order, a marked number is the one the point before the chunk ended with.
    for (std::size_t i = 0; i < parseChunks; ++i) {
        const std::size_t first = firstPoint[i];
        const std::size_t last = std::min(first + counts[i].lines, stored);
        for (std::size_t k = first; k < last && IsUnset(xs[k]); ++k)
            xs[k] = xs[first - 1];
        for (std::size_t k = first; k < last && IsUnset(ys[k]); ++k)
            ys[k] = ys[first - 1];
    }
    report(1.0, 1.0);
    result.stored = stored;
    result.widestLine = firstFields;
    for (const int chunkWidest : widest)
        result.widestLine = std::max(result.widestLine, chunkWidest);
    return result;
}

class CallerArrays : public PointSink {
public:
    CallerArrays(float* x, float* y) : m_x(x), m_y(y) {}
    bool Place(std::size_t, long long, float*& x, float*& y, std::string&) override
    {
        x = m_x;
        y = m_y;
        return true;
    }

private:
    float* m_x;
    float* m_y;
};

std::size_t HalfOfMemoryInPoints()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return SIZE_MAX / (2 * sizeof(float));
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize) /
           (2 * sizeof(float));
}

// The file's own count, not the capped one that did not fit: that is the number the user knows
// the file by.
std::string TooManyPoints(long long inFile)
{
    return "The file holds " + std::to_string(inFile) + " points, more than there is memory for.";
}

class OwnedArrays : public PointSink {
public:
    OwnedArrays(DataFilePoints& points, std::size_t limit)
        : m_points(points), m_limit(std::min(limit, kMostOwnedPoints))
    {}
    bool Place(std::size_t count, long long inFile, float*& x, float*& y,
               std::string& error) override
    {
        if (count > m_limit) {
            error = TooManyPoints(inFile);
            return false;
        }
        try {
            m_points.x.resize(count);
            m_points.y.resize(count);
        } catch (const std::bad_alloc&) {
            m_points.x = {};
            m_points.y = {};
            error = TooManyPoints(inFile);
            return false;
        }
        x = m_points.x.data();
        y = m_points.y.data();
        return true;
    }

private:
    DataFilePoints& m_points;
    std::size_t m_limit;
};

}  // namespace

ParallelDataFileRead ReadAndCountDataFileParallel(const char* path, int skipLines, float* xValues,
                                                  float* yValues, int maxPoints,
                                                  const ParallelReadOptions& options)
{
    ParallelDataFileRead result;
    if (maxPoints <= 0)
        return result;
    CallerArrays sink(xValues, yValues);
    const LoadedRead read =
        ReadLoaded(path, skipLines, static_cast<std::size_t>(maxPoints), sink, options);
    switch (read.outcome) {
    case Outcome::Read:
        result.stored = static_cast<int>(read.stored);
        result.inFile = read.inFile;
        result.widestLine = read.widestLine;
        break;
    case Outcome::Sequential: {
        const DataFileRead sequential =
            ReadAndCountDataFile(path, skipLines, xValues, yValues, maxPoints, options.read);
        result.stored = sequential.stored;
        result.inFile = sequential.inFile;
        result.widestLine = sequential.widestLine;
        result.sequential = true;
        break;
    }
    case Outcome::Cancelled:
    case Outcome::Failed:  // the caller's arrays never fail to be there
        result.cancelled = read.outcome == Outcome::Cancelled;
        break;
    }
    return result;
}

namespace {

// The sequential reader wants its room beforehand: a first read learns how many points there
// are, a second stores them. The file may have changed between the two; what the second
// stored is what there is.
void ReadSequentially(const char* path, int skipLines, std::size_t maxPoints,
                      const ParallelReadOptions& options, PointSink& sink, DataFilePoints& points)
{
    points.sequential = true;
    float x = 0.0f;
    float y = 0.0f;
    const DataFileRead counted = ReadAndCountDataFile(path, skipLines, &x, &y, 1, options.read);
    points.inFile = counted.inFile;
    const auto inFile = static_cast<std::size_t>(counted.inFile);
    const std::size_t stored = maxPoints != 0 ? std::min(inFile, maxPoints) : inFile;
    float* xs = nullptr;
    float* ys = nullptr;
    if (stored == 0 || !sink.Place(stored, counted.inFile, xs, ys, points.error))
        return;
    // Within kMostOwnedPoints, which Place holds to, the count is an int.
    const DataFileRead read =
        ReadAndCountDataFile(path, skipLines, xs, ys, static_cast<int>(stored), options.read);
    points.x.resize(static_cast<std::size_t>(read.stored));
    points.y.resize(points.x.size());
    points.inFile = read.inFile;
    points.widestLine = read.widestLine;
}

}  // namespace

DataFilePoints ReadDataFilePoints(const char* path, int skipLines, std::size_t maxPoints,
                                  const ParallelReadOptions& options)
{
    DataFilePoints points;
    const std::size_t limit = options.pointLimit != 0 ? options.pointLimit : HalfOfMemoryInPoints();
    OwnedArrays sink(points, limit);
    LoadedRead read = ReadLoaded(path, skipLines, maxPoints, sink, options);
    switch (read.outcome) {
    case Outcome::Read:
        points.inFile = read.inFile;
        points.widestLine = read.widestLine;
        break;
    case Outcome::Sequential:
        ReadSequentially(path, skipLines, maxPoints, options, sink, points);
        break;
    case Outcome::Cancelled:
        points.cancelled = true;
        points.x = {};
        points.y = {};
        break;
    case Outcome::Failed:
        points.inFile = read.inFile;
        points.error = std::move(read.error);
        break;
    }
    return points;
}
