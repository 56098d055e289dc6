#pragma once
// The data file reader: a text file of number pairs, after any header lines, becomes two
// parallel arrays of floats.
//
// The file is read a line at a time, each line whole, however long, up to the longest line the
// read options allow (DataReadOptions::longestLine); a read that meets a longer one stops
// there and says so. Lines before the first data line are passed over; the first data line is
// the first made only of "+-.0123456789 eE,\t\n" that is not blank (a blank line, one of
// spaces, tabs and carriage returns alone or empty, is a header line like any other). The
// block of data lines goes on while a line begins with one of "+-.0123456789 ". Each line of
// it is one point: its first number is x and its second is y. The first data line decides for
// the whole block how the two are separated: by a tab (tabs become commas), by a comma, or by
// white space. A number that a line does not supply keeps the previous point's value; on the
// first data line that value is 0. A NUL byte is a character like any other that belongs to
// none of these sets, so a line holding one is never a first data line and the numbers of a
// line end before it. A last line without its newline is read only when the file, looked at
// after the read, still ends there (data/LineReader.h). Reading is the same in every locale. A
// byte-order mark at the start is no part of the text, and a UTF-16 file reads as the same
// text saved as UTF-8 (data/TextSource.h).
//
// Each value is a float, the one nearest the number's text (as strtof gives it: ±inf beyond the
// float range, a denormal or a signed 0 below it). It can also be kept exactly, as the double
// nearest the text (as std::from_chars gives it, ±inf beyond the double range), beside the
// float: seconds since 1970 or dates written as yyyymmdd need more digits than a float holds.
// The double follows the float's rules: a number a line does not supply keeps the previous
// point's double too, and a gap is a NaN in both.
//
// A file compressed with gzip, xz, zstd or bzip2 reads as the text it holds, and a damaged
// one gives no point; a file whose first 64 KB hold a NUL byte is no text (a picture, a
// recording) and gives no point either, so the NUL bytes above are those further on
// (data/TextSource.h, data/Decompress.h).
//
// The options below change that read where the user asks: more lines skipped, comment lines
// passed over, every block read, missing values left as gaps. Without them the rules above
// are the read exactly. Every read also says how it went through the file (DataReadReport),
// so that what it did not read is told, never dropped without a word (DataReadNote).

#include <cstddef>
#include <string>
#include <vector>

// The longest line a read takes, in bytes before its newline: a line that long is a table of
// millions of fields, and a longer one is refused rather than buffered without end.
constexpr std::size_t kLongestDataLine = std::size_t{64} << 20;

// How the x field is read (DataReadOptions::xTime). A time is seconds since 1970-01-01T00:00:00
// (data/TimeScan.h tells the forms and the zones), kept exactly as a double beside its float as
// any number is. A line whose x field is a time of the column's reading, and whose other fields
// are made of what numbers are, is a data line, though a T, a colon or a month name is no
// character of numbers; a line goes on a block when it starts as a number does or with such a
// time. The time is x's field alone, however the fields are counted (one field, though a blank
// part the date from the time); y stays a number. A field that holds no time of that reading is
// a missing value, as a number a line lacks is: the value before it, or a gap.
enum class TimeReading {
    None,       // a number, as the rules above read it
    Automatic,  // Iso when the first data line's x field is an ISO 8601 date, None otherwise
    Iso,        // an ISO 8601 date or date-time: 2003-02-01, 2003-02-01T12:30:05.25+01:00
    Format,     // the strftime-style DataReadOptions::xTimeFormat: %d-%b-%y, %Y%m%d ...
    Seconds,    // a number, read as one, that counts seconds since 1970 in UTC
};

// How a read is made. Which fields of a data line are x and y, counted from 1: a line is read
// as numbers one after another, with the separator the first data line decides, the way its
// first two are read; x and y are then the fields named here (they may be the same one, in
// either order). A field that a line does not reach keeps the previous point's value, as a
// missing second number does. The header rule and the block rule are the same whichever fields
// are read, and fields 1 and 2 are the read above exactly. A field below 1 is never reached.
struct DataReadOptions {
    int xColumn = 1;
    int yColumn = 2;
    // Lines passed over at the file's start before anything else, added to the readers'
    // skipLines argument.
    int skipLines = 0;
    // A line whose first character after any spaces and tabs is this one is a comment: passed
    // over wherever it is, in the header and in a block, which it neither ends nor adds a point
    // to. '\0' for none.
    char comment = '\0';
    // Every block of the file, each its own sweep, instead of the first alone: after a block
    // ends, lines are passed over until the next first data line, which begins the next block
    // with the separator the file's first data line chose. A blank line ends a block here, as
    // an empty one does, so that blank lines part the data sets as they do in plotting tools'
    // files. DataReadReport::blockStarts says where each block begins.
    bool allBlocks = false;
    // A value that a line lacks is a NaN, a gap the plot does not draw, instead of the value
    // before it; it is still counted as missing.
    bool gaps = false;
    // The longest line read, as kLongestDataLine (the tests make it small).
    std::size_t longestLine = kLongestDataLine;
    // When set, the readers that own their arrays (ReadDataFilePoints and the other readers of
    // data/ParallelRead.h and data/OnePassRead.h, CFollowReader) also keep each value as a
    // double, beside its float (the top of this file). A reader into the caller's arrays keeps
    // the doubles where it is given arrays for them, whatever this says.
    bool exact = false;
    // Whether x is a time, and how it is written; the format for TimeReading::Format
    // (timescan::FormatProblem says whether it can be read with).
    TimeReading xTime = TimeReading::None;
    std::string xTimeFormat{};
    // The y fields of the curves after the first, counted from 1, each read by yColumn's rules
    // exactly: the previous point's value (its double too) or a gap where a line does not reach
    // it, counted as missing. The readers that own their arrays give one array for each
    // (DataFilePoints::moreY, CFollowReader::Points::moreY); the readers into the caller's arrays
    // read the fields all the same, for the count of what is missing and of the widest line.
    std::vector<int> moreYColumns{};

    bool DefaultColumns() const { return xColumn == 1 && yColumn == 2 && moreYColumns.empty(); }
};

// Why a read stopped before the end of the file, if it did.
enum class ReadStop {
    FileEnd,    // it read on to the end (what follows the data, if anything, is blank lines)
    NotData,    // a line that does not go on with the block ended it
    BlankLine,  // a blank line ended it, and something other than blank lines follows
    LongLine,   // a line longer than the longest a read takes
};

// How a read went through the file. Line numbers are the file's, counted from 1, every line
// (skipped, header and comment lines too). They cover every point of the block counted, also
// those beyond a cap; `missing` covers the points stored.
struct DataReadReport {
    long long firstLine = 0;    // the line of the first point; 0 when there is none
    long long lastLine = 0;     // the line of the last point counted
    long long linesInFile = 0;  // how many lines the file has; 0 where it is not counted
    ReadStop stop = ReadStop::FileEnd;
    long long stopLine = 0;  // the line it stopped at, when stop is not FileEnd
    // Values that the lines of the points lacked (an x and a y each count), filled with the
    // value before or, with DataReadOptions::gaps, left as gaps.
    long long missing = 0;
    // The index of each stored point that begins a block, in order: 0 for the first, and with
    // DataReadOptions::allBlocks one for each block after it, where the plot lifts its pen.
    std::vector<std::size_t> blockStarts{};
    // How x was read: TimeReading::None for numbers, and for a time the reading the options
    // asked for, or that TimeReading::Automatic found (Iso) or did not (None).
    TimeReading xTime = TimeReading::None;
    // Of the times read for the points stored, how many gave an offset from UTC and how many
    // did not (taken as written).
    long long xZoned = 0;
    long long xUnzoned = 0;
    // The names of the fields from the file's header line, the last line that is not blank
    // before the first data line (a skipped line and a comment line too), for naming curves and
    // axes: a comment character and blanks taken off its start, split by the separator the
    // first data line chose, each name trimmed of blanks and of one pair of double quotes, and
    // cut at kLongestFieldName bytes. Empty unless the line holds exactly as many names as the
    // first data line has fields (a title line is no header). The bytes are the file's.
    std::vector<std::string> fieldNames{};

    // Whether the times are UTC: all (seconds since 1970 are), none (as written, no zone
    // said), or some of them, which the axis cannot name one zone for.
    enum class Zones { NoneStated, AllUtc, Mixed };
    Zones XZones() const
    {
        if (xTime == TimeReading::Seconds || (xZoned > 0 && xUnzoned == 0))
            return Zones::AllUtc;
        return xZoned > 0 ? Zones::Mixed : Zones::NoneStated;
    }
};

// The longest name of a field kept, in bytes, and the most of a header line looked at: a
// longer line gives no names.
constexpr std::size_t kLongestFieldName = 200;
constexpr std::size_t kLongestHeaderLine = std::size_t{64} << 10;

// The name of field `field` (counted from 1) from the header line, or an empty text when the
// read found none.
std::string FieldName(const DataReadReport& report, int field);

// What to tell the user of a read that did not take the whole file, or filled values in: one
// short line such as "read lines 3-157 of 1165; line 158 is not data; 59 missing values repeat
// the value before"; an empty text when the read went to the end and nothing was missing.
std::string DataReadNote(const DataReadReport& report, const DataReadOptions& options);

// Reads up to maxPoints points of the file at path into xValues[0..n) and yValues[0..n) after
// passing over skipLines lines, and returns n. Returns 0, touching neither array, when the
// file cannot be opened or holds no data line, and when maxPoints is not positive. Elements
// from n onward are never touched. Only a plain file is read: a FIFO, a socket, a device or a
// directory gives 0 at once, without waiting.
int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, int maxPoints);

// A read that also tells how much it left: `stored` is what ReadDataFile returns, and
// `inFile` what it would return with no cap. They differ only when the read stopped at
// maxPoints; the rest of the block is then cut into lines as for reading and counted by the
// block's rule, without a number being parsed, so it costs a pass of newline counting.
// `widestLine` is the most fields that a line read into a point had, counted no further than
// the latest of the fields read (x, y and DataReadOptions::moreYColumns): a read of fields 1
// and 2 counts 2 for a line that gave both, and less than that field says that no line
// reached it.
// `report` says where the points are in the file and why the read stopped; the lines after
// the data are counted with a pass of newline counting (none when the data goes to the end).
struct DataFileRead {
    int stored = 0;
    long long inFile = 0;
    int widestLine = 0;
    DataReadReport report;
};
DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  int maxPoints);

int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, int maxPoints,
                 const DataReadOptions& options);
DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  int maxPoints, const DataReadOptions& options);

// The same reads with each value also kept exactly: the double of the point stored in
// xValues[i] goes into xExact[i], and that of yValues[i] into yExact[i], for exactly the
// elements the floats are stored in, [0, stored). Either may be null, and that axis's doubles
// are then not kept. The floats are those of the reads above, bit for bit.
int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, double* xExact,
                 double* yExact, int maxPoints, const DataReadOptions& options);
DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  double* xExact, double* yExact, int maxPoints,
                                  const DataReadOptions& options);

// What to tell the user when no line read reached a field asked for, given the read's
// widestLine: one short line such as "no line has field 100 (the most is 2)", naming each field
// that no line reached (x, y and the moreYColumns); an empty text when a line reached them all.
std::string ColumnsNotReachedNote(const DataReadOptions& options, int widestLine);

// Why ReadDataFile cannot open path, in a few words for the user ("No such file or
// directory", "Is a directory", "not a regular file" ...), or an empty text when it can. A file
// that opens is looked at from its start, its first 64 KB of text: "not a text data file" for
// one that is no text (data/TextSource.h), and what is wrong with a compressed one whose start
// is damaged ("gzip data is damaged: ..."). Cheap, for a check before a read.
std::string DataFileOpenProblem(const char* path);
// The same, with the whole text of a compressed file decompressed, for its damage to be found
// wherever it is: why a read found no points, once it has (it costs the time of decompressing
// the file).
std::string DataFileReadProblem(const char* path);

// Replaces every tab of a NUL-terminated line by a comma, in place.
void TabsToCommas(char* line);
