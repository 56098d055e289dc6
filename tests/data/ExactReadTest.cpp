// Values kept exactly: every reader gives the double nearest each number's text beside the
// float it gave before, bit for bit, with the same carried values and gaps, whatever the
// separator, across the parallel reader's chunk edges, from a compressed file, a stream and a
// followed file that grows; and the doubles go only where they are asked for.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "data/DataFile.h"
#include "data/FollowRead.h"
#include "data/FollowStream.h"
#include "data/OnePassRead.h"
#include "data/ParallelRead.h"
#include "tests/TempFolder.h"
#include "tests/data/CompressedText.h"
#include "tests/data/EveryReader.h"

namespace {

using everyreader::ExactBitsOf;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t kUntouchedBits = 0x7ff8dead0000beefULL;  // a NaN that no read gives

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// A number's text, the double nearest it and the float nearest it, as the rows say them, so
// that a reader and its reference that agree on a wrong value show too.
struct Value {
    const char* text;
    double exact;
    float value;
};

const Value kValues[] = {
    // Seconds since 1970 a minute apart: floats 128 s apart there.
    {"1700000060", 1700000060.0, 1700000000.0f},
    // Dates as yyyymmdd: two days on one float.
    {"19580309", 19580309.0, 19580308.0f},
    // NIST's SmLs09: 10^12 and a few tenths, one float for all.
    {"1000000000000.2", 1000000000000.2, 1000000000000.0f},
    {"1000000000000.6", 1000000000000.6, 1000000000000.0f},
    // A Modified Julian Date to a tenth of a millisecond of a day.
    {"59000.0001", 59000.0001, 59000.0f},
    // Beyond the float range, within the double's.
    {"1e39", 1e39, kInf},
    {"-1e39", -1e39, -kInf},
    // A float denormal; a double denormal; below both.
    {"1e-40", 1e-40, 0x1.16c2p-133f},
    {"4.9e-324", std::numeric_limits<double>::denorm_min(), 0.0f},
    {"1e-400", 0.0, 0.0f},
    {"-1e-400", -0.0, -0.0f},
    {"0.1", 0.1, 0.1f},
    {"0.123456789012345678", 0.123456789012345678, 0x1.f9add4p-4f},
    // Halfway between two floats: the text exactly on it, ties to even.
    {"16777217", 16777217.0, 16777216.0f},
    // Just above a halfway point whose double is the point itself: the double rounds down to
    // even, the text's float is the one above. A long decimal, and one the quick way takes.
    {"1.00000005960464477539062500000001", 1.000000059604644775390625, 0x1.000002p+0f},
    {"7378698069.288472e10", 0x1.000001p+66, 0x1.000002p+66f},
    // Just below the point between the largest float and 2^128: the largest float, while its
    // double, the point itself, rounds to infinity.
    {"340282356779733661637539395458142568447", 0x1.ffffffp+127, std::numeric_limits<float>::max()},
    // Just above 2^-150, halfway between 0 and the least denormal: the least denormal, while
    // its double, 2^-150 itself, rounds to 0.
    {"7.0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909"
     "41810607910156250001e-46",
     0x1p-150, std::numeric_limits<float>::denorm_min()},
};

// The doubles and floats of points, x and y of each.
struct Expected {
    everyreader::Bits floats;
    everyreader::ExactBits doubles;

    void Add(const Value& x, const Value& y)
    {
        floats.push_back(Bits(x.value));
        floats.push_back(Bits(y.value));
        doubles.push_back(Bits(x.exact));
        doubles.push_back(Bits(y.exact));
    }
};

void ExpectEveryReaderGives(const std::string& path, const Expected& expected,
                            const DataReadOptions& options = {})
{
    DataReadOptions exact = options;
    exact.exact = true;
    const std::vector<everyreader::Reading> plain = everyreader::ReadWithEveryReader(path, options);
    const std::vector<everyreader::Reading> readings =
        everyreader::ReadWithEveryReader(path, exact);
    ASSERT_EQ(readings.size(), plain.size());
    for (std::size_t i = 0; i < readings.size(); ++i) {
        SCOPED_TRACE(readings[i].reader);
        EXPECT_EQ(readings[i].points, expected.floats);
        EXPECT_EQ(readings[i].exact, expected.doubles);
        // The floats are those of the read without the doubles.
        EXPECT_EQ(readings[i].points, plain[i].points);
        EXPECT_TRUE(plain[i].exact.empty());
    }
}

class ExactReadTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes, const std::string& suffix = ".dat")
    {
        return m_temp.Write("file" + std::to_string(m_files++) + suffix, bytes);
    }

    TempFolder m_temp;
    int m_files = 0;
};

TEST_F(ExactReadTest, EveryReaderKeepsTheDoubleNearestTheTextBesideItsFloat)
{
    const Value one{"1", 1.0, 1.0f};
    const Value two{"2", 2.0, 2.0f};
    for (const Value& v : kValues) {
        for (const std::string separator : {" ", "\t", ","}) {
            SCOPED_TRACE(::testing::Message() << v.text << ", separated by '" << separator << "'");
            // The value as the first point, as x and as y among the others, and carried into
            // a line that lacks y: with the parallel reader's chunks of a line each, from the
            // chunk before.
            const std::string t = v.text;
            const std::string path = Write("time value\n" + t + separator + t + "\n1" + separator +
                                           t + "\n" + t + separator + "2\n" + t + "\n");
            Expected expected;
            expected.Add(v, v);
            expected.Add(one, v);
            expected.Add(v, two);
            expected.Add(v, two);
            ExpectEveryReaderGives(path, expected);
        }
    }
}

TEST_F(ExactReadTest, AMissingValueRepeatsTheDoubleBeforeOrIsAGap)
{
    // A double no float holds, carried where a line lacks it, and 0 on a first line that does.
    const Value seconds{"1700000060", 1700000060.0, 1700000000.0f};
    const Value later{"1700000120", 1700000120.0, 1700000128.0f};
    const Value tenths{"1000000000000.2", 1000000000000.2, 1000000000000.0f};
    const Value zero{"", 0.0, 0.0f};
    const Value gap{"", kNaN, std::numeric_limits<float>::quiet_NaN()};
    const std::string text = "1700000060\n1700000120 1000000000000.2\n 1700000060\n";
    struct Row {
        const char* name;
        DataReadOptions options;
        std::vector<std::pair<Value, Value>> points;
    };
    DataReadOptions gaps;
    gaps.gaps = true;
    DataReadOptions fieldsTwoAndOne{2, 1};
    const Row rows[] = {
        {"repeated", {}, {{seconds, zero}, {later, tenths}, {seconds, tenths}}},
        {"gaps", gaps, {{seconds, gap}, {later, tenths}, {seconds, gap}}},
        {"fields 2 and 1", fieldsTwoAndOne, {{zero, seconds}, {tenths, later}, {tenths, seconds}}},
    };
    const std::string path = Write(text);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Expected expected;
        for (const auto& [x, y] : row.points)
            expected.Add(x, y);
        ExpectEveryReaderGives(path, expected, row.options);
    }
}

TEST_F(ExactReadTest, TheDoublesGoOnlyWhereTheirArraysAreGivenOrTheyAreAskedFor)
{
    const std::string path = Write("x y\n1700000060 19580309\n1700000120 19580310\n1 2\n");
    constexpr int kRoom = 4;
    constexpr int kMaxPoints = 2;
    auto untouched = [] {
        return std::vector<double>(kRoom, std::bit_cast<double>(kUntouchedBits));
    };
    auto bits = [](const std::vector<double>& values) {
        std::vector<std::uint64_t> all;
        for (double v : values)
            all.push_back(Bits(v));
        return all;
    };
    const std::vector<std::uint64_t> xWritten = {Bits(1700000060.0), Bits(1700000120.0),
                                                 kUntouchedBits, kUntouchedBits};
    std::vector<float> x(kRoom), y(kRoom);
    // The x axis alone, up to a cap: y's doubles are not kept, and nothing past the cap is
    // written, by the sequential reader and by the parallel one.
    {
        std::vector<double> xExact = untouched();
        EXPECT_EQ(ReadDataFile(path.c_str(), 0, x.data(), y.data(), xExact.data(), nullptr,
                               kMaxPoints, {}),
                  kMaxPoints);
        EXPECT_EQ(bits(xExact), xWritten);
    }
    {
        std::vector<double> yExact = untouched();
        const DataFileRead read = ReadAndCountDataFile(path.c_str(), 0, x.data(), y.data(), nullptr,
                                                       yExact.data(), kMaxPoints, {});
        EXPECT_EQ(read.inFile, 3);
        EXPECT_EQ(bits(yExact), (std::vector<std::uint64_t>{Bits(19580309.0), Bits(19580310.0),
                                                            kUntouchedBits, kUntouchedBits}));
    }
    for (const std::size_t chunkBytes : {std::size_t{1}, std::size_t{0}}) {
        SCOPED_TRACE(::testing::Message() << "chunks of " << chunkBytes);
        ParallelReadOptions options;
        options.chunkBytes = chunkBytes;
        options.threads = 3;
        std::vector<double> xExact = untouched();
        EXPECT_EQ(ReadAndCountDataFileParallel(path.c_str(), 0, x.data(), y.data(), xExact.data(),
                                               nullptr, kMaxPoints, options)
                      .stored,
                  kMaxPoints);
        EXPECT_EQ(bits(xExact), xWritten);
        // A reader of its own arrays keeps no doubles unless asked.
        const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
        EXPECT_EQ(points.x.size(), 3u);
        EXPECT_TRUE(points.xExact.empty());
        EXPECT_TRUE(points.yExact.empty());
    }
    CFollowReader reader;
    CFollowReader::Points followed;
    reader.Read(path.c_str(), followed);
    EXPECT_EQ(followed.x.size(), 3u);
    EXPECT_TRUE(followed.xExact.empty());
    EXPECT_TRUE(followed.yExact.empty());
}

TEST_F(ExactReadTest, ACompressedFileAndAStreamKeepTheDoublesOfTheTextTheyHold)
{
    const std::string text = "day value\n19580301 1000000000000.2\n19580302\n19580303 1e39\n";
    Expected expected;
    expected.Add({"", 19580301.0, 19580300.0f}, {"", 1000000000000.2, 1000000000000.0f});
    expected.Add({"", 19580302.0, 19580302.0f}, {"", 1000000000000.2, 1000000000000.0f});
    expected.Add({"", 19580303.0, 19580304.0f}, {"", 1e39, kInf});
    ExpectEveryReaderGives(Write(compressed::Gzip(text), ".gz"), expected);

    ParallelReadOptions options;
    options.read.exact = true;
    const std::string path = Write(text);
    {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        const DataFilePoints points = ReadDataStreamPoints(descriptor, 0, 0, options);
        close(descriptor);
        EXPECT_EQ(everyreader::BitsOf(points.x.data(), points.y.data(), points.x.size()),
                  expected.floats);
        ASSERT_EQ(points.xExact.size(), points.x.size());
        ASSERT_EQ(points.yExact.size(), points.y.size());
        EXPECT_EQ(ExactBitsOf(points.xExact.data(), points.yExact.data(), points.xExact.size()),
                  expected.doubles);
    }
    // A followed stream, from a pipe its writer has closed.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    CFollowStream stream(ends[0]);
    stream.SetReadOptions(options.read);
    CFollowReader::Points points;
    everyreader::ExactBits doubles;
    while (!stream.Ended()) {
        stream.Read(points);
        const everyreader::ExactBits added =
            ExactBitsOf(points.xExact.data(), points.yExact.data(), points.xExact.size());
        doubles.insert(doubles.end(), added.begin(), added.end());
    }
    EXPECT_EQ(doubles, expected.doubles);
}

// What a follow of path gave, all its reads one after another, or the last read's alone.
struct Followed {
    everyreader::Bits floats;
    everyreader::ExactBits doubles;

    void Take(const CFollowReader::Points& points, bool replace)
    {
        ASSERT_EQ(points.xExact.size(), points.x.size());
        ASSERT_EQ(points.yExact.size(), points.y.size());
        if (replace)
            *this = {};
        const everyreader::Bits f =
            everyreader::BitsOf(points.x.data(), points.y.data(), points.x.size());
        const everyreader::ExactBits d =
            ExactBitsOf(points.xExact.data(), points.yExact.data(), points.xExact.size());
        floats.insert(floats.end(), f.begin(), f.end());
        doubles.insert(doubles.end(), d.begin(), d.end());
    }
};

TEST_F(ExactReadTest, AFollowedFileThatGrowsKeepsTheDoublesOfReadingItWhole)
{
    // Minutes in seconds since 1970 beside Modified Julian Dates, a line that lacks its date,
    // and more lines than the follow reader holds before it trims to what it keeps.
    std::string text = "t v\n1700000060 59000.0001\n1700000120\n";
    for (int i = 3; i < 5000; ++i)
        text += std::to_string(1700000000 + 60 * i) + " 59000." + std::to_string(10000 + i) + "\n";
    const std::string path = Write(text);
    ParallelReadOptions whole;
    whole.read.exact = true;
    const DataFilePoints all = ReadDataFilePoints(path.c_str(), 0, 0, whole);
    const everyreader::Bits floats = everyreader::BitsOf(all.x.data(), all.y.data(), all.x.size());
    const everyreader::ExactBits doubles =
        ExactBitsOf(all.xExact.data(), all.yExact.data(), all.xExact.size());
    ASSERT_EQ(doubles.size(), 2 * 4999u);
    EXPECT_EQ(doubles[3], Bits(59000.0001));  // carried into the line that lacks it
    EXPECT_EQ(doubles[9996], Bits(1700299940.0));

    // Written in pieces cut inside a line and inside a number.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "";
    CFollowReader reader;
    reader.SetReadOptions(whole.read);
    Followed shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = std::min<std::size_t>(at < 200 ? 7 : 40000, text.size() - at);
        std::ofstream(path, std::ios::binary | std::ios::app) << text.substr(at, piece);
        at += piece;
        CFollowReader::Points points;
        reader.Read(path.c_str(), points);
        shown.Take(points, false);
    }
    EXPECT_EQ(shown.floats, floats);
    EXPECT_EQ(shown.doubles, doubles);

    // Read at once with the newest three kept: the doubles are trimmed with the floats.
    constexpr std::size_t kKeep = 3;
    CFollowReader newest;
    newest.SetReadOptions(whole.read);
    CFollowReader::Points points;
    newest.Read(path.c_str(), points, kKeep);
    Followed kept;
    kept.Take(points, true);
    EXPECT_EQ(kept.floats, everyreader::Bits(floats.end() - 2 * kKeep, floats.end()));
    EXPECT_EQ(kept.doubles, everyreader::ExactBits(doubles.end() - 2 * kKeep, doubles.end()));
}

}  // namespace
