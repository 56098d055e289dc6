#pragma once
// The points of one file through each reader of data/, bit for bit, for the tests that hold
// them all to the same answer: the sequential reader with and without its count, its plain
// reference, the reader of many threads into the caller's arrays and into its own, the read on
// a thread of its own, and a follow of the file from its start. With DataReadOptions::exact,
// each reader also keeps the doubles, which come bit for bit beside the floats.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/BackgroundRead.h"
#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/FollowRead.h"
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
};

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
    auto stored = [&](const char* reader, int count) {
        const auto n = static_cast<std::size_t>(count);
        Reading reading{reader, BitsOf(x.data(), y.data(), n)};
        if (options.exact)
            reading.exact = ExactBitsOf(xs, ys, n);
        readings.push_back(std::move(reading));
    };
    auto owned = [&](const char* reader, const std::vector<float>& px, const std::vector<float>& py,
                     const std::vector<double>& ex, const std::vector<double>& ey) {
        Reading reading{reader, BitsOf(px.data(), py.data(), px.size())};
        // Doubles that were not asked for show too.
        if (options.exact || !ex.empty() || !ey.empty()) {
            reading.exact = ExactBitsOf(ex.data(), ey.data(), std::min(ex.size(), ey.size()));
            if (ex.size() != px.size() || ey.size() != py.size())
                reading.exact.push_back(~std::uint64_t{0});  // no count of doubles matches it
        }
        readings.push_back(std::move(reading));
    };

    stored("ReadDataFile", ReadDataFile(name, 0, x.data(), y.data(), xs, ys, room, options));
    stored("ReadAndCountDataFile",
           ReadAndCountDataFile(name, 0, x.data(), y.data(), xs, ys, room, options).stored);
    stored("ReadLineByLine",
           datafile::ReadLineByLine(name, 0, {x.data(), y.data(), xs, ys}, room, true, options)
               .stored);
    ParallelReadOptions chunked;
    chunked.chunkBytes = 1;
    chunked.threads = 3;
    chunked.read = options;
    stored("parallel, into the caller's arrays",
           ReadAndCountDataFileParallel(name, 0, x.data(), y.data(), xs, ys, room, chunked).stored);
    const DataFilePoints points = ReadDataFilePoints(name, 0, 0, chunked);
    owned("parallel, into its own arrays", points.x, points.y, points.xExact, points.yExact);
    BackgroundRead background(path, 0, 0, options);
    const DataFilePoints taken = background.Take();
    owned("on a thread of its own", taken.x, taken.y, taken.xExact, taken.yExact);
    if (follow) {
        CFollowReader reader;
        reader.SetReadOptions(options);
        CFollowReader::Points followed;
        reader.Read(name, followed);
        owned("followed", followed.x, followed.y, followed.xExact, followed.yExact);
    }
    return readings;
}

inline std::vector<Reading> ReadWithEveryReader(const std::string& path, bool follow = true,
                                                int room = 100000)
{
    return ReadWithEveryReader(path, DataReadOptions{}, follow, room);
}

}  // namespace everyreader
