// The data file reader over small files written into a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/LineReader.h"
#include "tests/NonPlainFiles.h"
#include "tests/TempFolder.h"

namespace {

struct Point {
    float x;
    float y;
};

// Bit for bit, so that -0 and 0, or two nearby floats, are told apart.
bool operator==(const Point& a, const Point& b)
{
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

void PrintTo(const Point& p, std::ostream* os)
{
    *os << std::setprecision(9) << '(' << p.x << ", " << p.y << ") [" << std::hexfloat << p.x
        << ", " << p.y << std::defaultfloat << ']';
}

using Points = std::vector<Point>;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kSentinelBits = 0x7fc0dead;  // a NaN that no reading produces

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// The bytes of a UTF-16 file with its byte-order mark, code unit by code unit, so that a row
// may hold a surrogate without its partner.
std::string Utf16(const std::u16string& units, std::endian order)
{
    std::string bytes = order == std::endian::little ? "\xff\xfe" : "\xfe\xff";
    for (char16_t unit : units) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += order == std::endian::little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

std::u16string ToUtf16(const std::u32string& text)
{
    std::u16string units;
    for (char32_t c : text) {
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return units;
}

// The same characters as a plain UTF-8 file holds them.
std::string ToUtf8(const std::u32string& text)
{
    std::string bytes;
    for (char32_t c : text) {
        // The lead byte's marker and how many six-bit pieces follow it.
        const auto [lead, pieces] = c < 0x80      ? std::pair{0x00u, 0}
                                    : c < 0x800   ? std::pair{0xC0u, 1}
                                    : c < 0x10000 ? std::pair{0xE0u, 2}
                                                  : std::pair{0xF0u, 3};
        bytes += static_cast<char>(lead | c >> 6 * pieces);
        for (int i = pieces - 1; i >= 0; --i)
            bytes += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
    }
    return bytes;
}

class ReadDataFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        return m_temp.Write("file" + std::to_string(m_files++), bytes);
    }

    // Reads path into arrays with room to spare, and checks that nothing from the count
    // onward was written.
    Points Read(const std::string& path, int skipLines = 0, int maxPoints = 10000,
                const DataReadOptions* options = nullptr)
    {
        const std::size_t room = static_cast<std::size_t>(std::max(maxPoints, 0)) + 8;
        std::vector<float> xs(room, std::bit_cast<float>(kSentinelBits));
        std::vector<float> ys(room, std::bit_cast<float>(kSentinelBits));
        const int count =
            options != nullptr
                ? ReadDataFile(path.c_str(), skipLines, xs.data(), ys.data(), maxPoints, *options)
                : ReadDataFile(path.c_str(), skipLines, xs.data(), ys.data(), maxPoints);
        EXPECT_GE(count, 0);
        EXPECT_LE(count, std::max(maxPoints, 0));
        Points points;
        for (std::size_t i = 0; i < room; ++i) {
            if (static_cast<int>(i) < count) {
                points.push_back({xs[i], ys[i]});
            } else if (std::bit_cast<std::uint32_t>(xs[i]) != kSentinelBits ||
                       std::bit_cast<std::uint32_t>(ys[i]) != kSentinelBits) {
                ADD_FAILURE() << "element " << i << " written beyond the count " << count;
                break;
            }
        }
        return points;
    }

    TempFolder m_temp;
    const std::filesystem::path& m_folder = m_temp.Path();
    int m_files = 0;
};

struct Case {
    const char* name;
    std::string bytes;
    Points expected;
    int skipLines = 0;
    int maxPoints = 10000;
};

std::vector<Case> Cases()
{
    using namespace std::string_literals;  // for the rows that hold a NUL
    return {
        // Where the block ends.
        {"two lines", "1 2\n3 4\n", {{1, 2}, {3, 4}}},
        {"no newline at the end", "1 2\n3 4", {{1, 2}, {3, 4}}},
        {"empty line ends the block", "1 2\n3 4\n\n5 6\n", {{1, 2}, {3, 4}}},
        {"text line ends the block", "1 2\n3 4\nend\n5 6\n", {{1, 2}, {3, 4}}},
        {"tab-indented line ends the block", "1\t2\n\t3\t4\n", {{1, 2}}},
        {"comma at the start ends the block", "1,2\n,3\n", {{1, 2}}},
        {"exponent letter at the start ends the block", "1 2\ne5 6\n", {{1, 2}}},

        // Header lines.
        {"header lines of text", "Time Voltage\nrun 7, channel B\n1 2\n3 4\n", {{1, 2}, {3, 4}}},
        {"dashes line is a data line", "Time  Volt\n----  ----\n1 2\n", {{0, 0}, {1, 2}}},
        {"year line is a data line", "Measured in\n1998\n1 2\n", {{1998, 0}, {1, 2}}},
        {"empty line after the header is a header line",
         "Time Volt\n\n1 2\n3 4\n",
         {{1, 2}, {3, 4}}},
        {"empty CR LF line after the header is a header line",
         "Time Volt\r\n\r\n1 2\r\n3 4\r\n",
         {{1, 2}, {3, 4}}},
        {"nothing but header", "Time Volt\nno numbers here\n", {}},
        {"empty file", "", {}},

        // The separator, chosen from the first data line.
        {"comma mode", "1,2\n3 , 4\n", {{1, 2}, {3, 4}}},
        {"tab mode", "1\t2\n3\t4\n", {{1, 2}, {3, 4}}},
        {"tab mode with spaces round the tab", "1 \t 2\n", {{1, 2}}},
        {"tab mode reads later commas", "1\t2\n3,4\n", {{1, 2}, {3, 4}}},
        {"two tabs leave y unsupplied", "1\t2\n3\t\t4\n", {{1, 2}, {3, 2}}},
        {"first data line led by a tab", "\t1\t2\n3\t4\n", {{0, 0}, {3, 4}}},
        {"spaces first, then commas", "1 2\n3,4\n", {{1, 2}, {3, 2}}},
        {"commas first, then spaces", "1,2\n3 4\n", {{1, 2}, {3, 2}}},
        {"comma mode leaves later tabs alone", "1,2\n3\t4\n", {{1, 2}, {3, 2}}},

        // Numbers.
        {"exponents, third column ignored", "1E3 2e-3 7\n", {{1000, 0.002f}}},
        {"exponent without digits", "1e 2\n3E+ 4\n5e-x 6\n", {{1, 2}, {3, 4}, {5, 4}}},
        {"points and signs", "1.e2 .5\n-.25E+1 +7\n", {{100, 0.5f}, {-2.5f, 7}}},
        {"numbers missing", "1 2\n3\n-\n5 6\n", {{1, 2}, {3, 2}, {3, 2}, {5, 6}}},
        {"inf and hexadecimal are no numbers", "1 2\n3 inf\n0x1p3 7\n", {{1, 2}, {3, 2}, {0, 2}}},
        {"beyond the float range",
         "1e39 -1e39\n1e-50 -1e-50\n1e-45 3.4028235e38\n",
         {{kInf, -kInf},
          {0.0f, -0.0f},
          {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()}}},
        {"other white space in the block", "1 2\n3\v4\n5\f6\n", {{1, 2}, {3, 4}, {5, 6}}},
        // In the block, beyond the powers of ten a float holds exactly: a double's up to 10^22,
        // and past them; a double exactly halfway between two floats where the number is not.
        {"small and large powers of ten in the block",
         "0 0\n9.999 -2.39314e-06\n1e-22 -1e22\r\n1e-23 -0e-23\n"
         "2786711.1384694e-11 3631707.8769207e-7\n",
         {{0, 0},
          {9.999f, -2.39314e-06f},
          {1e-22f, -1e22f},
          {1e-23f, -0.0f},
          {2786711.1384694e-11f, 3631707.8769207e-7f}}},

        // Carriage returns.
        {"CR LF endings", "x y\r\n1 2\r\n3 4\r\n", {{1, 2}, {3, 4}}},
        {"CR LF in comma mode", "1,2\r\n3,4\r\n", {{1, 2}, {3, 4}}},
        {"only the CR right before LF goes", "1 2\r\r\n3 4\n", {{3, 4}}},
        {"lone CR in a block line is white space", "1 2\n3\r4\n", {{1, 2}, {3, 4}}},

        // Lines longer than 198 characters are lines like any other.
        {"250-character line is one line",
         "1 2" + Spaces(196) + "3 4" + Spaces(48) + "\n5 6\n",
         {{1, 2}, {5, 6}}},
        {"number across the 199th character is one number",
         Spaces(197) + "12" + "34 5\n",
         {{1234, 5}}},
        {"198 characters and newline are one line",
         "1 2" + Spaces(195) + "\n5 6\n",
         {{1, 2}, {5, 6}}},
        {"198 characters and CR LF are one line",
         "1 2" + Spaces(195) + "\r\n5 6\r\n",
         {{1, 2}, {5, 6}}},
        {"199 characters are one line", "1 2" + Spaces(196) + "\n5 6\n", {{1, 2}, {5, 6}}},
        {"199 characters and CR LF are one line",
         "1 2" + Spaces(196) + "\r\n5 6\n",
         {{1, 2}, {5, 6}}},
        {"199-letter header", std::string(199, 'x') + "\n1 2\n", {{1, 2}}},
        {"250-letter header", std::string(250, 'x') + "\n1 2\n", {{1, 2}}},

        // The same lengths on lines inside the block, which are read from the buffer at once
        // while their newline is buffered, and line by line otherwise.
        {"198 characters in the block are one line",
         "1 2\n3 4" + Spaces(195) + "\n5 6\n",
         {{1, 2}, {3, 4}, {5, 6}}},
        {"198 characters and CR LF in the block are one line",
         "1 2\n3 4" + Spaces(195) + "\r\n5 6\n",
         {{1, 2}, {3, 4}, {5, 6}}},
        {"199 characters in the block are one line",
         "1 2\n3 4" + Spaces(196) + "\n5 6\n",
         {{1, 2}, {3, 4}, {5, 6}}},
        {"200 characters in the block are one line",
         "1 2\n3 4" + Spaces(197) + "\n5 6\n",
         {{1, 2}, {3, 4}, {5, 6}}},
        {"number across the 199th character in the block is one number",
         "1 2\n" + Spaces(195) + "7 12" + "34 5\n",
         {{1, 2}, {7, 1234}}},
        {"CR before a number in the block", "0 0\n1 2\r3 4\n5 6\n", {{0, 0}, {1, 2}, {5, 6}}},
        {"CR LF after one number in the block", "1 2\r\n3\r\n5 6\r\n", {{1, 2}, {3, 2}, {5, 6}}},
        {"CR CR LF in the block", "1 2\n3 4\r\r\n5 6\n", {{1, 2}, {3, 4}, {5, 6}}},
        {"other white space between the numbers", "1 2\n3\r4\n5 \v 6\n", {{1, 2}, {3, 4}, {5, 6}}},
        {"last line ends with CR", "1 2\n3 4\r", {{1, 2}, {3, 4}}},

        // A file that ends inside a number.
        {"ends after a point", "1 2\n3 4.", {{1, 2}, {3, 4}}},
        {"ends after an exponent letter", "1 2\n3 4e", {{1, 2}, {3, 4}}},
        {"ends after an exponent sign", "1 2\n3 4E-", {{1, 2}, {3, 4}}},
        {"ends after a sign", "1 2\n3 -", {{1, 2}, {3, 2}}},
        {"ends inside the fraction", "1 2\n3 0.12345678912", {{1, 2}, {3, 0.12345678912f}}},

        // A NUL byte in the first 64 KB: no text data file, whatever its lines say (how the
        // lines treat a NUL further in is in NotTextTest).
        {"NUL in a line of the block", "1 2\n3\0 9\n5 6\n"s, {}},
        {"NUL in the first data line", "1 2\0\n3 4\n"s, {}},
        {"NUL at the start of a block line", "1 2\n\0003 4\n5 6\n"s, {}},
        {"NUL right after a number in the block", "1 2\n3 4\0\n5 6\n"s, {}},
        {"NUL between the numbers in the block", "1 2\n3 \0 4\n5 6\n"s, {}},
        {"binary file", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\n\0\0\0\n\xff\xfe\x01\n"s, {}},

        // Byte-order marks. A UTF-16 file reads as its text in UTF-8, where any character
        // beyond ASCII is bytes that no number is made of.
        {"UTF-8 mark before the first data line",
         "\xef\xbb\xbf"
         "1 2\n3 4\n",
         {{1, 2}, {3, 4}}},
        {"UTF-8 mark after the start is text",
         "x y\n\xef\xbb\xbf"
         "1 2\n3 4\n",
         {{3, 4}}},
        {"UTF-8 mark alone", "\xef\xbb\xbf", {}},
        {"UTF-16 mark before the first data line",
         "\xff\xfe"
         "1\0 \0"
         "2\0\r\0\n\0"s,
         {{1, 2}}},
        {"UTF-16 without a mark is bytes",
         "1\0 \0"
         "2\0\n\0"s,
         {}},
        {"UTF-16 mark alone", "\xfe\xff", {}},
        {"odd last byte of UTF-16 is no digit",
         Utf16(u"1 2\n", std::endian::little) + "5",
         {{1, 2}}},
        {"unpaired high surrogate leaves the newline after it",
         Utf16(u"x\xD800\n1 2\n", std::endian::big),
         {{1, 2}}},
        {"lone low surrogate at a line's start ends the block",
         Utf16(u"1 2\n\xDC00"
               u"3 4\n",
               std::endian::little),
         {{1, 2}}},
        {"character beyond ASCII ends the block",
         Utf16(u"1 2\n\u00B53 4\n", std::endian::little),
         {{1, 2}}},

        // Skipped lines and the most points.
        {"one line skipped", "1 2\n3 4\n5 6\n", {{3, 4}, {5, 6}}, 1},
        {"skipping counts whole lines", "1 2" + Spaces(196) + "7 8\n3 4\n", {{3, 4}}, 1},
        {"skipping past the end", "1 2\n", {}, 2},
        {"negative skip skips nothing", "1 2\n", {{1, 2}}, -1},
        {"one point at most", "1 2\n3 4\n", {{1, 2}}, 0, 1},
        {"no point at most", "1 2\n3 4\n", {}, 0, 0},
        {"negative most", "1 2\n3 4\n", {}, 0, -5},
    };
}

TEST_F(ReadDataFileTest, ReadsEachKindOfFile)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(Write(c.bytes), c.skipLines, c.maxPoints), c.expected);
    }
}

// Columns 1 and 2 asked for are the read without options, whatever the file.
TEST_F(ReadDataFileTest, TheFirstTwoColumnsAreTheDefaultRead)
{
    const DataReadOptions firstTwo{1, 2};
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.bytes);
        EXPECT_EQ(Read(path, c.skipLines, c.maxPoints, &firstTwo), c.expected);
    }
}

TEST_F(ReadDataFileTest, ReadsTheColumnsAskedFor)
{
    struct ColumnCase {
        const char* name;
        std::string bytes;
        DataReadOptions columns;
        Points expected;
    };
    const ColumnCase cases[] = {
        // Each separator, fields past the second.
        {"spaces", "1 2 3 4\n5 6 7 8\n", {3, 4}, {{3, 4}, {7, 8}}},
        {"commas", "1, 2 ,3,4\n5,6,7,8\n", {4, 3}, {{4, 3}, {8, 7}}},
        {"tabs", "1\t2\t3\n4\t5\t6\n", {3, 1}, {{3, 1}, {6, 4}}},
        {"tabs read later commas", "1\t2\t3\n4,5,6\n", {3, 2}, {{3, 2}, {6, 5}}},
        {"swapped", "1 2\n3 4\n", {2, 1}, {{2, 1}, {4, 3}}},
        {"equal", "1 2 3\n4 5 6\n", {2, 2}, {{2, 2}, {5, 5}}},
        // A field a line does not reach keeps the previous point's; 0 on the first line.
        {"fewer fields", "1 2 3\n4 5\n6\n7 8 9\n", {3, 1}, {{3, 1}, {3, 4}, {3, 6}, {9, 7}}},
        {"first line short", "1 2\n3 4 5\n", {3, 2}, {{0, 2}, {5, 4}}},
        {"two tabs end the scan", "1\t2\t3\n4\t\t6\n", {3, 1}, {{3, 1}, {3, 4}}},
        {"comma form lacking a comma stops", "1,2,3\n4,5 6\n", {3, 1}, {{3, 1}, {3, 4}}},
        {"the scan stops at what is no number", "1 2 3\n4 x 6\n", {3, 1}, {{3, 1}, {3, 4}}},
        {"a column far beyond the line", "1 2\n3 4\n", {100, 2}, {{0, 2}, {0, 4}}},
        // The header and block rules do not change with the columns.
        {"header lines", "t a b c\nrun 7\n1 2 3\n4 5 6\nend 7 8 9\n", {3, 2}, {{3, 2}, {6, 5}}},
        {"dashes line is a data line", "t v\n---- ----\n1 2 3\n", {3, 1}, {{0, 0}, {3, 1}}},
        {"empty line ends the block", "1 2 3\n\n4 5 6\n", {3, 1}, {{3, 1}}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(Write(c.bytes), 0, 10000, &c.columns), c.expected);
    }
}

// The text is read into a buffer of 64 KiB at a time, and the lines that lie whole in it are
// read from it directly: wherever the end of a fill falls, inside a number, between a CR and
// its LF, right after a newline or inside a line longer than most, the points are those of the
// same lines read one by one (datafile::ReadLineByLine).
TEST_F(ReadDataFileTest, TheEndOfABufferFillChangesNothing)
{
    constexpr std::size_t kFill = 64 * 1024;
    for (const std::string ending : {"\n", "\r\n"}) {
        std::string block;
        for (int i = 0; block.size() < kFill - 300; ++i)
            block += std::to_string(i % 10) + ".5000 -" + std::to_string(i % 7) + ".25e-3" + ending;
        const std::string tail = "12.75 -0.0625" + ending + "3" + Spaces(250) + "4" + ending +
                                 "8 9" + ending + "5 0.000123457";
        for (std::size_t shift = 0; shift < 300; ++shift) {
            SCOPED_TRACE(::testing::Message() << "header of " << shift + 1 << " bytes, "
                                              << (ending.size() == 2 ? "CR LF" : "LF"));
            const std::string path = Write(std::string(shift, 'h') + "\n" + block + tail);
            std::vector<float> xs(kFill);
            std::vector<float> ys(kFill);
            const DataFileRead want = datafile::ReadLineByLine(
                path.c_str(), 0, xs.data(), ys.data(), static_cast<int>(kFill), false, {});
            ASSERT_GT(want.stored, 3000);
            Points wantPoints;
            for (int i = 0; i < want.stored; ++i)
                wantPoints.push_back({xs[i], ys[i]});
            ASSERT_EQ(Read(path, 0, static_cast<int>(kFill)), wantPoints);
        }
    }
}

TEST_F(ReadDataFileTest, StopsAtTheMostPoints)
{
    std::string bytes = "index value\n";
    for (int i = 0; i < 12000; ++i)
        bytes += std::to_string(i) + ' ' + std::to_string(-i) + '\n';
    const Points points = Read(Write(bytes));
    ASSERT_EQ(points.size(), 10000u);
    EXPECT_EQ(points.front(), (Point{0, 0}));
    EXPECT_EQ(points.back(), (Point{9999, -9999}));
}

// A capped read must store what the plain reader stores and count what the reader would give
// with no cap, over every kind of file above: where the block ends, long lines, skipped lines,
// byte-order marks.
TEST_F(ReadDataFileTest, ACappedReadCountsWhatTheReaderWouldGiveWithNoCap)
{
    constexpr int kNoCap = 100000;
    std::vector<Case> cases = Cases();
    std::string big = "index value\n";
    for (int i = 0; i < 12000; ++i)
        big += std::to_string(i) + ' ' + std::to_string(-i) + '\n';
    cases.push_back({"12000 lines", big + "\n1 2\n", {}});
    cases.push_back({"long lines after the cap",
                     "1 2\n3 4\n" + Spaces(250) + "\n" + std::string(150, '5') + "\n",
                     {}});
    for (const Case& c : cases) {
        const std::string path = Write(c.bytes);
        const long long inFile = static_cast<long long>(Read(path, c.skipLines, kNoCap).size());
        for (const int cap : {1, 2, 3, 10000}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", cap " << cap);
            std::vector<float> xs(cap), ys(cap);
            const DataFileRead read =
                ReadAndCountDataFile(path.c_str(), c.skipLines, xs.data(), ys.data(), cap);
            const Points capped = Read(path, c.skipLines, cap);
            EXPECT_EQ(read.inFile, inFile);
            ASSERT_EQ(read.stored, static_cast<int>(capped.size()));
            for (int i = 0; i < read.stored; ++i)
                EXPECT_EQ((Point{xs[i], ys[i]}), capped[i]) << "point " << i;
        }
    }
}

// A file of more than 2^31 lines takes minutes to write and to read; what such a file's count
// grows through is the count of the block's rest, here taken up after as many lines as an int
// holds.
TEST_F(ReadDataFileTest, CountsABlockPastWhatAnIntHolds)
{
    const std::string path = Write("1\n2 3\n 4\nend\n5\n");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    CLineReader reader(fd, static_cast<std::size_t>(std::filesystem::file_size(path)));
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    EXPECT_EQ(datafile::CountRestOfBlock(reader, kIntMax), kIntMax + 3);
    close(fd);
}

// The line the program prints for a file it cannot read: the system's words where the open
// fails, its own where the open works on something that is no plain file.
TEST_F(ReadDataFileTest, SaysWhyAFileCannotBeOpened)
{
    struct Row {
        std::string path;
        std::string problem;
    };
    std::vector<Row> rows = {
        {Write("1 2\n"), ""},
        {Write(""), ""},
        {(m_folder / "missing.dat").string(), std::strerror(ENOENT)},
        {"/dev/zero", "not a regular file"},
    };
    const std::pair<specialfiles::Kind, std::string> kinds[] = {
        {specialfiles::Kind::Fifo, "not a regular file"},
        {specialfiles::Kind::Socket, std::strerror(ENXIO)},
        {specialfiles::Kind::Directory, std::strerror(EISDIR)},
        {specialfiles::Kind::SymlinkLoop, std::strerror(ELOOP)},
    };
    for (const auto& [kind, problem] : kinds) {
        const std::filesystem::path path = m_folder / specialfiles::Name(kind);
        specialfiles::Make(kind, path);
        rows.push_back({path.string(), problem});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const specialfiles::FifoWatch watch(row.path);
        EXPECT_EQ(DataFileOpenProblem(row.path.c_str()), row.problem);
        EXPECT_FALSE(watch.Caught()) << "the check waited for a writer";
    }
}

// Only plain files are data files, and the answer comes at once: a device that never ends
// must not keep the header search going for ever, nor a FIFO without a writer hold up the open.
TEST_F(ReadDataFileTest, AnythingButAPlainFileGivesNothingAtOnce)
{
    std::vector<std::string> paths = {(m_folder / "missing.dat").string(), "/dev/zero"};
    for (specialfiles::Kind kind : specialfiles::kAllKinds) {
        const std::filesystem::path path = m_folder / specialfiles::Name(kind);
        specialfiles::Make(kind, path);
        paths.push_back(path.string());
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const specialfiles::FifoWatch watch(path);
        EXPECT_EQ(Read(path), Points{});
        EXPECT_FALSE(watch.Caught()) << "the reader waited for a writer";
    }
}

// A byte-order mark, or the whole text in UTF-16, must give the points of the same text saved
// as plain UTF-8 bytes, with either line ending. The text has a header with characters beyond
// ASCII, one outside the basic plane, a header line of more than 199 bytes that ends like a
// data line, a data line longer than 199 characters and a character beyond ASCII that ends the
// block.
TEST_F(ReadDataFileTest, AFileWithAByteOrderMarkReadsAsItsPlainText)
{
    const std::u32string lines[] = {
        U"Zeit \u00B5s\tSpannung \U0001D448 (mV)",
        std::u32string(99, U'\u00E9') + U"1 2",
        U"1 2",
        U"2.5e1 -0.125",
        U"3 4" + std::u32string(196, U' ') + U"5 6" + std::u32string(48, U' '),
        U"-7 8.5",
        U"9",
        U"\u22123 4",
        U"10 11",
    };
    struct Encoding {
        const char* name;
        std::string (*encode)(const std::u32string&);
    };
    const Encoding encodings[] = {
        {"UTF-8 with a mark", [](const std::u32string& t) { return "\xef\xbb\xbf" + ToUtf8(t); }},
        {"UTF-16 little-endian",
         [](const std::u32string& t) { return Utf16(ToUtf16(t), std::endian::little); }},
        {"UTF-16 big-endian",
         [](const std::u32string& t) { return Utf16(ToUtf16(t), std::endian::big); }},
    };
    for (const std::u32string ending : {U"\n", U"\r\n"}) {
        std::u32string text;
        for (const std::u32string& line : lines)
            text += line + ending;
        const Points plain = Read(Write(ToUtf8(text)));
        ASSERT_EQ(plain.size(), 5u) << "the plain file is not the file this test means";
        for (const Encoding& encoding : encodings) {
            SCOPED_TRACE(::testing::Message()
                         << encoding.name << (ending.size() == 2 ? ", CR LF" : ", LF"));
            EXPECT_EQ(Read(Write(encoding.encode(text))), plain);
        }
    }
}

// The tests run under a German locale already; this one makes sure of it for the numbers.
TEST_F(ReadDataFileTest, ReadsPointsInAGermanLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    const Points points = Read(Write("1.5 2.5\n-0.25e1,7\n"));
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(points, (Points{{1.5f, 2.5f}, {-2.5f, 2.5f}}));
}

TEST(TabsToCommasTest, ReplacesTabsOnly)
{
    struct Row {
        std::string line;
        std::string expected;
    };
    const Row rows[] = {
        {"1\t2", "1,2"},
        {"\t\t3 \t4\t", ",,3 ,4,"},
        {"1, 2 e", "1, 2 e"},
        {"", ""},
        // The line ends at its NUL; what follows is not the line's.
        {std::string("1\t\0\t", 4), std::string("1,\0\t", 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.line));
        std::string line = row.line;
        TabsToCommas(line.data());
        EXPECT_EQ(line, row.expected);
    }
}

}  // namespace
