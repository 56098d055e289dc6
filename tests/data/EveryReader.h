#pragma once
// The points of one file through each reader of data/, bit for bit, for the tests that hold
// them all to the same answer: the sequential reader with and without its count, its plain
// reference, the reader of many threads into the caller's arrays and into its own, the read on
// a thread of its own, and a follow of the file from its start.

#include <bit>
#include <cstdint>
#include <string>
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

struct Reading {
    const char* reader;
    Bits points;
};

// Reads path with every reader, up to `room` points; `follow` adds the follow reader, which
// leaves out a last line without its newline, as a writer may be in the middle of it.
inline std::vector<Reading> ReadWithEveryReader(const std::string& path, bool follow = true,
                                                int room = 100000)
{
    std::vector<Reading> readings;
    std::vector<float> x(static_cast<std::size_t>(room));
    std::vector<float> y(x.size());
    const char* const name = path.c_str();
    auto stored = [&](int count) {
        return BitsOf(x.data(), y.data(), static_cast<std::size_t>(count));
    };

    readings.push_back({"ReadDataFile", stored(ReadDataFile(name, 0, x.data(), y.data(), room))});
    readings.push_back({"ReadAndCountDataFile",
                        stored(ReadAndCountDataFile(name, 0, x.data(), y.data(), room).stored)});
    readings.push_back(
        {"ReadLineByLine",
         stored(datafile::ReadLineByLine(name, 0, x.data(), y.data(), room, true, {}).stored)});
    ParallelReadOptions chunked;
    chunked.chunkBytes = 1;
    chunked.threads = 3;
    readings.push_back(
        {"parallel, into the caller's arrays",
         stored(ReadAndCountDataFileParallel(name, 0, x.data(), y.data(), room, chunked).stored)});
    const DataFilePoints owned = ReadDataFilePoints(name, 0, 0, chunked);
    readings.push_back(
        {"parallel, into its own arrays", BitsOf(owned.x.data(), owned.y.data(), owned.x.size())});
    BackgroundRead background(path, 0, 0);
    const DataFilePoints taken = background.Take();
    readings.push_back(
        {"on a thread of its own", BitsOf(taken.x.data(), taken.y.data(), taken.x.size())});
    if (follow) {
        CFollowReader reader;
        CFollowReader::Points points;
        reader.Read(name, points);
        readings.push_back({"followed", BitsOf(points.x.data(), points.y.data(), points.x.size())});
    }
    return readings;
}

}  // namespace everyreader
