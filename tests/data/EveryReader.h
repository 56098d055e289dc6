#pragma once
// The points of one file through each reader of data/, bit for bit, for the tests that hold
// them all to the same answer: the sequential reader with and without its count, its plain
// reference, the reader of many threads into the caller's arrays and into its own, the read on
// a thread of its own, and a follow of the file from its start. With DataReadOptions::exact,
// each reader also keeps the doubles, which come bit for bit beside the floats. With
// DataReadOptions::moreYColumns, the readers that own their arrays give those columns too
// (Reading::more), and every reader its report's names of the fields.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "data/BackgroundRead.h"
#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/FollowRead.h"
#include "data/FollowStream.h"
#include "data/OnePassRead.h"
#include "data/ParallelRead.h"

namespace everyreader {

struct Point {
    float x;
    float y;
};

// x and y of each point, bit for bit, so that -0 and 0 or two nearby floats differ.
using Bits = std::vector<std::uint32_t>;

inline Bits BitsOf(const float* x, const float* y, std::size_t count)
{
    Bits bits;
    for (std::size_t i = 0; i < count; ++i) {
        bits.push_back(std::bit_cast<std::uint32_t>(x[i]));
        bits.push_back(std::bit_cast<std::uint32_t>(y[i]));
    }
    return bits;
}

inline Bits BitsOf(const std::vector<Point>& points)
{
    Bits bits;
    for (const Point& p : points) {
        bits.push_back(std::bit_cast<std::uint32_t>(p.x));
        bits.push_back(std::bit_cast<std::uint32_t>(p.y));
    }
    return bits;
}

// The doubles of each point, x and y, bit for bit: a NaN of a gap, -0 and a denormal are told
// apart from anything else.
using ExactBits = std::vector<std::uint64_t>;

inline ExactBits ExactBitsOf(const double* x, const double* y, std::size_t count)
{
    ExactBits bits;
    for (std::size_t i = 0; i < count; ++i) {
        bits.push_back(std::bit_cast<std::uint64_t>(x[i]));
        bits.push_back(std::bit_cast<std::uint64_t>(y[i]));
    }
    return bits;
}

struct Reading {
    const char* reader;
    Bits points;
    // With DataReadOptions::exact; empty otherwise.
    ExactBits exact = {};
    // What the read's report says of x's times and the missing values, where the reader gives
    // its report: "missing 2, time 2, zoned 1, unzoned 3".
    std::string time = {};
    // The more y columns' floats of each point, column by column, and their doubles, from the
    // readers that own their arrays; an array of another length than the points' shows as one
    // with a mark no float has.
    std::vector<Bits> more = {};
    std::vector<ExactBits> moreExact = {};
    // The report's names of the fields, each followed by '|'.
    std::string names = {};
};

inline std::string TimeOf(const DataReadReport& report)
{
    return "missing " + std::to_string(report.missing) + ", time " +
           std::to_string(static_cast<int>(report.xTime)) + ", zoned " +
           std::to_string(report.xZoned) + ", unzoned " + std::to_string(report.xUnzoned);
}

// The y floats of a reading's points (every second of Reading::points), and their doubles.
inline Bits YOf(const Reading& reading)
{
    Bits y;
    for (std::size_t i = 1; i < reading.points.size(); i += 2)
        y.push_back(reading.points[i]);
    return y;
}
inline ExactBits YExactOf(const Reading& reading)
{
    ExactBits y;
    for (std::size_t i = 1; i < reading.exact.size(); i += 2)
        y.push_back(reading.exact[i]);
    return y;
}

inline std::string NamesOf(const DataReadReport& report)
{
    std::string names;
    for (const std::string& name : report.fieldNames)
        names += name + "|";
    return names;
}

// The more y columns of an owned reader's points into the reading.
inline void AddMore(Reading& reading, std::size_t points,
                    const std::vector<std::vector<float>>& more,
                    const std::vector<std::vector<double>>& moreExact)
{
    for (const std::vector<float>& column : more) {
        Bits bits;
        for (float value : column)
            bits.push_back(std::bit_cast<std::uint32_t>(value));
        if (column.size() != points)
            bits.push_back(~std::uint32_t{0});
        reading.more.push_back(std::move(bits));
    }
    for (const std::vector<double>& column : moreExact) {
        ExactBits bits;
        for (double value : column)
            bits.push_back(std::bit_cast<std::uint64_t>(value));
        if (column.size() != points)
            bits.push_back(~std::uint64_t{0});
        reading.moreExact.push_back(std::move(bits));
    }
}

// A reading of an owned reader's points, with the more y columns and the names.
template <class Points>
Reading OwnedReading(const char* reader, const Points& points, const DataReadReport& report)
{
    Reading reading{reader, BitsOf(points.x.data(), points.y.data(), points.x.size()),
                    ExactBitsOf(points.xExact.data(), points.yExact.data(),
                                std::min(points.xExact.size(), points.yExact.size())),
                    TimeOf(report)};
    AddMore(reading, points.x.size(), points.moreY, points.moreYExact);
    reading.names = NamesOf(report);
    return reading;
}

// Reads path with every reader, up to `room` points, with these options; `follow` adds the
// follow reader, which leaves out a last line without its newline, as a writer may be in the
// middle of it. With options.exact, the readers into the caller's arrays are given arrays for
// the doubles, and the others are asked to keep them; an owned reader that gives doubles of
// another count than its floats shows as a reading of another length, and one that gives
// doubles unasked as a reading with doubles.
inline std::vector<Reading> ReadWithEveryReader(const std::string& path,
                                                const DataReadOptions& options, bool follow = true,
                                                int room = 100000)
{
    std::vector<Reading> readings;
    const auto size = static_cast<std::size_t>(room);
    std::vector<float> x(size);
    std::vector<float> y(size);
    std::vector<double> xExact(options.exact ? size : 0);
    std::vector<double> yExact(xExact.size());
    double* const xs = options.exact ? xExact.data() : nullptr;
    double* const ys = options.exact ? yExact.data() : nullptr;
    const char* const name = path.c_str();
    auto stored = [&](const char* reader, int count, const DataReadReport& report) {
        const auto n = static_cast<std::size_t>(count);
        Reading reading{reader, BitsOf(x.data(), y.data(), n)};
        if (options.exact)
            reading.exact = ExactBitsOf(xs, ys, n);
        reading.time = TimeOf(report);
        reading.names = NamesOf(report);
        readings.push_back(std::move(reading));
    };
    auto owned = [&](const char* reader, const auto& from, const DataReadReport& report) {
        const std::vector<float>& px = from.x;
        const std::vector<float>& py = from.y;
        const std::vector<double>& ex = from.xExact;
        const std::vector<double>& ey = from.yExact;
        Reading reading{reader, BitsOf(px.data(), py.data(), px.size())};
        reading.time = TimeOf(report);
        reading.names = NamesOf(report);
        AddMore(reading, px.size(), from.moreY, from.moreYExact);
        // Doubles that were not asked for show too.
        if (options.exact || !ex.empty() || !ey.empty()) {
            reading.exact = ExactBitsOf(ex.data(), ey.data(), std::min(ex.size(), ey.size()));
            if (ex.size() != px.size() || ey.size() != py.size())
                reading.exact.push_back(~std::uint64_t{0});  // no count of doubles matches it
        }
        readings.push_back(std::move(reading));
    };

    const DataFileRead counted =
        ReadAndCountDataFile(name, 0, x.data(), y.data(), xs, ys, room, options);
    // ReadDataFile gives no report: that of the read with its count stands for it.
    stored("ReadDataFile", ReadDataFile(name, 0, x.data(), y.data(), xs, ys, room, options),
           counted.report);
    stored("ReadAndCountDataFile",
           ReadAndCountDataFile(name, 0, x.data(), y.data(), xs, ys, room, options).stored,
           counted.report);
    const DataFileRead byLine =
        datafile::ReadLineByLine(name, 0, {x.data(), y.data(), xs, ys}, room, true, options);
    stored("ReadLineByLine", byLine.stored, byLine.report);
    ParallelReadOptions chunked;
    chunked.chunkBytes = 1;
    chunked.threads = 3;
    chunked.read = options;
    const ParallelDataFileRead parallel =
        ReadAndCountDataFileParallel(name, 0, x.data(), y.data(), xs, ys, room, chunked);
    stored("parallel, into the caller's arrays", parallel.stored, parallel.report);
    // Held whole above; read here from the file a chunk at a time, each line's bytes read
    // apart from those before it, its start walked from a piece that grows.
    ParallelReadOptions streamed = chunked;
    streamed.bufferBytes = 1;
    const DataFilePoints points = ReadDataFilePoints(name, 0, 0, streamed);
    owned("parallel, into its own arrays", points, points.report);
    BackgroundRead background(path, 0, 0, options);
    const DataFilePoints taken = background.Take();
    owned("on a thread of its own", taken, taken.report);
    if (follow) {
        CFollowReader reader;
        reader.SetReadOptions(options);
        CFollowReader::Points followed;
        reader.Read(name, followed);
        owned("followed", followed, reader.Report());
    }
    return readings;
}

// The same readers, and those that read the text in one pass: a stream read to its end and
// a followed stream, from a pipe its writer has closed; `compressedPath` names the same text
// compressed, or is empty.
inline std::vector<Reading> ReadWithEveryReaderAndStream(const std::string& path,
                                                         const std::string& compressedPath,
                                                         const DataReadOptions& options)
{
    std::vector<Reading> readings = ReadWithEveryReader(path, options);
    ParallelReadOptions parallel;
    parallel.read = options;
    if (!compressedPath.empty()) {
        const DataFilePoints points =
            ReadCompressedDataFilePoints(compressedPath.c_str(), 0, 0, parallel);
        readings.push_back(OwnedReading("compressed", points, points.report));
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        const DataFilePoints points = ReadDataStreamPoints(descriptor, 0, 0, parallel);
        close(descriptor);
        readings.push_back(OwnedReading("stream", points, points.report));
    }
    // A pipe holds a small file's text whole; the writer's end is closed before the read.
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, got);
        std::fclose(file);
    }
    int ends[2];
    if (text.size() <= 32768 && pipe2(ends, O_CLOEXEC) == 0) {
        const bool written =
            write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(ends[1]);
        CFollowStream stream(ends[0]);
        if (!written)
            return readings;
        stream.SetReadOptions(options);
        Reading reading{"followed stream", {}};
        reading.more.resize(options.moreYColumns.size());
        reading.moreExact.resize(options.exact ? options.moreYColumns.size() : 0);
        while (!stream.Ended()) {
            CFollowReader::Points points;
            stream.Read(points);
            const Reading step = OwnedReading("", points, stream.Report());
            reading.points.insert(reading.points.end(), step.points.begin(), step.points.end());
            reading.exact.insert(reading.exact.end(), step.exact.begin(), step.exact.end());
            // A read that gains no points may give no arrays for the more columns.
            for (std::size_t i = 0; i < step.more.size() && i < reading.more.size(); ++i)
                reading.more[i].insert(reading.more[i].end(), step.more[i].begin(),
                                       step.more[i].end());
            for (std::size_t i = 0; i < step.moreExact.size() && i < reading.moreExact.size(); ++i)
                reading.moreExact[i].insert(reading.moreExact[i].end(), step.moreExact[i].begin(),
                                            step.moreExact[i].end());
        }
        reading.time = TimeOf(stream.Report());
        reading.names = NamesOf(stream.Report());
        readings.push_back(std::move(reading));
    }
    return readings;
}

inline std::vector<Reading> ReadWithEveryReader(const std::string& path, bool follow = true,
                                                int room = 100000)
{
    return ReadWithEveryReader(path, DataReadOptions{}, follow, room);
}

}  // namespace everyreader
