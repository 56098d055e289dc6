// A date or a time in the x field: the texts and their seconds since 1970, the formats, the
// header and block rules of a time column, its missing values and zones, and every reader
// giving the same points and the same report of them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/DataFile.h"
#include "data/ParallelRead.h"
#include "data/TimeScan.h"
#include "tests/TempFolder.h"
#include "tests/data/CompressedText.h"
#include "tests/data/EveryReader.h"

namespace {

// A NaN is unequal even to itself, so the tests ask std::isnan of a row's seconds before they
// compare them.
constexpr double kInvalid = NAN;  // the row's text is of the form, but no real time

// A row gives both what a scan must yield and, by way of kInvalid, whether it must succeed at all.
struct TimeText {
    const char* text;
    // An offset is already taken off: 12:30:05+01:00 is 11:30:05 in UTC, so 1044102605 - 3600 =
    // 1044099005.
    double seconds;  // kInvalid: the text holds no time, though it is read whole
    // True for Z as well as for a numeric offset; rows that state neither leave it out.
    bool zoned = false;
};

// Seconds from Python's datetime, in UTC.
const TimeText kIsoTexts[] = {
    {"2003-02-01", 1044057600.0},
    {"2003-02-01T12:30:05", 1044102605.0},
    {"2003-02-01 12:30:05", 1044102605.0},
    {"2003-02-01T12:30", 1044102600.0},
    {"2003-02-01T12:30:05.123456", 1044102605.123456},
    {"2024-05-01T12:00:00.123", 1714564800.123},
    {"2003-02-01T12:30:05Z", 1044102605.0, true},
    {"2003-02-01T12:30:05+01:00", 1044099005.0, true},
    {"2003-02-01T12:30:05-0530", 1044122405.0, true},
    {"2003-02-01T12:30:05+01", 1044099005.0, true},
    {"2000-02-29", 951782400.0},            // 2000 is a leap year
    {"2024-02-29T23:59:59", 1709251199.0},  // and 2024
    {"1900-02-28", -2203977600.0},          // 1900 is not
    {"1900-02-29", kInvalid},
    {"1958-03-01", -373593600.0},    // before 1970
    {"0001-01-01", -62135596800.0},  // far years
    {"9999-12-31T23:59:59", 253402300799.0},
    {"2003-02-01T24:00:00", 1044144000.0},  // the end of the day
    {"2003-02-30", kInvalid},
    {"2003-13-01", kInvalid},
    {"2003-00-10", kInvalid},
    {"2003-02-01T24:00:01", kInvalid},
    {"2003-02-01T12:60", kInvalid},
    {"2003-02-01T12:30:05+24:00", kInvalid},
};

// Form and validity are separate results: 2003-02-30 has the form of a date, so the scan must
// reach its end and still say it is not valid.
TEST(TimeScanTest, IsoTextsGiveTheirSecondsSince1970)
{
    for (const TimeText& row : kIsoTexts) {
        SCOPED_TRACE(row.text);
        // One buffer gives both ends of the range, and it outlives the scan because scan.end
        // points into it.
        const std::string text = row.text;
        timescan::Time time;
        const timescan::Scan scan = timescan::ScanIso(text.data(), text.data() + text.size(), time);
        ASSERT_EQ(scan.end, text.data() + text.size());
        EXPECT_EQ(scan.valid, !std::isnan(row.seconds));
        // An invalid row says nothing of what `time` then holds, so only a valid one has its
        // values compared.
        if (scan.valid) {
            // The comparison is exact, fractions included: the scan must arrive at the same double
            // as the literal in the table.
            EXPECT_EQ(time.seconds, row.seconds);
            EXPECT_EQ(time.zoned, row.zoned);
        }
    }
}

// Here text follows the field, so the test is where the scan stops. The seconds are left to the
// test above.
TEST(TimeScanTest, IsoFieldEndsWhereTheDateOrTimeDoes)
{
    struct Row {
        const char* text;
        // Characters from the start of the text: 10 is a bare date, 16 a date with " 12:30", and
        // 21 one with "T12:30:05.5".
        int taken;  // -1: not an ISO field
    };
    const Row rows[] = {
        {"2003-02-01 1.5", 10},         // a blank and no hh: after it: the date alone
        {"2003-02-01 12:30 1.5", 16},   // one blank joins date and time
        {"2003-02-01  12:30 1.5", 10},  // two do not
        {"2003-02-01,1.5", 10},
        {"2003-02-01T12:30:05.5\t1", 21},
        {"2003-02-01x", -1},
        {"2003-02-01T", -1},
        {"2003-2-01", -1},
        {"20030201", -1},
        {"1.5", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string text = row.text;
        timescan::Time time;
        const timescan::Scan scan = timescan::ScanIso(text.data(), text.data() + text.size(), time);
        // A null end is how ScanIso says the text is no ISO field. It is mapped to -1 first, since
        // only an end inside the text can be subtracted from.
        EXPECT_EQ(scan.end == nullptr ? -1 : static_cast<int>(scan.end - text.data()), row.taken);
    }
}

TEST(TimeScanTest, FormatsReadTheirConversions)
{
    struct Row {
        const char* format;
        const char* text;
        // Covers a text that does not fit the format (19-Sept-03) and one that fits but names no
        // real day (31-Feb-03).
        double seconds;  // NAN: not read as a time
    };
    // Two-digit years turn over between 68 and 69: 69 is 1969, 365 days before 1970 or -31536000,
    // while 68 is 2068. Parts the format leaves out come from the 1st of January 1970, so 12:30
    // alone is 12 * 3600 + 30 * 60 = 45000. With %I, 12:30 am is half past midnight, 1800 seconds
    // into the day.
    const Row rows[] = {
        {"%d-%b-%y", "19-Sep-03", 1063929600.0},  // matplotlib's msft.csv
        {"%d-%b-%y", "19-SEP-03", 1063929600.0},
        {"%d-%B-%Y", "19-september-2003", 1063929600.0},
        {"%Y%m%d", "19580329", -371174400.0},    // statsmodels' co2.csv
        {"%m/%d/%Y", "2/1/2003", 1044057600.0},  // gnuplot's finance.dat
        {"%d/%m/%Y %H:%M", "01/02/2003 12:30", 1044102600.0},
        {"%d/%m/%Y %H:%M", "01/02/2003 \t 12:30", 1044102600.0},  // a blank is any run
        {"%d/%m/%y %H%M", "01/02/03\t1230", 1044102600.0},        // gnuplot's timedat.dat
        {"%y", "69", -31536000.0},
        {"%y", "68", 3092601600.0},
        {"%Y %j", "2000 060", 951782400.0},  // the 29th of February
        {"%Y %j", "2001 366", NAN},
        {"%Y-%m-%d %I:%M %p", "2003-02-01 12:30 am", 1044059400.0},
        {"%Y-%m-%d %I:%M %p", "2003-02-01 12:30 PM", 1044102600.0},
        {"%Y-%m-%d %H:%M:%S", "2003-02-01 12:30:05.25", 1044102605.25},
        {"%Y-%m-%d %H:%M%z", "2003-02-01 12:30+0100", 1044099000.0},
        {"%H:%M", "12:30", 45000.0},  // on the first day of 1970
        {"%d%%%m", "01%02", 2678400.0},
        {"%d-%b-%y", "31-Feb-03", NAN},
        {"%d-%b-%y", "19-Sept-03", NAN},
        {"%d/%m/%Y", "01-02-2003", NAN},
        {"%d/%m/%Y %H:%M", "01/02/2003", NAN},
    };
    for (const Row& row : rows) {
        // Formats and texts both recur in the table, so a failure is told apart only by the pair.
        SCOPED_TRACE(std::string(row.format) + " on " + row.text);
        const std::string text = row.text;
        timescan::Time time;
        const timescan::Scan scan =
            timescan::ScanFormatted(text.data(), text.data() + text.size(), row.format, time);
        EXPECT_EQ(scan.valid, !std::isnan(row.seconds));
        // For a row that fails, neither the end nor the time is laid down.
        if (scan.valid) {
            EXPECT_EQ(scan.end, text.data() + text.size());
            EXPECT_EQ(time.seconds, row.seconds);
        }
    }
}

// An empty answer means the format can be used; otherwise the answer is the whole message,
// compared word for word.
TEST(TimeScanTest, FormatProblemsAreSaid)
{
    EXPECT_EQ(timescan::FormatProblem("%d-%b-%y %H:%M:%S %p %z %j %B %I %%"), "");
    EXPECT_EQ(timescan::FormatProblem("%d %Q"), "the time format's %Q is none this reader knows");
    EXPECT_EQ(timescan::FormatProblem("%Y%"), "the time format ends in a lone %");
    // Letters without a % are literal text, so this format could match a field but take no time
    // from it.
    EXPECT_EQ(timescan::FormatProblem("date"), "the time format has no conversion such as %Y");
}

// Parallel arrays, x[i] and y[i] being one point. They are compared with ==, which a NaN fails, so
// a test that expects gaps has to look at its points itself.
struct Expected {
    std::vector<double> x;
    std::vector<double> y;
};

DataReadOptions TimeOptions(TimeReading reading, const char* format = "")
{
    DataReadOptions options;
    options.xTime = reading;
    options.xTimeFormat = format;
    // The seconds need doubles: near 1044057600, between 2^29 and 2^30, neighbouring floats are 64
    // seconds apart.
    options.exact = true;
    return options;
}

// ReadAll holds one text against its expected points and the readers against one another, leaving
// each test only the report to check.
class TimeFileTest : public ::testing::Test {
protected:
    // Every reader of the file, each to give `expected` and one report; the first reading's
    // report is returned for the test to look at.
    DataReadReport ReadAll(const std::string& text, const DataReadOptions& options,
                           const Expected& expected)
    {
        const std::string path = m_folder.Write("time.dat", text);
        // The gzipped twin holds the same text, so the readings taken from it can be compared with
        // those of the plain file.
        const std::string gz = m_folder.Write("time.dat.gz", compressed::Gzip(text));
        std::vector<double> x;
        std::vector<double> y;
        DataFileRead read;
        {
            // Room for 100 points, the same number as is passed to the reader below; a text with
            // more would not fit, so the four arrays and that argument change together.
            std::vector<float> xf(100);
            std::vector<float> yf(100);
            x.resize(100);
            y.resize(100);
            read = ReadAndCountDataFile(path.c_str(), 0, xf.data(), yf.data(), x.data(), y.data(),
                                        100, options);
            // Cut to the points stored, so that comparing with `expected` checks their number as
            // well as their values.
            x.resize(static_cast<std::size_t>(read.stored));
            y.resize(x.size());
            for (std::size_t i = 0; i < x.size(); ++i) {
                // The float array must hold the same points as the doubles, each merely rounded to
                // float.
                EXPECT_EQ(xf[i], static_cast<float>(x[i])) << "point " << i;
            }
        }
        EXPECT_EQ(x, expected.x);
        EXPECT_EQ(y, expected.y);
        const std::vector<everyreader::Reading> readings =
            everyreader::ReadWithEveryReaderAndStream(path, gz, options);
        // These are compared with the first of them, and the trace names the reader that differs
        // from it.
        for (const everyreader::Reading& reading : readings) {
            SCOPED_TRACE(reading.reader);
            EXPECT_EQ(reading.points, readings.front().points);
            EXPECT_EQ(reading.exact, readings.front().exact);
            EXPECT_EQ(reading.time, readings.front().time);
        }
        return read.report;
    }

    TempFolder m_folder;
};

// Midnight UTC at the start of 2003-02-01, the first row of kIsoTexts.
constexpr double kFeb1 = 1044057600.0;
constexpr double kDay = 86400.0;

TEST_F(TimeFileTest, EverySeparatorReadsADateTimeWithABlankInside)
{
    // Blank, comma and tab in turn. In the first text the blank inside the date and time is the
    // same character as the separator, and 1.5 must still be field 2.
    const char* const texts[] = {
        "time value\n2003-02-01 00:00:00 1.5\n2003-02-02 00:00:30 2.5\n",
        "time,value\n2003-02-01 00:00:00, 1.5\n2003-02-02 00:00:30,2.5\n",
        "time\tvalue\n2003-02-01 00:00:00\t1.5\n2003-02-02T00:00:30\t2.5\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const DataReadReport report = ReadAll(text, TimeOptions(TimeReading::Automatic),
                                              {{kFeb1, kFeb1 + kDay + 30}, {1.5, 2.5}});
        // Lines count from 1 and the header is the first of them.
        EXPECT_EQ(report.firstLine, 2);
        // Asked for Automatic, the report names the reading that was settled on.
        EXPECT_EQ(report.xTime, TimeReading::Iso);
        EXPECT_EQ(report.XZones(), DataReadReport::Zones::NoneStated);
        EXPECT_EQ(report.missing, 0);
    }
}

TEST_F(TimeFileTest, FieldsAreCountedWithTheDateTimeAsOne)
{
    DataReadOptions options = TimeOptions(TimeReading::Iso);
    // Close is the fifth name. Split at every blank, the first data line would have six fields and
    // field 5 would be 3; with date and time as one, it is 4.
    options.yColumn = 5;
    const DataReadReport report =
        ReadAll("Date Open High Low Close\n2003-02-01 12:30:05 1 2 3 4\n2003-02-02 5 6 7 8\n",
                options, {{kFeb1 + 45005, kFeb1 + kDay}, {4, 8}});
    EXPECT_EQ(report.xTime, TimeReading::Iso);
    // x in field 2, after a number: the date is a number's field there, y a number.
    options.xColumn = 2;
    // y now stands before x on the line, so the fields are not met in the order x, y.
    options.yColumn = 1;
    ReadAll("n when\n1 2003-02-01\n2 2003-02-02T00:00Z\n", options,
            {{kFeb1, kFeb1 + kDay}, {1, 2}});
}

TEST_F(TimeFileTest, FieldsWithNoTimeAreMissingValues)
{
    // Stocks.csv has empty fields; invalid dates and times are missing x's.
    const std::string text = "Date,A\n2003-02-01,1\n2003-02-30,2\n2003-02-03T24:00:01,3\n"
                             "2003-02-04,,\n2003-02-05x,5\n";
    // Without gaps a missing value repeats the one before it: the second and third x stay at
    // kFeb1, the fourth point's empty y repeats 3, and the last x repeats that of 2003-02-04.
    DataReadReport report =
        ReadAll(text, TimeOptions(TimeReading::Iso),
                {{kFeb1, kFeb1, kFeb1, kFeb1 + 3 * kDay, kFeb1 + 3 * kDay}, {1, 2, 3, 3, 5}});
    // Three x's and one y. The two x's that were read state no offset, which is the 2 below.
    EXPECT_EQ(report.missing, 4);
    EXPECT_EQ(report.xUnzoned, 2);
    // With gaps a missing value is a NaN instead, which ReadAll's comparisons could not match, so
    // this file is read directly.
    DataReadOptions gaps = TimeOptions(TimeReading::Iso);
    gaps.gaps = true;
    const std::string path = m_folder.Write("gaps.csv", text);
    const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, [&] {
        ParallelReadOptions parallel;
        parallel.read = gaps;
        return parallel;
    }());
    // Points with a missing value are kept, so all five lines count; the indexes below rely on it.
    ASSERT_EQ(points.xExact.size(), 5u);
    EXPECT_TRUE(std::isnan(points.xExact[1]) && std::isnan(points.x[2]));
    // The fourth point is the other way round: its date is good and its y is empty.
    EXPECT_TRUE(std::isnan(points.yExact[3]));
    EXPECT_EQ(points.report.missing, 4);
}

TEST_F(TimeFileTest, ReportSaysWhichTimesHadAnOffset)
{
    struct Row {
        const char* second;
        DataReadReport::Zones zones;
    };
    // The first line of the file states no offset, so the second alone decides between NoneStated
    // and Mixed.
    const Row rows[] = {
        {"2003-02-02T00:00:00", DataReadReport::Zones::NoneStated},
        {"2003-02-02T00:00:00Z", DataReadReport::Zones::Mixed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.second);
        const DataReadReport report =
            ReadAll(std::string("2003-02-01T00:00:00 1\n") + row.second + " 2\n",
                    TimeOptions(TimeReading::Iso), {{kFeb1, kFeb1 + kDay}, {1, 2}});
        EXPECT_EQ(report.XZones(), row.zones);
    }
    // Different offsets still make one zone: 01:00+01:00 is midnight on the 1st, and 23:00-01:00
    // is midnight on the 2nd.
    const DataReadReport utc =
        ReadAll("2003-02-01T01:00+01:00 1\n2003-02-01T23:00:00-01:00 2\n",
                TimeOptions(TimeReading::Iso), {{kFeb1, kFeb1 + kDay}, {1, 2}});
    EXPECT_EQ(utc.XZones(), DataReadReport::Zones::AllUtc);
    // Plain seconds count as UTC though the text has no offset.
    const DataReadReport seconds =
        ReadAll("1044057600 1\n", TimeOptions(TimeReading::Seconds), {{kFeb1}, {1}});
    EXPECT_EQ(seconds.xTime, TimeReading::Seconds);
    EXPECT_EQ(seconds.XZones(), DataReadReport::Zones::AllUtc);
}

TEST_F(TimeFileTest, TheBlockGoesOnWhileLinesAreDataOfTheColumn)
{
    // A month's name starts a line of the block; a line of words ends it.
    const DataReadReport report =
        ReadAll("Date,Close\nSep 19 2003,29.96\nSep 18 2003,29.5\nTotal,59.46\n",
                TimeOptions(TimeReading::Format, "%b %d %Y"),
                {{1063929600.0, 1063929600.0 - kDay}, {29.96, 29.5}});
    // Total does not fit the format, and the number after it does not save the line: it ends the
    // block and gives no missing value.
    EXPECT_EQ(report.stop, ReadStop::NotData);
    EXPECT_EQ(report.stopLine, 4);
    // msft.csv's form.
    ReadAll("Date,Open\n19-Sep-03,29.76\n18-Sep-03,28.49\n",
            TimeOptions(TimeReading::Format, "%d-%b-%y"),
            {{1063929600.0, 1063929600.0 - kDay}, {29.76, 28.49}});
}

TEST_F(TimeFileTest, AutomaticReadsAFileOfNumbersAsNone)
{
    // Everything a number's file holds, a date-like line of numbers after the first among it.
    const std::string text = "x y\n1 2\n2003 -2 -1\n1e3,4\n 5\n";
    const std::string path = m_folder.Write("numbers.dat", text);
    DataReadOptions automatic;
    automatic.xTime = TimeReading::Automatic;
    automatic.exact = true;
    // xTime is left at its default, the reading of plain numbers that Automatic has to match.
    DataReadOptions none;
    none.exact = true;
    const std::vector<everyreader::Reading> a = everyreader::ReadWithEveryReader(path, automatic);
    const std::vector<everyreader::Reading> n = everyreader::ReadWithEveryReader(path, none);
    // Both lists are walked by one index, so they must be equally long and in the same order of
    // readers.
    ASSERT_EQ(a.size(), n.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].reader);
        EXPECT_EQ(a[i].points, n[i].points);
        EXPECT_EQ(a[i].exact, n[i].exact);
        EXPECT_EQ(a[i].time, n[i].time);
    }
    // A first data line of a date makes the column a time.
    EXPECT_EQ(ReadAll("2003-02-01 1\n", automatic, {{kFeb1}, {1}}).xTime, TimeReading::Iso);
}

TEST_F(TimeFileTest, EveryBlockAndCommentsKeepTheirRules)
{
    DataReadOptions options = TimeOptions(TimeReading::Iso);
    options.allBlocks = true;
    options.comment = '#';
    const DataReadReport report =
        ReadAll("# temperatures\n2003-02-01T00:00 1\n# a note\n2003-02-02T00:00 2\n\nnext set\n"
                "2003-02-03 3\n",
                options, {{kFeb1, kFeb1 + kDay, kFeb1 + 2 * kDay}, {1, 2, 3}});
    // Indexes of points, not lines: the first block holds points 0 and 1, so the second starts at
    // 2. The comment between the first two dates starts no block.
    EXPECT_EQ(report.blockStarts, (std::vector<std::size_t>{0, 2}));
}

}  // namespace
