// The parallel reader held to the sequential one: for every file, the same count and the same
// float bits for every point, whatever the chunks and threads. Tiny chunks make every line's
// edge a chunk's, so that each rule that crosses lines is met at an edge.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/DataFile.h"
#include "data/ParallelRead.h"
#include "tests/TempFolder.h"

namespace {

using namespace std::string_literals;  // for the rows that hold a NUL

constexpr std::uint32_t kUntouchedBits = 0x7fc0dead;  // a NaN that no reading produces

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// An owned read's counts and report are the sequential reader's.
void ExpectSameCountsAndReport(const DataFilePoints& points, const DataFileRead& expected)
{
    EXPECT_EQ(points.inFile, expected.inFile);
    EXPECT_EQ(points.widestLine, expected.widestLine);
    EXPECT_EQ(points.report.firstLine, expected.report.firstLine);
    EXPECT_EQ(points.report.lastLine, expected.report.lastLine);
    EXPECT_EQ(points.report.linesInFile, expected.report.linesInFile);
    EXPECT_EQ(points.report.stop, expected.report.stop);
    EXPECT_EQ(points.report.stopLine, expected.report.stopLine);
    EXPECT_EQ(points.report.blockStarts, expected.report.blockStarts);
}

// What a read gave: its counts and the bits of every point, and of the elements after them.
struct Outcome {
    int stored = 0;
    long long inFile = 0;
    std::vector<std::uint32_t> x;
    std::vector<std::uint32_t> y;
};

// Chunk sizes from one line a chunk up to a few, with more threads than a small file has
// chunks, and the chunking of an ordinary read; the file held whole, or read from the file a
// chunk at a time where `buffer` is below its size.
struct Chunking {
    std::size_t bytes;
    unsigned threads;
    std::size_t buffer = 0;
};
constexpr Chunking kChunkings[] = {{1, 4}, {2, 3},    {5, 2},    {13, 4},   {64, 3},
                                   {0, 0}, {1, 4, 1}, {3, 2, 2}, {7, 3, 5}, {0, 0, 16}};

class ParallelReadTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        return m_temp.Write("file" + std::to_string(m_files++), bytes);
    }

    // Arrays two elements longer than the cap, so that a write past the count shows.
    template <class ReadFn>
    static Outcome ReadInto(int maxPoints, ReadFn read)
    {
        const std::size_t room = static_cast<std::size_t>(std::max(maxPoints, 0)) + 2;
        std::vector<float> xs(room, std::bit_cast<float>(kUntouchedBits));
        std::vector<float> ys(room, std::bit_cast<float>(kUntouchedBits));
        Outcome outcome;
        read(xs.data(), ys.data(), outcome);
        for (std::size_t i = 0; i < room; ++i) {
            outcome.x.push_back(Bits(xs[i]));
            outcome.y.push_back(Bits(ys[i]));
        }
        return outcome;
    }

    static Outcome Sequential(const std::string& path, int skipLines, int maxPoints,
                              const DataReadOptions& columns = {})
    {
        return ReadInto(maxPoints, [&](float* xs, float* ys, Outcome& outcome) {
            const DataFileRead read =
                ReadAndCountDataFile(path.c_str(), skipLines, xs, ys, maxPoints, columns);
            outcome.stored = read.stored;
            outcome.inFile = read.inFile;
        });
    }

    // The parallel read of path, with how it was read: handed to the sequential reader or not.
    static Outcome Parallel(const std::string& path, int skipLines, int maxPoints,
                            const ParallelReadOptions& options, bool& sequential)
    {
        return ReadInto(maxPoints, [&](float* xs, float* ys, Outcome& outcome) {
            const ParallelDataFileRead read =
                ReadAndCountDataFileParallel(path.c_str(), skipLines, xs, ys, maxPoints, options);
            EXPECT_FALSE(read.cancelled);
            outcome.stored = read.stored;
            outcome.inFile = read.inFile;
            sequential = read.sequential;
        });
    }

    // Both readers agree on path with every chunking, and the parallel one reads it itself
    // unless `handedOver`.
    static void ExpectSameAsSequential(const std::string& path, int skipLines, int maxPoints,
                                       bool handedOver = false, const DataReadOptions& columns = {})
    {
        const Outcome expected = Sequential(path, skipLines, maxPoints, columns);
        for (const Chunking chunking : kChunkings) {
            SCOPED_TRACE(::testing::Message()
                         << "chunks of " << chunking.bytes << " bytes, " << chunking.threads
                         << " threads, buffer of " << chunking.buffer);
            ParallelReadOptions options;
            options.chunkBytes = chunking.bytes;
            options.threads = chunking.threads;
            options.bufferBytes = chunking.buffer;
            options.read = columns;
            bool sequential = false;
            const Outcome got = Parallel(path, skipLines, maxPoints, options, sequential);
            EXPECT_EQ(sequential, handedOver);
            EXPECT_EQ(got.stored, expected.stored);
            EXPECT_EQ(got.inFile, expected.inFile);
            // Element by element, the first difference only.
            for (std::size_t i = 0; i < expected.x.size(); ++i) {
                if (got.x[i] != expected.x[i] || got.y[i] != expected.y[i]) {
                    ADD_FAILURE() << "element " << i << ": " << std::hex << got.x[i] << ' '
                                  << got.y[i] << " instead of " << expected.x[i] << ' '
                                  << expected.y[i];
                    break;
                }
            }
        }
    }

    TempFolder m_temp;
    const std::filesystem::path& m_folder = m_temp.Path();
    int m_files = 0;
};

struct Case {
    const char* name;
    std::string bytes;
    int skipLines = 0;
    bool handedOver = false;  // the parallel reader leaves it to the sequential one
};

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

TEST_F(ParallelReadTest, ReadsEachKindOfFileAsTheSequentialReader)
{
    const std::vector<Case> cases = {
        // Separators, chosen by the first data line for the whole block.
        {"spaces", "1 2\n3 4\n5 6\n"},
        {"commas", "1,2\n3 , 4\n5,6\n7 8\n"},
        {"tabs", "1\t2\n3\t4\n5,6\n7\t\t8\n"},
        {"headers", "Time Voltage\nrun 7, channel B\n1 2\n3 4\n"},
        {"dashes line is the first data line", "Time  Volt\n----  ----\n1 2\n"},
        {"skipped lines", "1 2\n3 4\nx\n5 6\n7 8\n", 3},
        {"skipping past the end", "1 2\n", 2},
        {"nothing but header", "Time Volt\nno numbers here\n"},
        {"empty file", "", 0, true},
        {"first data line alone", "a b\n1 2\n"},

        // Numbers a line does not supply keep the point before's, across chunk edges.
        {"second numbers missing", "1 2\n3\n5\n7 8\n9\n"},
        {"first numbers missing", "1,2\n,3\n"},
        {"both missing for lines on end", "1 2\n-\n+\n.\n-\n+\n3\n"},
        {"first data line supplies nothing", "x\n\n-\n 3\n 4 5\n"},
        {"comma form lacks the comma", "1,2\n3 4\n5,6\n7\n"},

        // Where the block ends: early, late, in every chunk position.
        {"text line ends the block", "1 2\n3 4\nend\n5 6\n"},
        {"empty line ends the block", "1 2\n3 4\n5 6\n\n7 8\n9 10\n"},
        {"block ends at the second line", "1 2\n\t3 4\n5 6\n"},
        {"block ends at the last line", "1 2\n3 4\n5 6\nx"},
        {"exponent letter at the start ends it", "1 2\ne5 6\n7 8\n"},

        // Line ends.
        {"CR LF", "x y\r\n1 2\r\n3\r\n5 6\r\n\r\n7 8\r\n"},
        {"CR LF in comma mode", "1,2\r\n3,4\r\n5\r\n"},
        {"only the CR right before LF goes", "1 2\r\r\n3 4\n5 6\r\r\n"},
        {"lone CR in a line", "1 2\n3\r4\n5 6\r"},
        {"no final newline", "1 2\n3 4\n5"},
        {"CR at the very end", "1 2\n3 4\r"},
        {"empty lines before the data", "head\n\n\n1 2\n"},

        // NUL bytes are characters of no set.
        {"NUL ends a line's numbers", "1 2\n3\0 9\n5 6\n"s},
        {"NUL keeps a line from being the first data line", "1 2\0\n3 4\n5 6\n"s},
        {"NUL at a line's start ends the block", "1 2\n3 4\n\0005 6\n7 8\n"s},

        // Byte-order marks.
        {"UTF-8 mark", "\xef\xbb\xbf"
                       "1 2\n3 4\n"},
        {"UTF-8 mark after the start is text", "x\n\xef\xbb\xbf"
                                               "1 2\n3 4\n"},
        {"UTF-16",
         "\xff\xfe"
         "1\0 \0"
         "2\0\n\0"
         "3\0\n\0"s,
         0, true},

        // Line lengths up to the longest the chunks read.
        {"198 characters and a newline", "1 2" + Spaces(195) + "\n5 6\n"},
        {"198 characters and CR LF", "1 2" + Spaces(195) + "\r\n5 6\r\n"},
        {"199 characters as the last line", "1 2\n3" + Spaces(198)},
        {"long line after the block", "1 2\n3 4\nend\n" + Spaces(300) + "\n"},
        {"long line that ends the block", "1 2\n3 4\nx" + Spaces(300) + "\n5 6\n"},

        // Longer lines among those read: the sequential reader reads them.
        {"199 characters and a newline", "1 2" + Spaces(196) + "\n5 6\n", 0, true},
        {"250-character line in the block", "1 2\n3" + Spaces(246) + "4\n5 6\n", 0, true},
        {"200 characters as the last line", "1 2\n3" + Spaces(199), 0, true},
        {"long header", std::string(250, 'x') + "\n1 2\n", 0, true},
        {"long skipped line", Spaces(250) + "7 8\n3 4\n", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.bytes);
        for (const int cap : {1, 2, 10000}) {
            SCOPED_TRACE(::testing::Message() << "at most " << cap << " points");
            ExpectSameAsSequential(path, c.skipLines, cap, c.handedOver);
        }
    }
}

// Other columns, with lines that lack the later fields at every chunk edge, and a file handed
// to the sequential reader, which must be given the columns too.
TEST_F(ParallelReadTest, ReadsOtherColumnsAsTheSequentialReader)
{
    const std::vector<Case> cases = {
        {"spaces", "a b c\n1 2 3\n4 5\n6\n7 8 9\n10 11 12\n"},
        {"commas", "1,2,3\n4,5\n6 7 8\n9,10,11\n"},
        {"tabs", "1\t2\t3\n4\t\t6\n7,8,9\n"},
        {"block ends", "1 2 3\n4 5 6\nend\n7 8 9\n"},
        {"long line", "1 2 3\n4" + Spaces(246) + "5 6\n7 8 9\n", 0, true},
    };
    const DataReadOptions columnSets[] = {{2, 1}, {3, 1}, {1, 3}, {2, 2}, {4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.bytes);
        for (const DataReadOptions& columns : columnSets) {
            SCOPED_TRACE(::testing::Message()
                         << "columns " << columns.xColumn << "," << columns.yColumn);
            for (const int cap : {2, 10000})
                ExpectSameAsSequential(path, c.skipLines, cap, c.handedOver, columns);
        }
        // The owned read, which hands the long line over in two reads of its own.
        ParallelReadOptions options;
        options.read = {3, 1};
        options.chunkBytes = 1;
        const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
        const Outcome expected = Sequential(path, 0, 10000, options.read);
        ASSERT_EQ(static_cast<int>(points.x.size()), expected.stored);
        for (std::size_t i = 0; i < points.x.size(); ++i) {
            EXPECT_EQ(Bits(points.x[i]), expected.x[i]) << "element " << i;
            EXPECT_EQ(Bits(points.y[i]), expected.y[i]) << "element " << i;
        }
    }
}

// A file of many lines: caps below, at and above its count, and every number unsupplied at
// some chunk's start.
TEST_F(ParallelReadTest, StopsAtTheMostPointsAndCountsTheRest)
{
    std::string bytes = "index value\n";
    for (int i = 0; i < 3000; ++i)
        bytes += i % 7 == 0 ? std::to_string(i) + '\n'
                            : std::to_string(i) + ' ' + std::to_string(-i * 0.1) + '\n';
    bytes += "end\n1 2\n";
    const std::string path = Write(bytes);
    for (const int cap : {1, 2, 999, 2999, 3000, 3001, 5000})
        ExpectSameAsSequential(path, 0, cap);
    EXPECT_EQ(ReadAndCountDataFileParallel(path.c_str(), 0, nullptr, nullptr, 0).stored, 0);
}

TEST_F(ParallelReadTest, GivesNothingForWhatIsNoPlainFile)
{
    float x = 0.0f;
    float y = 0.0f;
    for (const std::string& path : {(m_folder / "missing").string(), m_folder.string()}) {
        const ParallelDataFileRead read = ReadAndCountDataFileParallel(path.c_str(), 0, &x, &y, 1);
        EXPECT_EQ(read.stored, 0) << path;
        EXPECT_EQ(read.inFile, 0) << path;
        const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0);
        EXPECT_TRUE(points.x.empty()) << path;
        EXPECT_TRUE(points.error.empty()) << path;
    }
}

// Random files of the pieces data files are made of, against the sequential reader.
TEST_F(ParallelReadTest, AgreesWithTheSequentialReaderOnRandomFiles)
{
    const std::vector<std::string> pieces = {
        "1",  "-2.5", "3e2",  ".5", "+7", "1e", " ", "  ", "\t",  ",",          ", ",   "\n",
        "\n", "\n",   "\r\n", "\r", "x",  "e",  "-", ".",  "\0"s, "9.87654321", "1e39", "1e-50"};
    std::mt19937 random(20240611);
    for (int file = 0; file < 300; ++file) {
        std::string bytes;
        const int length = std::uniform_int_distribution<int>(1, 120)(random);
        for (int i = 0; i < length; ++i)
            bytes +=
                pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        const std::string path = Write(bytes);
        SCOPED_TRACE(::testing::Message()
                     << "file " << file << ": " << ::testing::PrintToString(bytes));
        const int skipLines = std::uniform_int_distribution<int>(0, 2)(random);
        const Outcome expected = Sequential(path, skipLines, 1000);
        for (int run = 0; run < 3; ++run) {
            ParallelReadOptions options;
            options.chunkBytes = std::uniform_int_distribution<std::size_t>(1, 24)(random);
            options.threads = std::uniform_int_distribution<unsigned>(1, 4)(random);
            bool sequential = false;
            const Outcome got = Parallel(path, skipLines, 1000, options, sequential);
            EXPECT_FALSE(sequential);
            EXPECT_EQ(got.stored, expected.stored);
            EXPECT_EQ(got.inFile, expected.inFile);
            EXPECT_EQ(got.x, expected.x);
            EXPECT_EQ(got.y, expected.y);
        }
    }
}

// The same with the read options, whose rules reach across lines (a block that ends, where the
// next begins, comments between), and the report of each read.
TEST_F(ParallelReadTest, AgreesWithTheSequentialReaderOnRandomFilesWithEveryOption)
{
    const std::vector<std::string> pieces = {"1",  "-2.5",    "3e2", " ",  "\t",        ",",
                                             ", ", "\n",      "\n",  "\n", "\r\n",      "x",
                                             "#",  "  # c\n", "-",   ".",  "9.87654321"};
    std::mt19937 random(20250101);
    for (int file = 0; file < 300; ++file) {
        std::string bytes;
        const int length = std::uniform_int_distribution<int>(1, 120)(random);
        for (int i = 0; i < length; ++i)
            bytes +=
                pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        const std::string path = Write(bytes);
        SCOPED_TRACE(::testing::Message()
                     << "file " << file << ": " << ::testing::PrintToString(bytes));
        const unsigned bits = std::uniform_int_distribution<unsigned>(0, 15)(random);
        DataReadOptions read;
        read.skipLines = static_cast<int>(bits & 1);
        read.comment = (bits & 2) != 0 ? '#' : '\0';
        read.allBlocks = (bits & 4) != 0;
        read.gaps = (bits & 8) != 0;
        const int cap = std::uniform_int_distribution<int>(1, 40)(random);
        std::vector<float> wantX(cap), wantY(cap);
        const DataFileRead want =
            ReadAndCountDataFile(path.c_str(), 0, wantX.data(), wantY.data(), cap, read);
        ParallelReadOptions options;
        options.read = read;
        options.chunkBytes = std::uniform_int_distribution<std::size_t>(1, 24)(random);
        options.threads = std::uniform_int_distribution<unsigned>(1, 4)(random);
        std::vector<float> x(cap), y(cap);
        const ParallelDataFileRead got =
            ReadAndCountDataFileParallel(path.c_str(), 0, x.data(), y.data(), cap, options);
        ASSERT_EQ(got.stored, want.stored);
        EXPECT_EQ(got.inFile, want.inFile);
        for (int i = 0; i < got.stored; ++i) {
            EXPECT_EQ(Bits(x[i]), Bits(wantX[i])) << "x of point " << i;
            EXPECT_EQ(Bits(y[i]), Bits(wantY[i])) << "y of point " << i;
        }
        EXPECT_EQ(got.report.firstLine, want.report.firstLine);
        EXPECT_EQ(got.report.lastLine, want.report.lastLine);
        EXPECT_EQ(got.report.linesInFile, want.report.linesInFile);
        EXPECT_EQ(got.report.stop, want.report.stop);
        EXPECT_EQ(got.report.stopLine, want.report.stopLine);
        EXPECT_EQ(got.report.missing, want.report.missing);
        EXPECT_EQ(got.report.blockStarts, want.report.blockStarts);
    }
}

// The owned read: every point when no cap is given, the same points as the capped read.
TEST_F(ParallelReadTest, OwnedPointsAreTheSequentialReadersPoints)
{
    std::string bytes = "t v\n";
    for (int i = 0; i < 500; ++i)
        bytes += std::to_string(i * 0.37) + (i % 5 == 0 ? "\n" : "," + std::to_string(i) + "\n");
    const std::string plain = Write(bytes);
    const std::string longLine = Write(bytes + "1" + Spaces(300) + "\n");
    for (const std::string& path : {plain, longLine}) {
        for (const std::size_t cap : {0, 1, 100, 1000}) {
            SCOPED_TRACE(::testing::Message() << path << ", cap " << cap);
            ParallelReadOptions options;
            options.chunkBytes = 16;
            options.threads = 4;
            const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, cap, options);
            EXPECT_EQ(points.sequential, path == longLine);
            EXPECT_TRUE(points.error.empty());
            const Outcome expected = Sequential(path, 0, cap == 0 ? 100000 : static_cast<int>(cap));
            EXPECT_EQ(points.inFile, expected.inFile);
            ASSERT_EQ(points.x.size(), static_cast<std::size_t>(expected.stored));
            ASSERT_EQ(points.y.size(), points.x.size());
            for (std::size_t i = 0; i < points.x.size(); ++i) {
                ASSERT_EQ(Bits(points.x[i]), expected.x[i]) << "point " << i;
                ASSERT_EQ(Bits(points.y[i]), expected.y[i]) << "point " << i;
            }
        }
    }
}

TEST_F(ParallelReadTest, PointsBeyondTheLimitAreAnErrorNotACrash)
{
    const std::string path = Write("1 2\n3 4\n5 6\n");
    const std::string longLine = Write("1 2\n3 4\n5" + Spaces(300) + "\n");
    for (const std::string& file : {path, longLine}) {
        ParallelReadOptions options;
        options.pointLimit = 2;
        const DataFilePoints points = ReadDataFilePoints(file.c_str(), 0, 0, options);
        EXPECT_TRUE(points.x.empty());
        EXPECT_EQ(points.inFile, 3);
        EXPECT_NE(points.error.find(std::to_string(points.inFile) + " points"), std::string::npos)
            << points.error;
        // A cap within the limit reads.
        EXPECT_EQ(ReadDataFilePoints(file.c_str(), 0, 2, options).x.size(), 2u);
    }
}

// The refusal names the file's count, not the cap's: a window whose cap is "all" asks for the
// most it can count, and the file holds more.
TEST_F(ParallelReadTest, ARefusedReadSaysHowManyPointsTheFileHolds)
{
    std::string bytes;
    for (int i = 0; i < 10; ++i)
        bytes += std::to_string(i) + " 1\n";
    const std::string plain = Write(bytes);
    const std::string longLine = Write(bytes + "5" + Spaces(300) + "\n");
    struct Row {
        const char* name;
        const std::string& path;
        std::size_t cap;
        const char* error;
    };
    const Row rows[] = {
        {"no cap", plain, 0, "The file holds 10 points, more than there is memory for."},
        {"a cap above the limit", plain, 8,
         "The file holds 10 points, more than there is memory for."},
        {"read sequentially, no cap", longLine, 0,
         "The file holds 11 points, more than there is memory for."},
        {"read sequentially, a cap", longLine, 8,
         "The file holds 11 points, more than there is memory for."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParallelReadOptions options;
        options.pointLimit = 5;
        const DataFilePoints points = ReadDataFilePoints(row.path.c_str(), 0, row.cap, options);
        EXPECT_TRUE(points.x.empty());
        EXPECT_EQ(points.error, row.error);
    }
}

// A read that meets the file while a writer is in the middle of its last line, or while it is
// being cut, leaves that line out: the file changes here once its bytes are in, before the
// reader looks at whether it still ends where they do.
TEST_F(ParallelReadTest, ALastLineWithoutItsNewlineIsReadOnlyWhereTheFileEnds)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::string appended;  // what the writer adds meanwhile
        long long cutTo;       // or the length it cuts the file to, -1 for none
        std::vector<float> x;
    };
    const Row rows[] = {
        {"unchanged", "1 2\n67", "", -1, {1, 67}},
        {"the writer finished the line", "1 2\n67", "21942 5\n", -1, {1}},
        {"cut while it was read", "1 2\n3 4\n67", "", 5, {1, 3}},
        {"only a partial line", "67", "21942 5\n", -1, {}},
        {"a mark and a partial line", "\xef\xbb\xbf"s + "67", "21942 5\n", -1, {}},
        {"a complete last line", "1 2\n3 4\n", "5", -1, {1, 3}},
    };
    for (const Row& row : rows) {
        for (const Chunking chunking : {Chunking{1, 3}, Chunking{0, 0}}) {
            SCOPED_TRACE(::testing::Message() << row.name << ", chunks of " << chunking.bytes);
            const std::string path = Write(row.bytes);
            ParallelReadOptions options;
            options.chunkBytes = chunking.bytes;
            options.threads = chunking.threads;
            options.loaded = [&] {
                if (row.cutTo >= 0)
                    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(row.cutTo));
                std::ofstream(path, std::ios::binary | std::ios::app) << row.appended;
            };
            const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
            EXPECT_FALSE(points.sequential);
            EXPECT_EQ(points.x, row.x);
            EXPECT_EQ(points.inFile, static_cast<long long>(row.x.size()));
        }
    }
}

// Read from the file a chunk at a time, each line is read whole wherever the bytes held at once
// cut it: comment lines and lines after the data many times a chunk's bytes and the first piece
// read past a chunk, blank lines and lines of blanks, CR LF lines,
// numbers of more digits than the pair scan takes, a start (skipped lines, header) many times
// what is held of it at first, and a last line without its newline. The report too is the
// sequential reader's.
TEST_F(ParallelReadTest, LinesAreReadWholeAcrossTheBytesHeldAtOnce)
{
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes += "header line " + std::to_string(i) + "\n";
    bytes += "1 2\n";
    for (int i = 0; i < 40; ++i) {
        bytes += std::to_string(i) + ".123456789 " + std::to_string(i * 7) + "\r\n";
        if (i % 7 == 3)
            bytes += "  # " + std::string(900, 'c') + "\n";
        if (i % 11 == 5)
            bytes += "\n" + std::string(150, ' ') + "\n";
    }
    bytes += "end of data " + std::string(600, 'z') + "\n\n5 6";
    const std::string path = Write(bytes);
    struct Reading {
        const char* name;
        char comment;
        bool allBlocks;
        bool gaps;
    };
    const Reading readings[] = {
        {"comments", '#', false, false},
        {"every block, gaps", '#', true, true},
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.name);
        DataReadOptions read;
        read.comment = reading.comment;
        read.allBlocks = reading.allBlocks;
        read.gaps = reading.gaps;
        ExpectSameAsSequential(path, 3, 1000, false, read);
        ExpectSameAsSequential(path, 3, 17, false, read);
        std::vector<float> xs(1000), ys(1000);
        const DataFileRead expected =
            ReadAndCountDataFile(path.c_str(), 3, xs.data(), ys.data(), 1000, read);
        for (const Chunking chunking : {Chunking{3, 3, 2}, Chunking{0, 0, 16}}) {
            SCOPED_TRACE(::testing::Message() << "chunks of " << chunking.bytes);
            ParallelReadOptions options;
            options.chunkBytes = chunking.bytes;
            options.threads = chunking.threads;
            options.bufferBytes = chunking.buffer;
            options.read = read;
            const DataFilePoints points = ReadDataFilePoints(path.c_str(), 3, 0, options);
            EXPECT_FALSE(points.sequential);
            ExpectSameCountsAndReport(points, expected);
            EXPECT_EQ(points.report.missing, expected.report.missing);
        }
    }
}

// A file whose lines move between the two passes over it, while it is read a chunk at a time,
// is read again as it then is, by the sequential reader: the points are the new file's, never
// the first pass's plan filled with the new lines.
TEST_F(ParallelReadTest, AFileWhoseLinesMoveBetweenThePassesIsReadAgainAsItIs)
{
    std::string before;
    for (int i = 0; i < 300; ++i)
        before += std::to_string(10 + i % 90) + " 22\n";
    std::string longer;
    for (int i = 0; i < 300; ++i)
        longer += std::to_string(100 + i) + " 222\n";
    std::string shorter;
    for (int i = 0; i < 300; ++i)
        shorter += std::to_string(i % 10) + " 2\n";
    struct Row {
        const char* name;
        std::string after;
    };
    const Row rows[] = {
        {"cut short", before.substr(0, 600)},
        {"lines made longer", longer},
        {"lines made shorter", shorter},
    };
    for (const Row& row : rows) {
        for (const Chunking chunking : {Chunking{1, 3, 1}, Chunking{5, 2, 4}, Chunking{0, 0, 16}}) {
            SCOPED_TRACE(::testing::Message() << row.name << ", chunks of " << chunking.bytes);
            const std::string path = Write(before);
            ParallelReadOptions options;
            options.chunkBytes = chunking.bytes;
            options.threads = chunking.threads;
            options.bufferBytes = chunking.buffer;
            bool changed = false;
            options.loaded = [&] {
                std::ofstream(path, std::ios::binary | std::ios::trunc) << row.after;
                changed = true;
            };
            const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
            ASSERT_TRUE(changed);
            std::vector<float> xs(400), ys(400);
            const DataFileRead expected =
                ReadAndCountDataFile(path.c_str(), 0, xs.data(), ys.data(), 400);
            xs.resize(static_cast<std::size_t>(expected.stored));
            ys.resize(xs.size());
            EXPECT_TRUE(points.sequential);
            EXPECT_EQ(points.x, xs);
            EXPECT_EQ(points.y, ys);
            EXPECT_EQ(points.inFile, expected.inFile);

            std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
            bool sequential = false;
            const Outcome into = Parallel(path, 0, 400, options, sequential);
            EXPECT_TRUE(sequential);
            EXPECT_EQ(into.stored, expected.stored);
            EXPECT_EQ(into.inFile, expected.inFile);
        }
    }
}

// Progress comes on the calling thread only, rising to 1; cancelling stops the read, whether
// set before it or while it runs.
TEST_F(ParallelReadTest, ReportsProgressOnTheCallingThreadAndStopsWhenCancelled)
{
    std::string bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += std::to_string(i) + " 1\n";
    const std::string path = Write(bytes);
    std::vector<float> xs(2000), ys(2000);

    ParallelReadOptions options;
    options.chunkBytes = 64;
    options.threads = 4;
    std::vector<double> fractions;
    bool otherThread = false;
    const std::thread::id caller = std::this_thread::get_id();
    options.progress = [&](double fraction) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        fractions.push_back(fraction);
    };
    EXPECT_EQ(
        ReadAndCountDataFileParallel(path.c_str(), 0, xs.data(), ys.data(), 2000, options).stored,
        2000);
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(fractions.empty());
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_GT(fractions.front(), 0.0);
    EXPECT_EQ(fractions.back(), 1.0);

    std::atomic<bool> cancel{true};
    options.cancel = &cancel;
    options.progress = nullptr;
    ParallelDataFileRead read =
        ReadAndCountDataFileParallel(path.c_str(), 0, xs.data(), ys.data(), 2000, options);
    EXPECT_TRUE(read.cancelled);
    EXPECT_EQ(read.stored, 0);
    EXPECT_TRUE(ReadDataFilePoints(path.c_str(), 0, 0, options).cancelled);

    // On the calling thread alone, the chunks after the cancel are surely not yet taken.
    cancel = false;
    options.threads = 1;
    options.progress = [&](double fraction) {
        if (fraction > 0.5)
            cancel = true;
    };
    read = ReadAndCountDataFileParallel(path.c_str(), 0, xs.data(), ys.data(), 2000, options);
    EXPECT_TRUE(read.cancelled);
    EXPECT_EQ(read.stored, 0);
}

}  // namespace

// Chunks of many lines that are all points are counted from their bytes alone; a chunk with
// anything else in it (or at its edge) is judged a line at a time. With chunk sizes that put
// each odd line at a chunk's start, middle and end, the owned read gives the sequential
// reader's points and report in every reading.
TEST_F(ParallelReadTest, ChunksThatAreNotAllPointsAreReadLineByLine)
{
    std::string before;
    std::string after;
    for (int i = 0; i < 30; ++i) {
        before += std::to_string(i) + ".5 " + std::to_string(i * 3) + "\n";
        after += "-" + std::to_string(i) + " +" + std::to_string(i * 7) + "e1\n";
    }
    struct Row {
        const char* name;
        std::string middle;
        std::string end = "";
        std::size_t longestLine = kLongestDataLine;
    };
    const Row rows[] = {
        {"all points", ""},
        {"comment line", "# a note\n"},
        {"indented comment line", "  \t# a note\n"},
        {"comment character inside a point's line", "1 2 # not a comment\n"},
        {"blank line", "\n"},
        {"blank line of spaces", "    \n"},
        {"line starting with a space", " 3 4\n"},
        {"line that ends the block", "end\n"},
        {"tab that ends the block", "\t5 6\n"},
        {"comma that ends the block", ",5 6\n"},
        {"carriage return alone", "\r\n"},
        {"line of 198 characters", "7 8" + std::string(195, ' ') + "\n"},
        {"line too long for the chunks", "7 8" + std::string(200, ' ') + "\n"},
        {"line too long for the read", "7 8" + std::string(40, ' ') + "\n", "", 40},
        {"line as long as the read takes", "7 8" + std::string(37, ' ') + "\n", "", 40},
        {"last line without newline", "", "9 10"},
        {"last line a comment without newline", "", "# 9 10"},
        {"CR LF", "11 12\r\n13 14\r\n", "15 16\r\n"},
        {"NUL in a point's line", "17\0 18\n"s},
    };
    struct Reading {
        const char* name;
        char comment;
        bool allBlocks;
    };
    const Reading readings[] = {
        {"plain", '\0', false},
        {"comments", '#', false},
        {"every block", '\0', true},
        {"every block, comments", '#', true},
    };
    const Chunking chunkings[] = {{16, 1, 1}, {33, 2, 1},  {48, 3, 1}, {64, 1, 1},
                                  {97, 4, 1}, {130, 2, 1}, {40, 3},    {0, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Write(before + row.middle + after + row.end);
        for (const Reading& reading : readings) {
            SCOPED_TRACE(reading.name);
            DataReadOptions read;
            read.comment = reading.comment;
            read.allBlocks = reading.allBlocks;
            read.longestLine = row.longestLine;
            std::vector<float> xs(1000), ys(1000);
            const DataFileRead expected =
                ReadAndCountDataFile(path.c_str(), 0, xs.data(), ys.data(), 1000, read);
            for (const Chunking chunking : chunkings) {
                SCOPED_TRACE(::testing::Message() << "chunks of " << chunking.bytes << ", "
                                                  << chunking.threads << " threads");
                ParallelReadOptions options;
                options.chunkBytes = chunking.bytes;
                options.threads = chunking.threads;
                options.bufferBytes = chunking.buffer;
                options.read = read;
                const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
                ExpectSameCountsAndReport(points, expected);
                ASSERT_EQ(points.x.size(), static_cast<std::size_t>(expected.stored));
                for (std::size_t i = 0; i < points.x.size(); ++i) {
                    if (Bits(points.x[i]) != Bits(xs[i]) || Bits(points.y[i]) != Bits(ys[i])) {
                        ADD_FAILURE() << "point " << i << " differs";
                        break;
                    }
                }
            }
        }
    }
}
