#pragma once
// The reader's rules for one line and for opening a file (data/DataFile.h tells them in
// words), for the readers of data/ that cut the same text in other ways: each line is still
// judged here, so that the readers cannot drift apart.

#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataFile.h"
#include "data/LineReader.h"
#include "data/NumberScan.h"

namespace datafile {

// Whether the line may be the first data line: made only of what numbers and their separators
// are made of, and not blank.
bool IsFirstDataLine(std::string_view line);

// Whether the text holds nothing but what a first data line may hold (an empty one does not).
bool IsMadeOfDataCharacters(std::string_view text);

// Whether the line goes on the block of data lines: it starts like a number or with a space.
bool ContinuesBlock(std::string_view line);

// Whether the line holds nothing but spaces, tabs, carriage returns and its newline.
bool IsBlank(std::string_view line);

// Whether the line is a comment: `comment` (not '\0') is its first character after any
// spaces and tabs.
bool IsComment(std::string_view line, char comment);

// Where a read is among the lines: looking for a first data line (the header, or with
// DataReadOptions::allBlocks the lines between blocks), in a block, or done.
enum class Phase { Seeking, InBlock, Ended };

// What a line is to a read, judged by the rules above and the read options.
enum class LineRole {
    Comment,     // passed over, the phase as it was
    Passed,      // a line while seeking that is no first data line
    BlockStart,  // a point that begins a block (the first data line is one)
    Point,       // a point in the block
    EndsBlock,   // the line that ends the read, which it is no part of
};

// Judges the line for a read in `phase`, and moves the phase on: the one place where the
// rules meet the options, so that every reader of data/ reads the same lines the same way.
LineRole JudgeLine(std::string_view line, Phase& phase, const DataReadOptions& options);

enum class Separator { Whitespace, Comma, Tab };

// What the first data line decides for the whole block.
Separator ChooseSeparator(std::string_view firstDataLine);

// How the block's lines are read with that separator (numberscan::ScanPair).
numberscan::PairForm FormOf(Separator separator);

// Opens path for reading when it names a plain file, and only then; otherwise says why in
// `problem` and returns nullptr.
std::FILE* OpenPlainFile(const char* path, std::string& problem);

// The same, without a stream: the descriptor of the plain file (still marked not to wait,
// which a plain file ignores), and its size when opened; -1 with `problem` said otherwise.
int OpenPlainDescriptor(const char* path, std::string& problem, std::size_t& size);

// The lines left in the block after `counted` points, cut as for reading and judged by their
// first character alone, added to `counted`: a block may hold more lines than an int counts.
long long CountRestOfBlock(CLineReader& reader, long long counted);

// The lines a read passes over at the start: the readers' argument and the option's, neither
// below 0, in a count that holds both.
inline long long LinesToSkip(int skipLines, const DataReadOptions& options)
{
    return static_cast<long long>(skipLines > 0 ? skipLines : 0) +
           (options.skipLines > 0 ? options.skipLines : 0);
}

// A missing value of a point, for DataReadOptions::gaps: a quiet NaN, which no number read
// gives, the same bits from every reader.
float GapValue();

// The same for a value kept exactly: a NaN for the double too.
inline void MakeGap(float& value) { value = GapValue(); }
inline void MakeGap(numberscan::Exact& number)
{
    number = {std::numeric_limits<double>::quiet_NaN(), GapValue()};
}

// Where a read stores its points: the floats, and beside them the doubles of each axis whose
// array is given (null for an axis whose doubles are not kept). With
// DataReadOptions::moreYColumns, `moreY` points at one array for each of those fields, and
// `moreYExact` at one for the doubles of each; null where they are not stored (a reader into
// the caller's arrays), when the fields are still read for what they count.
struct PointArrays {
    float* x = nullptr;
    float* y = nullptr;
    double* xExact = nullptr;
    double* yExact = nullptr;
    float* const* moreY = nullptr;
    double* const* moreYExact = nullptr;

    bool KeepsExact() const { return xExact != nullptr || yExact != nullptr; }
};

inline void StorePoint(const PointArrays& to, std::size_t at, float x, float y)
{
    to.x[at] = x;
    to.y[at] = y;
}

inline void StorePoint(const PointArrays& to, std::size_t at, const numberscan::Exact& x,
                       const numberscan::Exact& y)
{
    to.x[at] = x.value;
    to.y[at] = y.value;
    if (to.xExact != nullptr)
        to.xExact[at] = x.exact;
    if (to.yExact != nullptr)
        to.yExact[at] = y.exact;
}

// How many of a point's two values a line that gave `fields` of them (numberscan::ScanFields)
// lacked.
inline int MissingValues(int fields, const DataReadOptions& options)
{
    auto lacks = [fields](int field) { return field < 1 || fields < field ? 1 : 0; };
    return lacks(options.xColumn) + lacks(options.yColumn);
}

// How a read with DataReadOptions::moreYColumns takes a line's fields: which of its more
// columns each field is, in the order of the fields, so that one scan of the line from its
// start finds them all on its way, and the last field the scan goes to (x, y or one of them).
class FieldPlan {
public:
    explicit FieldPlan(const DataReadOptions& options);

    struct Column {
        int field;
        std::size_t index;  // in moreYColumns
    };
    // The columns of fields from 1 on, by field; a field below 1 is never reached.
    const std::vector<Column>& ByField() const { return m_byField; }
    int LastField() const { return m_lastField; }
    std::size_t Count() const { return m_count; }
    // How many of a point's values (x, y and the more columns) a line that gave `fields`
    // lacked.
    int Missing(int fields, const DataReadOptions& options) const;

private:
    std::vector<int> m_columns;
    std::vector<Column> m_byField;
    int m_lastField = 0;
    std::size_t m_count = 0;
    int m_neverReached = 0;  // columns below field 1
};

// The latest field a read takes: of x, y and the more columns.
int LastFieldOf(const DataReadOptions& options);

// What the scans of a read's x times found, for its report: the x fields that held no time,
// which are missing values, and the times read with an offset and without one.
struct TimeTally {
    long long unreadable = 0;
    long long zoned = 0;
    long long unzoned = 0;

    TimeTally& operator+=(const TimeTally& other)
    {
        unreadable += other.unreadable;
        zoned += other.zoned;
        unzoned += other.unzoned;
        return *this;
    }
    void AddTo(DataReadReport& report) const
    {
        report.missing += unreadable;
        report.xZoned += zoned;
        report.xUnzoned += unzoned;
    }
};

// Whether the read's x fields are scanned as times (ISO or a format) rather than as numbers.
inline bool ScansTime(const DataReadOptions& options)
{
    return options.xTime == TimeReading::Iso || options.xTime == TimeReading::Format;
}

// Whether the line is a first data line of a time column: its x field is a time of the
// options' reading, and the rest of it is made of what numbers and separators are made of.
bool IsTimeDataLine(std::string_view line, const DataReadOptions& options);

// Whether the line's x field, found with the separator the line itself suggests, is a time of
// the options' reading.
bool HasTimeField(std::string_view line, const DataReadOptions& options);

// The options a read goes on with once it has its first data line: TimeReading::Automatic
// becomes Iso when the line is a time's data line and None otherwise; any other reading stays.
// Every line after the first is judged and scanned with these.
DataReadOptions SettleTime(const DataReadOptions& options, std::string_view firstDataLine);

// numberscan::ScanFields, with x's field read as a time where the options say (ScansTime);
// otherwise ScanFields itself. A time's field that holds no time is counted in `tally` and
// leaves x alone; the fields after it are read all the same.
int ScanPoint(const char* p, const char* end, const char* readable, numberscan::PairForm form,
              const DataReadOptions& options, float& x, float& y, TimeTally& tally);
int ScanPoint(const char* p, const char* end, const char* readable, numberscan::PairForm form,
              const DataReadOptions& options, numberscan::Exact& x, numberscan::Exact& y,
              TimeTally& tally);

// ScanPoint with the more columns too: one scan of the line from its start, up to the plan's
// last field, with x's field read as a time where the options say, and each field's number
// given to x, to y and to each of `more` (one for each column, in the order of moreYColumns)
// whose field it is. Each value is the one ScanPoint gives as y when that field is yColumn,
// bit for bit: the fields before a field are scanned alike whichever comes after them.
// Returns how many fields it read, up to the plan's last.
int ScanPointWithMore(const char* p, const char* end, const char* readable,
                      numberscan::PairForm form, const DataReadOptions& options,
                      const FieldPlan& plan, float& x, float& y, float* more, TimeTally& tally);
int ScanPointWithMore(const char* p, const char* end, const char* readable,
                      numberscan::PairForm form, const DataReadOptions& options,
                      const FieldPlan& plan, numberscan::Exact& x, numberscan::Exact& y,
                      numberscan::Exact* more, TimeTally& tally);

// The more columns' values of a point into their arrays, where they are given.
inline void StoreMore(const PointArrays& to, std::size_t at, const float* more, std::size_t count)
{
    if (to.moreY == nullptr)
        return;
    for (std::size_t i = 0; i < count; ++i)
        to.moreY[i][at] = more[i];
}
inline void StoreMore(const PointArrays& to, std::size_t at, const numberscan::Exact* more,
                      std::size_t count)
{
    if (to.moreY != nullptr) {
        for (std::size_t i = 0; i < count; ++i)
            to.moreY[i][at] = more[i].value;
    }
    if (to.moreYExact != nullptr) {
        for (std::size_t i = 0; i < count; ++i)
            to.moreYExact[i][at] = more[i].exact;
    }
}

// The header line of a read: the last line that is not blank before the first data line,
// kept while the read looks for that line, whose text a line reader hands out only until the
// next. A line longer than a header line may be is kept as too long, for no names.
class CHeaderLine {
public:
    void Offer(std::string_view line);
    // The names of the first data line's fields from the header line kept
    // (DataReadReport::fieldNames), the first data line read with the settled options.
    std::vector<std::string> Names(std::string_view firstDataLine,
                                   const DataReadOptions& settled) const;

private:
    std::string m_line;
    bool m_tooLong = false;
};

// How many fields the line holds, as the reads count them with the separator it chooses (a
// time x field is one), counted no further than `most`.
int CountFields(std::string_view line, const DataReadOptions& settled, int most);

// The names of firstDataLine's fields that the header line gives, by the rules of
// DataReadReport::fieldNames; empty when it gives none.
std::vector<std::string> FieldNamesOf(std::string_view header, std::string_view firstDataLine,
                                      const DataReadOptions& settled);

// The end of a read's report: the stop a blank line made is no stop when only blank lines
// follow it, and the lines of the file are those read and those left. `rest` is what
// CLineReader::ReadRest gave for the text after the last line read.
void FinishReport(DataReadReport& report, long long linesRead, const CLineReader::Rest& rest);

// The reading in its plain form, for the tests and the fuzzer to hold ReadDataFile and
// ReadAndCountDataFile to: the file through a stdio stream, every line through
// CLineReader::ReadLine, and for the first two fields numberscan::ScanPairReference, a character
// at a time. countRest is as for ReadAndCountDataFile.
DataFileRead ReadLineByLine(const char* path, int skipLines, float* xValues, float* yValues,
                            int maxPoints, bool countRest, const DataReadOptions& options);
// The same with the doubles beside the floats where `to` has their arrays, for the first two
// fields from numberscan::ScanExactReference (std::from_chars, and the float apart from it).
DataFileRead ReadLineByLine(const char* path, int skipLines, const PointArrays& to, int maxPoints,
                            bool countRest, const DataReadOptions& options);

// ReadAndCountDataFile's read (ReadDataFile's without countRest) of the plain file at path into
// `to`, the more columns' arrays too where it has them.
DataFileRead ReadFilePoints(const char* path, int skipLines, const PointArrays& to, int maxPoints,
                            bool countRest, const DataReadOptions& options);

// ReadAndCountDataFile's read (ReadDataFile's without countRest) of the text a line reader
// that the caller made gives: for the readers that choose the source themselves, a stream or
// a compressed file read in one pass (data/OnePassRead.h).
DataFileRead ReadPointsFrom(CLineReader& reader, int skipLines, float* xValues, float* yValues,
                            int maxPoints, bool countRest, const DataReadOptions& options);
// The same with the doubles beside the floats where `to` has their arrays.
DataFileRead ReadPointsFrom(CLineReader& reader, int skipLines, const PointArrays& to,
                            int maxPoints, bool countRest, const DataReadOptions& options);

// The most points an owned read takes without a limit of the caller's: half of the computer's
// memory in points, of two floats each, or with `exact` of two floats and two doubles, and as
// many again for each of `moreColumns` y fields. And the refusal of a file with more, in the
// count the user knows the file by (its own, not a capped one).
std::size_t HalfOfMemoryInPoints(bool exact = false, std::size_t moreColumns = 0);
std::string TooManyPoints(long long inFile);

}  // namespace datafile
