// The names of the fields from a file's header line (DataReadReport::fieldNames), the same from
// every reader, and from the data files that packages install.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "data/DataFile.h"
#include "data/ParallelRead.h"
#include "tests/TempFolder.h"
#include "tests/data/CompressedText.h"
#include "tests/data/EveryReader.h"

namespace {

using Names = std::vector<std::string>;

// One made-up file and the names a read of it must report, in field order, with an empty list
// where the header names nothing. The three defaulted members go into the read options as they
// stand, so a row sets them only when its header depends on skipped lines, a comment character or
// a time.
struct Header {
    const char* name;
    std::string text;
    Names names;
    int skipLines = 0;
    char comment = '\0';
    TimeReading time = TimeReading::None;
};

// A bar follows every name, the last included, so that empty names still count: an empty name, b
// and c give "|b|c|", while no names give an empty string.
std::string Joined(const Names& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += name + "|";
    return joined;
}

// Names are expected only where the header splits into as many fields as the data: "My run of
// June" has four words over three numbers and gives none.
TEST(FieldNamesTest, HeaderLinesGiveNamesOnlyForEveryField)
{
    // Longer than the 200 characters kept of a name; its row also checks that the cut does not
    // lose the name after it.
    const std::string longName(300, 'n');
    const Header kHeaders[] = {
        {"blanks", "voltage_V current_mA\n0.1 2.5\n", {"voltage_V", "current_mA"}},
        {"commas", "YEAR,SUNACTIVITY\n1700.0,5.0\n1701.0,11.0\n", {"YEAR", "SUNACTIVITY"}},
        {"quoted", "\"a\",\"b\",\"c\"\n1,2,3\n", {"a", "b", "c"}},
        {"quoted with blanks around", " \"a b\" , c \r\n1,2\r\n", {"a b", "c"}},
        {"tabs", "t\tv\n1\t2\n", {"t", "v"}},
        {"tab data under a blank-parted header", "t v\n1\t2\n", {}},
        {"the last of several lines", "Run 7\nx y\n1 2\n", {"x", "y"}},
        {"a title of another count", "My run of June\n1 2 3\n", {}},
        {"a title of one word", "Results\n1 2\n", {}},
        {"one field more in the data", "a b\n1 2 3\n", {}},
        {"gnuplot's comment", "# x y\n\n1 2\n", {"x", "y"}},
        {"a comment of the read's", "% run 7\n% t v\n1 2\n", {"t", "v"}, 0, '%'},
        {"a comment of the read's as header", "%t v\n1 2\n", {"t", "v"}, 0, '%'},
        {"none at all", "1 2\n3 4\n", {}},
        {"a skipped line", "a b\n1 2\n", {"a", "b"}, 1},
        {"bytes as they are",
         "temp \xc2\xb0"
         "C,r\xe9t\n1,2\n",
         {"temp \xc2\xb0"
          "C",
          "r\xe9t"}},
        {"a long name cut", longName + " b\n1 2\n", {std::string(200, 'n'), "b"}},
        {"an empty name between commas", ",b,c\n1,2,3\n", {"", "b", "c"}},
        {"a time is one field",
         "date value\n2003-02-01 12:30 5\n",
         {"date", "value"},
         0,
         '\0',
         TimeReading::Automatic},
        {"a line longer than a header", std::string(70000, 'a') + " b\n1 2\n", {}},
    };
    TempFolder folder;
    for (const Header& h : kHeaders) {
        SCOPED_TRACE(h.name);
        const std::string path = folder.Write("header.dat", h.text);
        const std::string gz = folder.Write("header.dat.gz", compressed::Gzip(h.text));
        DataReadOptions options;
        // Skipping a header keeps it out of the data but not out of the names: the row that skips
        // its only header line still expects a and b.
        options.skipLines = h.skipLines;
        options.comment = h.comment;
        // With the automatic reading, "2003-02-01 12:30" counts as one field despite its blank, so
        // the three parts of that line match two names.
        options.xTime = h.time;
        // Room for the four points the call below allows; no row holds more than two.
        float x[4];
        float y[4];
        const DataFileRead read = ReadAndCountDataFile(path.c_str(), 0, x, y, 4, options);
        EXPECT_EQ(read.report.fieldNames, h.names);
        // FieldName counts fields from 1, the vector from 0.
        for (std::size_t i = 0; i < h.names.size(); ++i)
            EXPECT_EQ(FieldName(read.report, static_cast<int>(i) + 1), h.names[i]);
        // Numbers outside the fields, 0 and one past the last, give an empty name; for a row
        // without names, the second is field 1.
        EXPECT_EQ(FieldName(read.report, 0), "");
        EXPECT_EQ(FieldName(read.report, static_cast<int>(h.names.size()) + 1), "");
        // The plain and the compressed file hold the same text, so one expected list serves all
        // readings.
        for (const everyreader::Reading& reading :
             everyreader::ReadWithEveryReaderAndStream(path, gz, options)) {
            SCOPED_TRACE(reading.reader);
            EXPECT_EQ(reading.names, Joined(h.names));
        }
    }
}

// The path is relative to one of the folders the test searches. The names listed may be fewer than
// the count but never more, as each is looked up by its index among those read.
struct Installed {
    const char* path;
    TimeReading time;
    const char* format;
    std::size_t count;  // 0 for none
    Names some;         // the first names
};

// The data files that Debian packages ship: spreadsheet headers, quoted ones, and gnuplot's
// comment titles over its data, which name nothing.
TEST(FieldNamesTest, InstalledFiles)
{
    const std::string mpl = "/usr/share/matplotlib/mpl-data/sample_data/";
    const std::string sm = "/usr/lib/python3/dist-packages/statsmodels/datasets/";
    const std::string gp = "/usr/share/doc/gnuplot/examples/";
    const Installed kFiles[] = {
        {"elnino/elnino.csv", TimeReading::None, "", 13, {"YEAR", "JAN", "FEB"}},
        {"macrodata/macrodata.csv", TimeReading::None, "", 14, {"year", "quarter", "realgdp"}},
        {"nile/nile.csv", TimeReading::None, "", 2, {"year", "volume"}},
        {"percent_bachelors_degrees_women_usa.csv",
         TimeReading::None,
         "",
         18,
         {"Year", "Agriculture", "Architecture", "Art and Performance"}},
        {"msft.csv", TimeReading::Format, "%d-%b-%y", 7, {"Date", "Open", "High"}},
        {"soundvel.dat", TimeReading::None, "", 0, {}},
        {"glass.dat", TimeReading::None, "", 0, {}},
        {"silver.dat", TimeReading::None, "", 0, {}},
    };
    int found = 0;
    for (const Installed& file : kFiles) {
        std::string path;
        // The search does not stop at a match, so a file present in several folders is taken from
        // the last of them.
        for (const std::string& folder : {sm, mpl, gp}) {
            if (access((folder + file.path).c_str(), R_OK) == 0)
                path = folder + file.path;
        }
        // A file that is not installed is passed over without failing.
        if (path.empty())
            continue;
        ++found;
        SCOPED_TRACE(path);
        ParallelReadOptions options;
        options.read.xTime = file.time;
        options.read.xTimeFormat = file.format;
        options.read.exact = true;
        const DataFilePoints points = ReadDataFilePoints(path.c_str(), 0, 0, options);
        // Without points, a file expected to give no names would pass without having been read.
        ASSERT_FALSE(points.x.empty());
        // This has to stop the test on a mismatch, since the loop below indexes the names without
        // checking their number.
        ASSERT_EQ(points.report.fieldNames.size(), file.count);
        for (std::size_t i = 0; i < file.some.size(); ++i)
            EXPECT_EQ(points.report.fieldNames[i], file.some[i]);
    }
    // One file found is enough for the test to count as run.
    if (found == 0)
        GTEST_SKIP() << "none of the files is installed";
}

}  // namespace
