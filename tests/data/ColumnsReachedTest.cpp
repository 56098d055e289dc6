// How far the lines of a read reach, for the note that the fields asked for are beyond every
// line: each reader counts the most fields a line read had, up to the later of the two fields,
// and the note names the fields that no line reached.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/BackgroundRead.h"
#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/FollowRead.h"
#include "data/ParallelRead.h"
#include "tests/TempFolder.h"

namespace {

// One case of the table: a file's bytes, the x and y fields to read from it, and what the readers
// must then report. The table holds expected results alone, so a new case is tested with all the
// readers below by adding a row.
struct Row {
    const char* name;
    std::string bytes;
    DataReadOptions columns;
    // Stops at the later field asked for: a line of three fields read with {0, 2} counts 2, not 3.
    int widest;
    // Empty when both fields were reached. When neither was, the lower number comes first
    // whichever axis asked for it, so {9, 5} gives "field 5 or 9".
    const char* note;
};

const std::vector<Row>& Rows()
{
    // Built once, at the first call, and kept until the program ends, so the reference handed out
    // stays valid.
    static const std::vector<Row> rows = {
        {"two fields, the first two asked for", "1 2\n3 4\n", {1, 2}, 2, ""},
        {"two fields, field 100",
         "1 2\n3 4\n",
         {100, 100},
         2,
         "no line has field 100 (the most is 2)"},
        {"x reached, y not", "1 2\n3 4\n", {1, 100}, 2, "no line has field 100 (the most is 2)"},
        {"neither reached", "1 2\n3 4\n", {9, 5}, 2, "no line has field 5 or 9 (the most is 2)"},
        {"one field, the default read", "1\n2\n", {1, 2}, 1, "no line has field 2 (the most is 1)"},
        {"a line that leaves the quick pair scan",
         "1e3\n2.5 x\n",
         {1, 2},
         1,
         "no line has field 2 (the most is 1)"},
        {"short decimals, the quick pair scan", "1.5 2.5\n-3 4e1\n", {1, 2}, 2, ""},
        {"counted no further than the later field", "1 2 3 4 5 6\n", {2, 4}, 4, ""},
        {"the widest line comes later", "h\n1 2\n3\n4 5 6 7 8\n9\n", {5, 1}, 5, ""},
        {"commas", "1,2,3\n4,5\n", {7, 2}, 3, "no line has field 7 (the most is 3)"},
        {"tabs", "1\t2\t3\n4\t5\n", {3, 3}, 3, ""},
        {"lines after the block do not count",
         "1 2\nend\n1 2 3 4\n",
         {4, 1},
         2,
         "no line has field 4 (the most is 2)"},
        {"no line has a number",
         " \n \n",
         {1, 2},
         0,
         "no line has field 1 or 2 (none has a number)"},
        {"a field below the first is never reached",
         "1 2 3\n",
         {0, 2},
         2,
         "no line has field 0 (the most is 2)"},
    };
    return rows;
}

class ColumnsReachedTest : public ::testing::Test {
protected:
    // Each call makes a new file, so the latest one is numbered m_files - 1; the followed read
    // below relies on that to write to the same file again.
    std::string Write(const std::string& bytes)
    {
        return m_temp.Write("file" + std::to_string(m_files++), bytes);
    }

    TempFolder m_temp;
    // Starts at 0 for each test, as gtest makes a new fixture object for each one.
    int m_files = 0;
};

TEST_F(ColumnsReachedTest, EveryReaderCountsTheWidestLine)
{
    // More than the points of any row, so no read here is cut short by its arrays.
    constexpr int kRoom = 100;
    std::vector<float> x(kRoom), y(kRoom);
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        const std::string path = Write(row.bytes);
        EXPECT_EQ(ReadAndCountDataFile(path.c_str(), 0, x.data(), y.data(), kRoom, row.columns)
                      .widestLine,
                  row.widest);
        EXPECT_EQ(
            datafile::ReadLineByLine(path.c_str(), 0, x.data(), y.data(), kRoom, true, row.columns)
                .widestLine,
            row.widest);

        // Every line's edge a chunk's, and one chunk.
        for (const std::size_t chunkBytes : {std::size_t{1}, std::size_t{0}}) {
            SCOPED_TRACE(::testing::Message() << "chunks of " << chunkBytes);
            ParallelReadOptions options;
            options.chunkBytes = chunkBytes;
            options.threads = 3;
            options.read = row.columns;
            EXPECT_EQ(
                ReadAndCountDataFileParallel(path.c_str(), 0, x.data(), y.data(), kRoom, options)
                    .widestLine,
                row.widest);
            EXPECT_EQ(ReadDataFilePoints(path.c_str(), 0, 0, options).widestLine, row.widest);
        }
        BackgroundRead background(path, 0, 0, row.columns);
        EXPECT_EQ(background.Take().widestLine, row.widest);

        // Followed in two steps, the count carries over from the first.
        for (std::size_t cut = 0; cut <= row.bytes.size(); ++cut) {
            SCOPED_TRACE(::testing::Message() << "followed, cut at " << cut);
            // The cut runs from 0 to the full size, so the first step may see an empty file, half
            // a line or the whole text. In the last case the second step finds nothing new and the
            // count must still stand.
            const std::string followed = Write(row.bytes.substr(0, cut));
            CFollowReader reader;
            reader.SetReadOptions(row.columns);
            CFollowReader::Points points;
            // The result is not checked, since the count at this step depends on where the cut
            // fell.
            reader.Read(followed.c_str(), points);
            // Written under the number of the file just made; calling Write would take the next
            // number and leave the followed file as it was.
            m_temp.Write("file" + std::to_string(m_files - 1), row.bytes);
            EXPECT_EQ(reader.Read(followed.c_str(), points).widestLine, row.widest);
            EXPECT_EQ(reader.WidestLine(), row.widest);
        }
        EXPECT_EQ(ColumnsNotReachedNote(row.columns, row.widest), row.note);
    }
}

// A cut or replaced followed file starts the count again.
TEST_F(ColumnsReachedTest, AFollowedFileReadFromItsStartAgainCountsAfresh)
{
    const std::string path = Write("1 2 3 4\n");
    CFollowReader reader;
    // Field 9 lies beyond both texts, so the counts can differ, 4 and then 2. With {1, 2} both
    // would be 2, and a count kept from the old text would go unnoticed.
    reader.SetReadOptions({1, 9});
    CFollowReader::Points points;
    EXPECT_EQ(reader.Read(path.c_str(), points).widestLine, 4);
    // This is the file at path, the first one of this test. Its new text is shorter, 4 bytes after
    // 8, so it can't be taken for the old one grown.
    m_temp.Write("file0", "1 2\n");
    EXPECT_EQ(reader.Read(path.c_str(), points).widestLine, 2);
}

}  // namespace
