#include "data/OnePassRead.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "data/DataFileRules.h"
#include "data/Descriptor.h"
#include "data/LineReader.h"
#include "data/TextSource.h"

namespace {

// The least room tried when the system refuses a larger reservation.
constexpr std::size_t kLeastRoom = std::size_t{1} << 20;

// Room for up to Capacity() points, reserved without being committed: a page of memory is
// taken only once a point is written into it, so that room for the most points a read may
// store costs what the points read cost. The count is not known before the text has been read
// through, and a text read once cannot be counted first.
class PointRoom {
public:
    PointRoom() = default;
    PointRoom(const PointRoom&) = delete;
    PointRoom& operator=(const PointRoom&) = delete;
    ~PointRoom() { Release(); }

    // Room for `capacity` points, their doubles too with `exact`, and `moreColumns` more y
    // values each, or as many as the system reserves, no fewer than a million (or `capacity`,
    // when that is less); false when there is none.
    bool Reserve(std::size_t capacity, bool exact, std::size_t moreColumns = 0)
    {
        for (std::size_t room = capacity;; room /= 2) {
            if (Map(room, exact, moreColumns))
                return true;
            if (room <= kLeastRoom)
                return false;
        }
    }
    // The room's arrays; the doubles' null without `exact`.
    const datafile::PointArrays& Arrays() const { return m_arrays; }
    std::size_t Capacity() const { return m_capacity; }

private:
    template <class Value>
    static Value* MapArray(std::size_t count)
    {
        void* const memory = mmap(nullptr, count * sizeof(Value), PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        return memory == MAP_FAILED ? nullptr : static_cast<Value*>(memory);
    }
    bool Map(std::size_t room, bool exact, std::size_t moreColumns)
    {
        Release();
        m_capacity = room;
        m_arrays.x = MapArray<float>(room);
        m_arrays.y = MapArray<float>(room);
        if (exact) {
            m_arrays.xExact = MapArray<double>(room);
            m_arrays.yExact = MapArray<double>(room);
        }
        bool mapped = m_arrays.x != nullptr && m_arrays.y != nullptr &&
                      (!exact || (m_arrays.xExact != nullptr && m_arrays.yExact != nullptr));
        m_moreY.assign(moreColumns, nullptr);
        m_moreYExact.assign(exact ? moreColumns : 0, nullptr);
        for (float*& column : m_moreY)
            mapped = mapped && (column = MapArray<float>(room)) != nullptr;
        for (double*& column : m_moreYExact)
            mapped = mapped && (column = MapArray<double>(room)) != nullptr;
        if (moreColumns > 0) {
            m_arrays.moreY = m_moreY.data();
            m_arrays.moreYExact = exact ? m_moreYExact.data() : nullptr;
        }
        if (!mapped) {
            Release();
            return false;
        }
        return true;
    }
    template <class Value>
    void Unmap(Value*& values)
    {
        if (values != nullptr)
            munmap(values, m_capacity * sizeof(Value));
        values = nullptr;
    }
    void Release()
    {
        Unmap(m_arrays.x);
        Unmap(m_arrays.y);
        Unmap(m_arrays.xExact);
        Unmap(m_arrays.yExact);
        for (float*& column : m_moreY)
            Unmap(column);
        for (double*& column : m_moreYExact)
            Unmap(column);
        m_arrays.moreY = nullptr;
        m_arrays.moreYExact = nullptr;
        m_capacity = 0;
    }

    datafile::PointArrays m_arrays;
    std::vector<float*> m_moreY;
    std::vector<double*> m_moreYExact;
    std::size_t m_capacity = 0;
};

// Copies the first `count` of the room's points out into `points`.
void TakePoints(const datafile::PointArrays& room, std::size_t count, DataFilePoints& points)
{
    points.x.assign(room.x, room.x + count);
    points.y.assign(room.y, room.y + count);
    if (room.xExact != nullptr) {
        points.xExact.assign(room.xExact, room.xExact + count);
        points.yExact.assign(room.yExact, room.yExact + count);
    }
    for (std::size_t i = 0; room.moreY != nullptr && i < points.moreY.size(); ++i)
        points.moreY[i].assign(room.moreY[i], room.moreY[i] + count);
    for (std::size_t i = 0; room.moreYExact != nullptr && i < points.moreYExact.size(); ++i)
        points.moreYExact[i].assign(room.moreYExact[i], room.moreYExact[i] + count);
}

// The read itself, from a line reader on a source made for it.
DataFilePoints ReadInOnePass(CLineReader& reader, int skipLines, std::size_t maxPoints,
                             const ParallelReadOptions& options, std::string* problem)
{
    DataFilePoints points;
    points.sequential = true;
    const bool exact = options.read.exact;
    const std::size_t moreColumns = options.read.moreYColumns.size();
    points.moreY.resize(moreColumns);
    points.moreYExact.resize(exact ? moreColumns : 0);
    const std::size_t limit =
        std::min(options.pointLimit != 0 ? options.pointLimit
                                         : datafile::HalfOfMemoryInPoints(exact, moreColumns),
                 kMostOwnedPoints);
    const std::size_t cap =
        maxPoints != 0 ? std::min(maxPoints, kMostOwnedPoints) : kMostOwnedPoints;
    PointRoom room;
    if (!room.Reserve(std::max<std::size_t>(std::min(cap, limit), 1), exact, moreColumns)) {
        points.error = "there is not enough memory for the points of this file";
        return points;
    }
    // Within kMostOwnedPoints the room is an int.
    const DataFileRead read = datafile::ReadPointsFrom(
        reader, skipLines, room.Arrays(), static_cast<int>(room.Capacity()), true, options.read);
    CTextSource& source = reader.Source();
    // Damage after the points is damage all the same.
    source.ReadToEnd();
    if (source.Cancelled()) {
        points.cancelled = true;
        return points;
    }
    if (!source.Problem().empty()) {
        if (problem != nullptr)
            *problem = source.Problem();
        return points;
    }
    points.inFile = read.inFile;
    points.widestLine = read.widestLine;
    points.report = read.report;
    const auto inFile = static_cast<std::size_t>(read.inFile);
    if (std::min(inFile, cap) > room.Capacity()) {
        points.error = datafile::TooManyPoints(read.inFile);
        return points;
    }
    try {
        TakePoints(room.Arrays(), static_cast<std::size_t>(read.stored), points);
    } catch (const std::bad_alloc&) {
        points.Drop();
        points.error = datafile::TooManyPoints(read.inFile);
    }
    return points;
}

}  // namespace

Compression DataFileCompression(const char* path)
{
    std::string problem;
    std::size_t size = 0;
    const Descriptor file(datafile::OpenPlainDescriptor(path, problem, size));
    if (file.Get() < 0)
        return Compression::None;
    unsigned char start[kCompressionMagicBytes];
    const ssize_t got = pread(file.Get(), start, sizeof start, 0);
    return got > 0 ? CompressionOfStart(start, static_cast<std::size_t>(got)) : Compression::None;
}

DataFilePoints ReadCompressedDataFilePoints(const char* path, int skipLines, std::size_t maxPoints,
                                            const ParallelReadOptions& options,
                                            std::string* problem)
{
    std::string openProblem;
    std::size_t size = 0;
    const Descriptor file(datafile::OpenPlainDescriptor(path, openProblem, size));
    if (file.Get() < 0) {
        DataFilePoints nothing;
        nothing.sequential = true;
        nothing.moreY.resize(options.read.moreYColumns.size());
        nothing.moreYExact.resize(options.read.exact ? nothing.moreY.size() : 0);
        return nothing;
    }
    TextSourceOptions source;
    // The points go into room of the read's own, dropped on damage: one pass is enough.
    source.wholeBeforeText = false;
    source.decompressAhead = true;
    source.cancel = options.cancel;
    if (options.progress && size > 0) {
        source.progress = [&options, size](std::uint64_t bytes) {
            options.progress(
                std::min(0.99, static_cast<double>(bytes) / static_cast<double>(size)));
        };
    }
    // The text is larger than the file: a buffer of the line reader's largest.
    CLineReader reader(file.Get(), SIZE_MAX, source);
    DataFilePoints points = ReadInOnePass(reader, skipLines, maxPoints, options, problem);
    if (options.progress && !points.cancelled)
        options.progress(1.0);
    return points;
}

DataFilePoints ReadDataStreamPoints(int descriptor, int skipLines, std::size_t maxPoints,
                                    const ParallelReadOptions& options,
                                    const std::function<void(std::uint64_t)>& bytesRead,
                                    std::string* problem)
{
    TextSourceOptions source;
    source.stream = true;
    source.decompressAhead = true;
    source.cancel = options.cancel;
    source.progress = bytesRead;
    CLineReader reader(descriptor, SIZE_MAX, source);
    return ReadInOnePass(reader, skipLines, maxPoints, options, problem);
}
