// Several y fields in one read (DataReadOptions::moreYColumns): every reader gives the x and y
// it gives without them, and for each more column the y of the read with that field as y,
// bit for bit, carried and left as gaps alike, across chunk edges, comments, blocks, times,
// doubles, compressed text and streams.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/FollowRead.h"
#include "data/OnePassRead.h"
#include "data/ParallelRead.h"
#include "tests/TempFolder.h"
#include "tests/data/CompressedText.h"
#include "tests/data/EveryReader.h"

namespace {

using everyreader::Reading;

// The readers that own their arrays, which give the more columns' values.
bool GivesMoreColumns(const std::string& reader)
{
    return reader == "parallel, into its own arrays" || reader == "on a thread of its own" ||
           reader == "followed" || reader == "compressed" || reader == "stream" ||
           reader == "followed stream";
}

struct Text {
    const char* name;
    std::string text;
    DataReadOptions options;
};

DataReadOptions With(int x, int y, char comment = '\0', bool allBlocks = false,
                     TimeReading time = TimeReading::None)
{
    DataReadOptions options;
    options.xColumn = x;
    options.yColumn = y;
    options.comment = comment;
    options.allBlocks = allBlocks;
    options.xTime = time;
    return options;
}

// A line longer than the chunks of the parallel reader read, which hands the file over.
std::string LongLine()
{
    std::string line = "5";
    for (int i = 0; i < 60; ++i)
        line += " " + std::to_string(i) + ".25";
    return line + "\n";
}

const Text kTexts[] = {
    {"blanks, ragged", "x y z\n1 2 3 4 5\n6 7\n8 9 10\n11 12 13 14 15 16\n -0 1e39 1e-46\n",
     With(1, 2)},
    {"commas, empty fields", "a,b,c,d\n1,2,3,4\n5,,7\n8,9,10,11\n12\n,13,14\n", With(1, 2)},
    {"tabs", "t\tu\tv\n0.1\t0.2\t0.3\n0.4\t\t0.6\n16777217\t1.5\t2.5\n", With(2, 1)},
    {"comments and blocks", "# x y z\n1 2 3\n# 4 5 6\n7 8\n\n\n9 10 11 12\n13 14 15\n",
     With(1, 2, '#', true)},
    {"iso times",
     "when,a,b\n2003-02-01T12:00:00Z,1,2,3\n2003-02-02,4,5\nbad,7,8,9\n"
     "2003-02-03T01:02:03+01:00,10,11,12\n",
     With(1, 3, '\0', false, TimeReading::Automatic)},
    {"long line", "1 2 3\n" + LongLine() + "4 5 6 7\n8\n", With(1, 2)},
    {"decimals a float cannot hold",
     "20240501.5 0.1 123456789.123456 3.4028235e38\n"
     "20240502.5 0.3 1e-320\n",
     With(1, 2)},
};

// The more columns each text is read with: beyond every line, the x field, a field twice,
// below the first, and out of order.
const std::vector<int> kColumnSets[] = {
    {3},
    {5, 3, 1, 3},
    {0, 7, 2},
};

class MoreColumnsTest : public ::testing::Test {
protected:
    std::vector<Reading> ReadAll(const std::string& path, const std::string& gz,
                                 const DataReadOptions& options)
    {
        return everyreader::ReadWithEveryReaderAndStream(path, gz, options);
    }

    TempFolder m_folder;
};

TEST_F(MoreColumnsTest, EachColumnIsTheReadWithItAsY)
{
    for (const Text& text : kTexts) {
        const std::string path = m_folder.Write("more.dat", text.text);
        const std::string gz = m_folder.Write("more.dat.gz", compressed::Gzip(text.text));
        for (const bool exact : {false, true}) {
            for (const bool gaps : {false, true}) {
                DataReadOptions options = text.options;
                options.exact = exact;
                options.gaps = gaps;
                const std::vector<Reading> base = ReadAll(path, gz, options);
                for (const std::vector<int>& columns : kColumnSets) {
                    SCOPED_TRACE(std::string(text.name) + (exact ? ", exact" : "") +
                                 (gaps ? ", gaps" : "") + ", columns from " +
                                 std::to_string(columns.front()));
                    DataReadOptions more = options;
                    more.moreYColumns = columns;
                    const std::vector<Reading> with = ReadAll(path, gz, more);
                    std::vector<std::vector<Reading>> singles;
                    for (const int column : columns) {
                        DataReadOptions single = options;
                        single.yColumn = column;
                        singles.push_back(ReadAll(path, gz, single));
                    }
                    ASSERT_EQ(with.size(), base.size());
                    for (std::size_t r = 0; r < with.size(); ++r) {
                        SCOPED_TRACE(with[r].reader);
                        EXPECT_EQ(with[r].points, base[r].points);
                        EXPECT_EQ(with[r].exact, base[r].exact);
                        // Every reader counts the same values missing, and names alike.
                        EXPECT_EQ(with[r].time, with.front().time);
                        EXPECT_EQ(with[r].names, base[r].names);
                        if (!GivesMoreColumns(with[r].reader))
                            continue;
                        ASSERT_EQ(with[r].more.size(), columns.size());
                        ASSERT_EQ(with[r].moreExact.size(), exact ? columns.size() : 0);
                        for (std::size_t i = 0; i < columns.size(); ++i) {
                            SCOPED_TRACE("column " + std::to_string(columns[i]));
                            EXPECT_EQ(with[r].more[i], everyreader::YOf(singles[i][r]));
                            if (exact) {
                                EXPECT_EQ(with[r].moreExact[i],
                                          everyreader::YExactOf(singles[i][r]));
                            }
                        }
                    }
                }
            }
        }
    }
}

struct Count {
    const char* name;
    std::string text;
    std::vector<int> columns;
    bool gaps;
    long long missing;
    int widest;
    const char* note;
};

// What the more columns add to the report: each value a line lacks is missing, the widest line
// is counted up to the latest field, and the note names every field no line reached.
TEST_F(MoreColumnsTest, MissingValuesAndWidestLineCountTheMoreColumns)
{
    const Count kCases[] = {
        // Lacks 5; then 3 and 5; then y, 3 and 5.
        {"ragged", "1 2 3\n4 5\n6\n", {3, 5}, false, 6, 3, "no line has field 5 (the most is 3)"},
        {"all reached", "1 2 3 4\n5 6 7 8\n", {4, 3}, true, 0, 4, ""},
        {"below the first field",
         "1 2 3\n",
         {0, 3, 9},
         false,
         2,
         3,
         "no line has field 0 or 9 (the most is 3)"},
        {"three fields missed",
         "1 2\n",
         {4, 3, 7},
         false,
         3,
         2,
         "no line has field 3, 4 or 7 (the most is 2)"},
    };
    for (const Count& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.Write("count.dat", c.text);
        ParallelReadOptions options;
        options.read.moreYColumns = c.columns;
        options.read.gaps = c.gaps;
        options.chunkBytes = 1;
        const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
        EXPECT_EQ(points.report.missing, c.missing);
        EXPECT_EQ(points.widestLine, c.widest);
        EXPECT_EQ(ColumnsNotReachedNote(options.read, points.widestLine), c.note);
        float x[8];
        float y[8];
        const DataFileRead counted = ReadAndCountDataFile(path.c_str(), 0, x, y, 8, options.read);
        EXPECT_EQ(counted.report.missing, c.missing);
        EXPECT_EQ(counted.widestLine, c.widest);
    }
}

// A file read as it grows, a line or less at a time, gives each more column as the read of
// the whole file does, and the newest points kept keep their more columns beside them.
TEST_F(MoreColumnsTest, FollowedInStepsKeepsTheColumnsInStep)
{
    const std::string text = "# a b c d\n1 2 3 4\n5 6\n7 8 9\n10 11 12 13\n14 15 16 17\n";
    DataReadOptions options;
    options.moreYColumns = {4, 3};
    options.exact = true;
    const std::string whole = m_folder.Write("whole.dat", text);
    ParallelReadOptions read;
    read.read = options;
    const DataFilePoints all = ReadDataFilePoints(whole.c_str(), 0, 0, read);
    ASSERT_EQ(all.x.size(), 5u);
    for (const std::size_t keep : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE("keep " + std::to_string(keep));
        const std::string path = m_folder.Write("grows.dat", "");
        CFollowReader reader;
        reader.SetReadOptions(options);
        std::vector<std::vector<float>> more(2);
        std::vector<std::vector<double>> moreExact(2);
        std::vector<float> y;
        for (std::size_t at = 0; at < text.size(); at += 3) {
            std::FILE* file = std::fopen(path.c_str(), "ab");
            ASSERT_NE(file, nullptr);
            const std::string piece = text.substr(at, 3);
            std::fwrite(piece.data(), 1, piece.size(), file);
            std::fclose(file);
            CFollowReader::Points points;
            reader.Read(path.c_str(), points, keep);
            ASSERT_EQ(points.moreY.size(), 2u);
            ASSERT_EQ(points.moreYExact.size(), 2u);
            y.insert(y.end(), points.y.begin(), points.y.end());
            for (std::size_t i = 0; i < 2; ++i) {
                ASSERT_EQ(points.moreY[i].size(), points.y.size());
                ASSERT_EQ(points.moreYExact[i].size(), points.y.size());
                more[i].insert(more[i].end(), points.moreY[i].begin(), points.moreY[i].end());
                moreExact[i].insert(moreExact[i].end(), points.moreYExact[i].begin(),
                                    points.moreYExact[i].end());
            }
        }
        EXPECT_EQ(y, all.y);
        EXPECT_EQ(more, all.moreY);
        EXPECT_EQ(moreExact, all.moreYExact);
        EXPECT_EQ(reader.Report().fieldNames, (std::vector<std::string>{"a", "b", "c", "d"}));

        // All at once, keeping the newest two: the columns of the same two points.
        CFollowReader once;
        once.SetReadOptions(options);
        CFollowReader::Points points;
        once.Read(whole.c_str(), points, 2);
        ASSERT_EQ(points.y.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(points.moreY[i],
                      std::vector<float>(all.moreY[i].end() - 2, all.moreY[i].end()));
        points.Clear();
        EXPECT_TRUE(points.moreY.empty());
        EXPECT_TRUE(points.moreYExact.empty());
    }
}

// The owned readers' limit counts the more columns' memory: a file that fits as one curve may
// not fit as nine, and is refused before its arrays are made, with its count said.
TEST_F(MoreColumnsTest, MemoryLimitCountsTheMoreColumns)
{
    // Ten floats a point against two; twelve bytes a value against twenty-four a point.
    const auto near = [](std::size_t a, std::size_t b) { return a <= b + 1 && b <= a + 1; };
    EXPECT_TRUE(
        near(datafile::HalfOfMemoryInPoints(false, 8), datafile::HalfOfMemoryInPoints() * 2 / 10));
    EXPECT_TRUE(
        near(datafile::HalfOfMemoryInPoints(true, 2), datafile::HalfOfMemoryInPoints(true) / 2));
    const std::string path = m_folder.Write("limit.dat", "1 2 3\n4 5 6\n7 8 9\n");
    ParallelReadOptions options;
    options.read.moreYColumns = {3};
    options.pointLimit = 2;
    const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
    EXPECT_TRUE(points.x.empty());
    ASSERT_EQ(points.moreY.size(), 1u);
    EXPECT_TRUE(points.moreY[0].empty());
    EXPECT_EQ(points.error, datafile::TooManyPoints(3));
}

}  // namespace
