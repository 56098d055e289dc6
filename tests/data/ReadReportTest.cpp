// What every reader reads of a file and what it says of the rest: the same points, bit for bit,
// and the same report (where the points are, why the read stopped, what was missing) from the
// sequential reader, its plain form, the reader of many threads with chunks of a few bytes,
// the read on a thread of its own and the reader that follows a growing file, for small files
// made to show each rule and each read option; and the note the program prints of a report.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "data/BackgroundRead.h"
#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/FollowRead.h"
#include "data/ParallelRead.h"
#include "tests/TempFolder.h"

namespace {

using namespace std::string_literals;  // for the UTF-16 row, which holds NULs

// Points are compared by their bits, so a reader asked for gaps must store this very pattern for a
// missing value. A NaN with another payload or sign would fail the rows with gaps.
constexpr float kGap = std::numeric_limits<float>::quiet_NaN();

// A point bit for bit, so that a gap is told from another NaN and -0 from 0.
struct Point {
    float x;
    float y;
    // The built-in float comparison would not do here: a NaN is unequal to itself, so a row with a
    // correct gap would fail. In turn the expected values must be the exact floats a reader makes
    // of the text, which is why the rows write 0.00632f and not a rounded neighbour.
    bool operator==(const Point& other) const
    {
        return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(other.x) &&
               std::bit_cast<std::uint32_t>(y) == std::bit_cast<std::uint32_t>(other.y);
    }
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Point. Without it a failed comparison would show the points as raw bytes.
void PrintTo(const Point& p, std::ostream* os) { *os << '(' << p.x << ", " << p.y << ')'; }

using Points = std::vector<Point>;

// The readers fill one array of x and one of y; this pairs them by index so that one comparison
// checks values, order and count. Nothing past `count` is touched, so a buffer larger than the
// read is fine, and a count of 0 gives an empty list without using either pointer.
Points Zip(const float* x, const float* y, std::size_t count)
{
    Points points;
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({x[i], y[i]});
    return points;
}

// The report field by field; a followed file's lines are not counted.
void ExpectReport(const DataReadReport& got, const DataReadReport& want, bool linesCounted = true)
{
    // These are EXPECT and not ASSERT checks, so one wrong field does not hide the others, and the
    // caller goes on to its next row.
    EXPECT_EQ(got.firstLine, want.firstLine);
    EXPECT_EQ(got.lastLine, want.lastLine);
    // An uncounted file must report exactly 0 lines; the field is not simply left out of the
    // comparison.
    EXPECT_EQ(got.linesInFile, linesCounted ? want.linesInFile : 0);
    // The cast lets both sides print as plain numbers when they differ.
    EXPECT_EQ(static_cast<int>(got.stop), static_cast<int>(want.stop)) << "the stop";
    EXPECT_EQ(got.stopLine, want.stopLine);
    EXPECT_EQ(got.missing, want.missing);
    // Block starts are indices into the points, counted from 0, while the line fields above count
    // lines of the file from 1.
    EXPECT_EQ(got.blockStarts, want.blockStarts);
}

// Works for ASCII alone, where the UTF-16 code unit is the character's byte followed by a zero
// byte: "1" becomes 31 00. The two bytes put in front are the little-endian byte order mark.
std::string Utf16Le(const std::string& ascii)
{
    std::string bytes = "\xff\xfe";
    // The braces matter: they make a string of the two characters c and NUL. With parentheses the
    // same arguments would mean c copies of NUL.
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// A table of comma-separated fields, a header of names and rows of r * 1000 + field.
std::string WideTable(int fields, int rows)
{
    std::string text = "c1";
    for (int f = 2; f <= fields; ++f)
        text += ",c" + std::to_string(f);
    text += '\n';
    // Each value tells where it came from: row 2, field 120 holds 2 * 1000 + 120 = 2120, so a
    // reader that takes the wrong column or row shows it in the number. Above 999 fields the
    // ranges of neighbouring rows overlap, yet the values used here are whole numbers small enough
    // for a float to hold exactly.
    for (int r = 1; r <= rows; ++r) {
        for (int f = 1; f <= fields; ++f)
            text += (f > 1 ? "," : "") + std::to_string(r * 1000 + f);
        text += '\n';
    }
    return text;
}

// One case, run through each kind of reader by the three tests that loop over Rows(). Fields that
// a row's report or options do not name keep their defaults, so a row spells out just what differs
// from a plain read.
struct Row {
    const char* name;
    std::string bytes;
    // Columns count from 1, and the default pair is x from the first field and y from the second:
    // "1 2" is the point (1, 2).
    DataReadOptions options;
    Points points;
    // Line numbers count header, blank and comment lines too. `missing` counts values, not lines:
    // a line of blanks inside a block lacks two.
    DataReadReport report;
    // The exact text expected of DataReadNote. It is empty where there is nothing to tell, as when
    // the rest of the file is blank lines or comments, or when the file has no data line at all.
    const char* note;
};

using Stop = ReadStop;

// The table is built on the first call and shared after that. Callers get it by const reference,
// so one test cannot change what another expects.
const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        // No point is made of a blank line where the data should begin.
        {"an empty first line is no point",
         "\n1 2\n3 4\n",
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 2, .lastLine = 3, .linesInFile = 3, .blockStarts = {0}},
         ""},
        {"a header, an empty line and a line of names",
         "Norris data\n\nData: y x\n1 2\n3 4\n",
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 4, .lastLine = 5, .linesInFile = 5, .blockStarts = {0}},
         ""},
        {"a line of blanks before the data",
         "t v\n \t \n1 2\n",
         {},
         {{1, 2}},
         {.firstLine = 3, .lastLine = 3, .linesInFile = 3, .blockStarts = {0}},
         ""},
        {"an empty CR LF line before the data",
         "\r\n1 2\r\n",
         {},
         {{1, 2}},
         {.firstLine = 2, .lastLine = 2, .linesInFile = 2, .blockStarts = {0}},
         ""},
        {"a line of blanks in the block lacks both values",
         "1 2\n \n3 4\n",
         {},
         {{1, 2}, {1, 2}, {3, 4}},
         {.firstLine = 1, .lastLine = 3, .linesInFile = 3, .missing = 2, .blockStarts = {0}},
         "2 missing values repeat the value before"},

        // Every line whole, whatever its length.
        {"a 250-character line is one point",
         "1 2" + std::string(244, ' ') + "7 8\n3 4\n",
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 1, .lastLine = 2, .linesInFile = 2, .blockStarts = {0}},
         ""},
        {"field 120 of a wide table",
         WideTable(150, 3),
         {.xColumn = 1, .yColumn = 120},
         {{1001, 1120}, {2001, 2120}, {3001, 3120}},
         {.firstLine = 2, .lastLine = 4, .linesInFile = 4, .blockStarts = {0}},
         ""},
        {"a line longer than the longest stops the read",
         "1 2\n3 4" + std::string(20, ' ') + "\n5 6\n",
         {.longestLine = 16},
         {{1, 2}},
         {.firstLine = 1,
          .lastLine = 1,
          .linesInFile = 3,
          .stop = Stop::LongLine,
          .stopLine = 2,
          .blockStarts = {0}},
         "read only line 1 of 3, one point; line 2 is longer than 16 bytes"},
        {"a header line longer than the longest",
         "a header that goes on and on\n1 2\n",
         {.longestLine = 16},
         {},
         {.linesInFile = 2, .stop = Stop::LongLine, .stopLine = 1},
         "line 1 is longer than 16 bytes"},
        {"a last line without its newline longer than the longest",
         "1 2\n3 4" + std::string(20, ' '),
         {.longestLine = 16},
         {{1, 2}},
         {.firstLine = 1,
          .lastLine = 1,
          .linesInFile = 2,
          .stop = Stop::LongLine,
          .stopLine = 2,
          .blockStarts = {0}},
         "read only line 1 of 2, one point; line 2 is longer than 16 bytes"},

        // Where the data ends, and what is left.
        {"a line of text ends the block",
         "t v\nunits\n1 2\n3 4\nend\n5 6\n",
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 3,
          .lastLine = 4,
          .linesInFile = 6,
          .stop = Stop::NotData,
          .stopLine = 5,
          .blockStarts = {0}},
         "read lines 3-4 of 6; line 5 is not data"},
        {"an empty line before more data",
         "1 2\n3 4\n\n5 6\n",
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 1,
          .lastLine = 2,
          .linesInFile = 4,
          .stop = Stop::BlankLine,
          .stopLine = 3,
          .blockStarts = {0}},
         "read lines 1-2 of 4; line 3 is blank"},
        {"empty lines at the end are the end",
         "1 2\n3 4\n\n\n",
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 1, .lastLine = 2, .linesInFile = 4, .blockStarts = {0}},
         ""},
        {"blank CR LF lines at the end are the end",
         "1 2\r\n3 4\r\n\r\n \t\r\n",
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 1, .lastLine = 2, .linesInFile = 4, .blockStarts = {0}},
         ""},
        {"a count line before the table",
         "506,13,,,\nCRIM,ZN,INDUS\n0.00632,18,2.31\n0.02731,0,7.07\n",
         {},
         {{506, 13}},
         {.firstLine = 1,
          .lastLine = 1,
          .linesInFile = 4,
          .stop = Stop::NotData,
          .stopLine = 2,
          .blockStarts = {0}},
         "read only line 1 of 4, one point; line 2 is not data"},
        {"the count line skipped",
         "506,13,,,\nCRIM,ZN,INDUS\n0.00632,18,2.31\n0.02731,0,7.07\n",
         {.skipLines = 1},
         {{0.00632f, 18}, {0.02731f, 0}},
         {.firstLine = 3, .lastLine = 4, .linesInFile = 4, .blockStarts = {0}},
         ""},
        {"no data line", "no numbers\nhere\n", {}, {}, {.linesInFile = 2}, ""},
        {"UTF-16 with an empty first line",
         Utf16Le("\n1 2\n3 4\n"),
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 2, .lastLine = 3, .linesInFile = 3, .blockStarts = {0}},
         ""},

        // Missing values: repeated, or gaps.
        {"missing values repeat the value before",
         "1 2\n3\n5 6\n7\n",
         {},
         {{1, 2}, {3, 2}, {5, 6}, {7, 6}},
         {.firstLine = 1, .lastLine = 4, .linesInFile = 4, .missing = 2, .blockStarts = {0}},
         "2 missing values repeat the value before"},
        {"a missing y after a comma",
         "1,2\n3,\n",
         {},
         {{1, 2}, {3, 2}},
         {.firstLine = 1, .lastLine = 2, .linesInFile = 2, .missing = 1, .blockStarts = {0}},
         "1 missing value repeats the value before"},
        {"a missing value is a gap",
         "1 2\n3\n5 6\n",
         {.gaps = true},
         {{1, 2}, {3, kGap}, {5, 6}},
         {.firstLine = 1, .lastLine = 3, .linesInFile = 3, .missing = 1, .blockStarts = {0}},
         "1 missing value is left as a gap"},
        {"gaps on the first line and on a blank one",
         "5\n \n1 2\n",
         {.gaps = true},
         {{5, kGap}, {kGap, kGap}, {1, 2}},
         {.firstLine = 1, .lastLine = 3, .linesInFile = 3, .missing = 3, .blockStarts = {0}},
         "3 missing values are left as gaps"},

        // Comment lines.
        {"comments anywhere",
         "# run 7\n1 2\n# pause\n  # indented\n3 4\n\t# tabbed\n5 6\n#\n",
         {.comment = '#'},
         {{1, 2}, {3, 4}, {5, 6}},
         {.firstLine = 2, .lastLine = 7, .linesInFile = 8, .blockStarts = {0}},
         ""},
        {"comments without the option end the block",
         "# run 7\n1 2\n# pause\n  # indented\n3 4\n\t# tabbed\n5 6\n#\n",
         {},
         {{1, 2}},
         {.firstLine = 2,
          .lastLine = 2,
          .linesInFile = 8,
          .stop = Stop::NotData,
          .stopLine = 3,
          .blockStarts = {0}},
         "read only line 2 of 8, one point; line 3 is not data"},
        {"comments after an empty line at the end",
         "1 2\n\n# done\n",
         {.comment = '#'},
         {{1, 2}},
         {.firstLine = 1, .lastLine = 1, .linesInFile = 3, .blockStarts = {0}},
         ""},
        {"a carriage return before the mark makes no comment",
         "1 2\n\n\r# c\n",
         {.comment = '#'},
         {{1, 2}},
         {.firstLine = 1,
          .lastLine = 1,
          .linesInFile = 3,
          .stop = Stop::BlankLine,
          .stopLine = 2,
          .blockStarts = {0}},
         "read only line 1 of 3, one point; line 2 is blank"},
        {"a comment character that begins numbers",
         "1 2\n-3 4\n5 6\n",
         {.comment = '-'},
         {{1, 2}, {5, 6}},
         {.firstLine = 1, .lastLine = 3, .linesInFile = 3, .blockStarts = {0}},
         ""},

        // Every block.
        {"every block, each where it begins",
         "# two sets\n1 2\n3 4\n\n\n5 6\n7 8\n\nx y\n9 10\n",
         {.allBlocks = true},
         {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}},
         {.firstLine = 2, .lastLine = 10, .linesInFile = 10, .blockStarts = {0, 2, 4}},
         ""},
        {"the first block alone without the option",
         "# two sets\n1 2\n3 4\n\n\n5 6\n7 8\n\nx y\n9 10\n",
         {},
         {{1, 2}, {3, 4}},
         {.firstLine = 2,
          .lastLine = 3,
          .linesInFile = 10,
          .stop = Stop::BlankLine,
          .stopLine = 4,
          .blockStarts = {0}},
         "read lines 2-3 of 10; line 4 is blank"},
        {"blocks parted by blanks, with comments inside",
         "1 2\n  \n3 4\n# c\n5 6\n",
         {.comment = '#', .allBlocks = true},
         {{1, 2}, {3, 4}, {5, 6}},
         {.firstLine = 1, .lastLine = 5, .linesInFile = 5, .blockStarts = {0, 1}},
         ""},
        {"every block with gaps and other columns",
         "1 2 3\n4 5\n\n6 7 8\n",
         {.xColumn = 3, .yColumn = 1, .allBlocks = true, .gaps = true},
         {{3, 1}, {kGap, 4}, {8, 6}},
         {.firstLine = 1, .lastLine = 4, .linesInFile = 4, .missing = 1, .blockStarts = {0, 2}},
         "1 missing value is left as a gap"},
    };
    return rows;
}

// GoogleTest makes a new fixture for each test, so the folder and the file numbers are not shared
// between tests.
class ReadReportTest : public ::testing::Test {
protected:
    // Puts the bytes in a new file and returns its path. Each call takes the next number, so a row
    // does not read the file of the row before.
    std::string Write(const std::string& bytes)
    {
        return m_temp.Write("file" + std::to_string(m_files++), bytes);
    }

    // Follows the file written in two steps, cut at `cut`: the points shown and their blocks'
    // starts as a window would keep them, and the last read's report.
    void Follow(const Row& row, std::size_t cut, Points& shown, DataReadReport& report)
    {
        // The first step sees just the first `cut` bytes. A cut of 0 starts from an empty file; a
        // cut at the full size leaves the second read nothing new to find.
        const std::string path = Write(row.bytes.substr(0, cut));
        // One reader serves both steps, since it has to remember how far it got. A new one for the
        // second step would give the first points again and `shown` would hold them twice.
        CFollowReader reader;
        reader.SetReadOptions(row.options);
        report.blockStarts.clear();
        for (int step = 0; step < 2; ++step) {
            // Calls the folder directly because Write would take a new number. The counter has
            // already moved on, so the file at `path` is number m_files - 1; it now gets the whole
            // text, whose beginning is what the first step read.
            if (step == 1)
                m_temp.Write("file" + std::to_string(m_files - 1), row.bytes);
            CFollowReader::Points points;
            const CFollowReader::Result result = reader.Read(path.c_str(), points);
            // A read gives its starts relative to its own new points, so they are moved by the
            // points already shown. If two are shown and the second read opens a block at its
            // point 0, the start is 2 + 0 = 2. This has to come before the insertion below, which
            // changes shown.size(). A block cut in the middle must not be announced again, or the
            // list would have a start too many.
            for (const std::size_t start : result.report.blockStarts)
                report.blockStarts.push_back(shown.size() + start);
            const Points added = Zip(points.x.data(), points.y.data(), points.x.size());
            // Points are added and never taken back. If "3 4" is cut after the 3, a reader that
            // made a point of the half line would leave (3, 2) here for good, so an unfinished
            // line has to wait for its rest.
            shown.insert(shown.end(), added.begin(), added.end());
            // The assignment below replaces the whole report, and with it the starts gathered over
            // both steps, so they are kept aside and put back. The other fields of the last report
            // are meant to cover the file from its beginning, not just the second step.
            const std::vector<std::size_t> starts = report.blockStarts;
            report = result.report;
            report.blockStarts = starts;
        }
    }

    TempFolder m_temp;
    // Files written so far, which is also the number of the next one. Follow relies on the newest
    // file being one less.
    int m_files = 0;
};

// Size of the caller's arrays, and the cap on points for uncapped tests. It is far above the
// points of any row, so the cap does not shorten those reads.
constexpr int kRoom = 1000;

TEST_F(ReadReportTest, TheSequentialReaderAndItsPlainForm)
{
    for (const Row& row : Rows()) {
        // Adds the row's name to each failure in this scope, since the checks in ExpectReport
        // would otherwise point at the same lines for all rows.
        SCOPED_TRACE(row.name);
        const std::string path = Write(row.bytes);
        std::vector<float> x(kRoom), y(kRoom);
        const DataFileRead read =
            ReadAndCountDataFile(path.c_str(), 0, x.data(), y.data(), kRoom, row.options);
        // The list is as long as the reader says it stored, so a point too many or too few fails
        // as surely as a wrong value.
        EXPECT_EQ(Zip(x.data(), y.data(), static_cast<std::size_t>(read.stored)), row.points);
        ExpectReport(read.report, row.report);
        // The note needs the options as well as the report: they decide between "repeat" and "left
        // as gaps" and give the length limit it names.
        EXPECT_EQ(DataReadNote(read.report, row.options), row.note);

        // Same file, room and options as above, so a difference between the two sequential forms
        // shows as a failure of one of them against the row.
        const DataFileRead plain =
            datafile::ReadLineByLine(path.c_str(), 0, x.data(), y.data(), kRoom, true, row.options);
        EXPECT_EQ(Zip(x.data(), y.data(), static_cast<std::size_t>(plain.stored)), row.points);
        ExpectReport(plain.report, row.report);
    }
}

TEST_F(ReadReportTest, TheReaderOfManyThreadsInChunksOfEverySize)
{
    struct Chunking {
        std::size_t bytes;
        unsigned threads;
    };
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        const std::string path = Write(row.bytes);
        // Chunks of one and three bytes are asked for so that borders fall inside numbers, between
        // CR and LF and within a UTF-16 character. The results must not depend on where those
        // borders lie or on the number of threads.
        for (const Chunking chunking : {Chunking{1, 4}, Chunking{3, 2}, Chunking{0, 0}}) {
            SCOPED_TRACE(::testing::Message() << "chunks of " << chunking.bytes);
            ParallelReadOptions options;
            options.chunkBytes = chunking.bytes;
            options.threads = chunking.threads;
            options.read = row.options;
            std::vector<float> x(kRoom), y(kRoom);
            const ParallelDataFileRead read =
                ReadAndCountDataFileParallel(path.c_str(), 0, x.data(), y.data(), kRoom, options);
            EXPECT_EQ(Zip(x.data(), y.data(), static_cast<std::size_t>(read.stored)), row.points);
            ExpectReport(read.report, row.report);

            // This form returns arrays of its own instead of filling the caller's, so the number
            // of points is the size of the arrays.
            const DataFilePoints owned = ReadDataFilePoints(path.c_str(), 0, 0, options);
            EXPECT_EQ(Zip(owned.x.data(), owned.y.data(), owned.x.size()), row.points);
            ExpectReport(owned.report, row.report);
        }
        // Takes the row's options without any chunk settings, so it runs once per row, outside the
        // chunk loop.
        BackgroundRead background(path, 0, 0, row.options);
        ExpectReport(background.Take().report, row.report);
    }
}

TEST_F(ReadReportTest, TheFollowingReaderInTwoStepsCutAnywhere)
{
    for (const Row& row : Rows()) {
        // A cut at every byte of the small files, at some of the wide table's.
        const std::size_t step = row.bytes.size() > 300 ? row.bytes.size() / 23 : 1;
        // Small files are cut at each byte, which also splits a CR LF pair, the byte order mark
        // and UTF-16 characters. The wide table has 2892 bytes, so its step is 2892 / 23 = 125 and
        // it gets 24 cuts, from 0 to 2875. The step cannot be 0, as the division is made just for
        // sizes above 300.
        for (std::size_t cut = 0; cut <= row.bytes.size(); cut += step) {
            SCOPED_TRACE(::testing::Message() << row.name << ", cut at " << cut);
            // Both must be new for each cut, because Follow appends to the points it is handed.
            Points shown;
            DataReadReport report;
            Follow(row, cut, shown, report);
            EXPECT_EQ(shown, row.points);
            ExpectReport(report, row.report, false);
        }
    }
}

// A read capped below the block's points counts the rest of it, and what follows, without
// reading them: the report covers the whole block, its missing values the points stored.
TEST_F(ReadReportTest, ACappedReadReportsTheWholeBlock)
{
    struct CapRow {
        const char* name;
        std::string bytes;
        DataReadOptions options;
        // The most points the read may store, set below the number the file offers.
        int cap;
        // The points an uncapped read would give, counted even though those past the cap are not
        // stored.
        long long inFile;
        DataReadReport report;
    };
    const CapRow rows[] = {
        {"one block",
         "h\n1 2\n3\n5\n7 8\nend\n",
         {},
         2,
         4,
         {.firstLine = 2,
          .lastLine = 5,
          .linesInFile = 6,
          .stop = Stop::NotData,
          .stopLine = 6,
          .missing = 1,
          .blockStarts = {0}}},
        {"every block, with comments",
         "1 2\n\n# c\n3 4\n\n5\n# d\n",
         {.comment = '#', .allBlocks = true},
         2,
         3,
         {.firstLine = 1, .lastLine = 6, .linesInFile = 7, .blockStarts = {0, 1}}},
    };
    for (const CapRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Write(row.bytes);
        std::vector<float> x(kRoom), y(kRoom);
        // The arrays have room for kRoom points, so it is the cap that limits the read here and
        // not the size of the memory.
        const DataFileRead read =
            ReadAndCountDataFile(path.c_str(), 0, x.data(), y.data(), row.cap, row.options);
        EXPECT_EQ(read.stored, row.cap);
        EXPECT_EQ(read.inFile, row.inFile);
        ExpectReport(read.report, row.report);
        const DataFileRead plain = datafile::ReadLineByLine(path.c_str(), 0, x.data(), y.data(),
                                                            row.cap, true, row.options);
        EXPECT_EQ(plain.inFile, row.inFile);
        ExpectReport(plain.report, row.report);
        ParallelReadOptions options;
        // With chunks this small the cap is reached well before the last chunk, so the count of
        // the rest has to be put together from many chunks.
        options.chunkBytes = 1;
        options.threads = 3;
        options.read = row.options;
        const ParallelDataFileRead parallel =
            ReadAndCountDataFileParallel(path.c_str(), 0, x.data(), y.data(), row.cap, options);
        EXPECT_EQ(parallel.inFile, row.inFile);
        ExpectReport(parallel.report, row.report);
    }
}

// Past the longest line a read takes, a line is refused, not held: the points before it stay,
// and the report says where the read stopped.
TEST_F(ReadReportTest, ALineBeyondTheLongestIsRefusedNotACrash)
{
    // One unbroken number ten digits past the default limit, between two good lines. The line
    // after it must not be read as data, yet it still counts in linesInFile, which is 3.
    const std::string path = Write("1 2\n" + std::string(kLongestDataLine + 10, '7') + "\n3 4\n");
    const DataReadReport want{.firstLine = 1,
                              .lastLine = 1,
                              .linesInFile = 3,
                              .stop = Stop::LongLine,
                              .stopLine = 2,
                              .blockStarts = {0}};
    std::vector<float> x(kRoom), y(kRoom);
    const DataFileRead read = ReadAndCountDataFile(path.c_str(), 0, x.data(), y.data(), kRoom);
    // The parentheses round Points{{1, 2}} keep the macro from taking the comma inside the braces
    // as one between its arguments.
    EXPECT_EQ(Zip(x.data(), y.data(), static_cast<std::size_t>(read.stored)), (Points{{1, 2}}));
    ExpectReport(read.report, want);
    // Empty options stand for the default limit the read above used. The note writes it in the
    // largest fitting unit; the rows with limits of 16 and 2048 show bytes and KiB.
    EXPECT_EQ(DataReadNote(read.report, {}),
              "read only line 1 of 3, one point; line 2 is longer than 64 MiB");

    const DataFilePoints owned = ReadDataFilePoints(path.c_str(), 0);
    EXPECT_EQ(Zip(owned.x.data(), owned.y.data(), owned.x.size()), (Points{{1, 2}}));
    ExpectReport(owned.report, want);

    CFollowReader reader;
    CFollowReader::Points points;
    // A single read of a finished file: the refusal must be reported at once, without waiting for
    // the file to grow.
    const CFollowReader::Result followed = reader.Read(path.c_str(), points);
    EXPECT_EQ(Zip(points.x.data(), points.y.data(), points.x.size()), (Points{{1, 2}}));
    ExpectReport(followed.report, want, false);
}

// A field far along a line of a third of a megabyte, more than the reader's buffer holds.
TEST_F(ReadReportTest, ALineOfManyFieldsIsReadWhole)
{
    const std::string path = Write(WideTable(50000, 2));
    // x is taken from the last field and y from the first, so the whole line has to be gone
    // through and the order of the columns in the file must not matter. Row 1 gives x = 1000 +
    // 50000 = 51000 and y = 1001.
    const DataReadOptions columns{.xColumn = 50000, .yColumn = 1};
    const Points want = {{51000, 1001}, {52000, 2001}};
    std::vector<float> x(kRoom), y(kRoom);
    const DataFileRead read =
        ReadAndCountDataFile(path.c_str(), 0, x.data(), y.data(), kRoom, columns);
    EXPECT_EQ(Zip(x.data(), y.data(), static_cast<std::size_t>(read.stored)), want);
    // The width is counted in fields, not bytes.
    EXPECT_EQ(read.widestLine, 50000);
    ParallelReadOptions options;
    options.read = columns;
    const DataFilePoints owned = ReadDataFilePoints(path.c_str(), 0, 0, options);
    EXPECT_EQ(Zip(owned.x.data(), owned.y.data(), owned.x.size()), want);
    CFollowReader reader;
    reader.SetReadOptions(columns);
    CFollowReader::Points points;
    reader.Read(path.c_str(), points);
    EXPECT_EQ(Zip(points.x.data(), points.y.data(), points.x.size()), want);
}

TEST(DataReadNoteTest, SaysWhatWasNotReadInOneLine)
{
    // The reports are made by hand and no file is read, so the wording is checked apart from the
    // readers.
    struct NoteRow {
        DataReadReport report;
        DataReadOptions options;
        const char* note;
    };
    const NoteRow rows[] = {
        {{.firstLine = 3, .lastLine = 157, .linesInFile = 1165}, {}, ""},
        {{.firstLine = 3,
          .lastLine = 157,
          .linesInFile = 1165,
          .stop = Stop::NotData,
          .stopLine = 158},
         {},
         "read lines 3-157 of 1165; line 158 is not data"},
        {{.firstLine = 1, .lastLine = 1, .linesInFile = 508, .stop = Stop::NotData, .stopLine = 2},
         {},
         "read only line 1 of 508, one point; line 2 is not data"},
        {{.firstLine = 2,
          .lastLine = 9,
          .linesInFile = 30,
          .stop = Stop::BlankLine,
          .stopLine = 10},
         {},
         "read lines 2-9 of 30; line 10 is blank"},
        {{.firstLine = 1, .lastLine = 4, .linesInFile = 9, .stop = Stop::LongLine, .stopLine = 5},
         {},
         "read lines 1-4 of 9; line 5 is longer than 64 MiB"},
        {{.stop = Stop::LongLine, .stopLine = 1},
         {.longestLine = 2048},
         "line 1 is longer than 2 KiB"},
        {{.firstLine = 3, .lastLine = 157, .linesInFile = 157, .missing = 59},
         {},
         "59 missing values repeat the value before"},
        {{.firstLine = 3, .lastLine = 157, .linesInFile = 157, .missing = 1},
         {},
         "1 missing value repeats the value before"},
        {{.firstLine = 3, .lastLine = 157, .linesInFile = 157, .missing = 2},
         {.gaps = true},
         "2 missing values are left as gaps"},
        // A followed file, whose lines are not counted.
        {{.firstLine = 2, .lastLine = 3, .stop = Stop::NotData, .stopLine = 4, .missing = 1},
         {},
         "read lines 2-3; line 4 is not data; 1 missing value repeats the value before"},
    };
    for (const NoteRow& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(DataReadNote(row.report, row.options), row.note);
    }
}

}  // namespace
