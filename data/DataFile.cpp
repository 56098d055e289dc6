#include "data/DataFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/DataFileRules.h"
#include "data/Descriptor.h"
#include "data/LinePairScan.h"
#include "data/LineReader.h"
#include "data/NumberScan.h"

namespace {

// A header line holds a letter other than e and E, or some other mark; what a first data line
// may hold is only what numbers and their separators are made of.
constexpr std::string_view kDataLineCharacters = "+-.0123456789 eE,\t\n";
// A line goes on the block when it starts like a number or with a space; a tab, a comma, an
// exponent letter or a bare newline at the start ends it.
constexpr std::string_view kBlockStartCharacters = "+-.0123456789 ";
// A blank line holds only these; a carriage return counts, since a stream that keeps CR LF
// (the lines after the data, counted as they are) must find the same lines blank.
constexpr std::string_view kBlankCharacters = " \t\r\n";
constexpr char kNotRegularFile[] = "not a regular file";

using CharacterSet = std::array<bool, 256>;

constexpr CharacterSet MakeSet(std::string_view members)
{
    CharacterSet set{};
    for (char c : members)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr CharacterSet kDataLineSet = MakeSet(kDataLineCharacters);
constexpr CharacterSet kBlockStartSet = MakeSet(kBlockStartCharacters);
constexpr CharacterSet kBlankSet = MakeSet(kBlankCharacters);

bool InSet(const CharacterSet& set, char c) { return set[static_cast<unsigned char>(c)]; }

}  // namespace

namespace datafile {

bool IsMadeOfDataCharacters(std::string_view text)
{
    for (char c : text) {
        if (!InSet(kDataLineSet, c))
            return false;
    }
    return true;
}

bool IsFirstDataLine(std::string_view line)
{
    return IsMadeOfDataCharacters(line) && !IsBlank(line);
}

// The reader never hands out an empty line, but an empty view would not start a number.
bool ContinuesBlock(std::string_view line)
{
    return !line.empty() && InSet(kBlockStartSet, line.front());
}

bool IsBlank(std::string_view line)
{
    for (char c : line) {
        if (!InSet(kBlankSet, c))
            return false;
    }
    return true;
}

bool IsComment(std::string_view line, char comment)
{
    if (comment == '\0')
        return false;
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return at < line.size() && line[at] == comment;
}

namespace {

// A time's data line starts a block; with a reading of its own asked for, only such a line
// does, and the automatic one takes a line of numbers too, which makes x a number.
bool StartsBlock(std::string_view line, const DataReadOptions& options)
{
    switch (options.xTime) {
    case TimeReading::None:
    case TimeReading::Seconds:
        break;
    case TimeReading::Automatic:
        return IsTimeDataLine(line, options) || IsFirstDataLine(line);
    case TimeReading::Iso:
    case TimeReading::Format:
        return IsTimeDataLine(line, options);
    }
    return IsFirstDataLine(line);
}

// An ISO date starts with a digit, as a number does; a format may start with a month's name.
bool GoesOnBlock(std::string_view line, const DataReadOptions& options)
{
    return ContinuesBlock(line) ||
           (options.xTime == TimeReading::Format && HasTimeField(line, options));
}

}  // namespace

LineRole JudgeLine(std::string_view line, Phase& phase, const DataReadOptions& options)
{
    if (IsComment(line, options.comment))
        return LineRole::Comment;
    if (phase == Phase::InBlock) {
        if (GoesOnBlock(line, options) && !(options.allBlocks && IsBlank(line)))
            return LineRole::Point;
        if (!options.allBlocks) {
            phase = Phase::Ended;
            return LineRole::EndsBlock;
        }
        // The line that ended a block may begin the next one.
        phase = Phase::Seeking;
    }
    if (phase == Phase::Seeking && StartsBlock(line, options)) {
        phase = Phase::InBlock;
        return LineRole::BlockStart;
    }
    return LineRole::Passed;
}

float GapValue() { return std::numeric_limits<float>::quiet_NaN(); }

void FinishReport(DataReadReport& report, long long linesRead, const CLineReader::Rest& rest)
{
    report.linesInFile = linesRead + rest.lines;
    // Blank lines at the end of a file are no data left unread.
    if (report.stop == ReadStop::BlankLine && rest.blank) {
        report.stop = ReadStop::FileEnd;
        report.stopLine = 0;
    }
}

Separator ChooseSeparator(std::string_view firstDataLine)
{
    if (firstDataLine.find('\t') != std::string_view::npos)
        return Separator::Tab;
    if (firstDataLine.find(',') != std::string_view::npos)
        return Separator::Comma;
    return Separator::Whitespace;
}

// Each line is read as scanf reads it with " %f %f" (white space) or " %f , %f" (comma). A
// tab line is read as the same line with its tabs made commas (TabsToCommas), which is the
// comma form with a tab taken as the comma and not as white space; that the replacement stops
// at a NUL makes no difference, since the parse stops at one too.
numberscan::PairForm FormOf(Separator separator)
{
    switch (separator) {
    case Separator::Comma:
        return numberscan::PairForm::Comma;
    case Separator::Tab:
        return numberscan::PairForm::TabAsComma;
    case Separator::Whitespace:
        break;
    }
    return numberscan::PairForm::Blanks;
}

// Opens path for reading when it names a plain file, and only then; otherwise says why in
// `problem`. Opening a FIFO for reading waits for a writer, for ever when none comes, so the
// open must not wait, and the kind of file is asked of the open descriptor, which is the file
// that is then read (a name looked at first could be swapped for another between the look and
// the open). A socket and a loop of symbolic links fail the open; a directory, a FIFO and a
// device such as /dev/zero, which never ends and would keep the header search reading for
// ever, are refused here.
int OpenPlainDescriptor(const char* path, std::string& problem, std::size_t& size)
{
    struct stat info {};
    const int fd = OpenAndLook(path, info, problem);
    if (fd < 0)
        return -1;
    if (!S_ISREG(info.st_mode)) {
        problem = kNotRegularFile;
    } else {
        size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
        return fd;
    }
    close(fd);
    return -1;
}

std::FILE* OpenPlainFile(const char* path, std::string& problem)
{
    std::size_t size = 0;
    const int fd = OpenPlainDescriptor(path, problem, size);
    if (fd < 0)
        return nullptr;
    // Reading a plain file never waits anyway, but the stream is given an ordinary descriptor.
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* file = nullptr;
    if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(fd, "r");
    if (file != nullptr)
        return file;
    problem = std::strerror(errno);
    close(fd);
    return nullptr;
}

}  // namespace datafile

using namespace datafile;

namespace {}  // namespace

void TabsToCommas(char* line)
{
    for (; *line != '\0'; ++line) {
        if (*line == '\t')
            *line = ',';
    }
}

namespace {

// The first newline in [p, p + window), or nullptr. Lines of data are short: the 32 bytes from
// p, which may be read, are looked at in two compares, and memchr, a call, is for the rest.
inline const char* FindNewline(const char* p, std::size_t window)
{
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, newline))) |
                      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, newline)))
                          << 16;
    if (mask != 0) {
        const auto at = static_cast<std::size_t>(std::countr_zero(mask));
        return at < window ? p + at : nullptr;
    }
    if (window <= 32)
        return nullptr;
    return static_cast<const char*>(std::memchr(p + 32, '\n', window - 32));
#else
    return static_cast<const char*>(std::memchr(p, '\n', window));
#endif
}

// How a block line is read: the pair scan for the first two fields, the common case, which
// goes to it without a call between, or the scan of the fields asked for.
// Returns how many fields it read (numberscan::ScanFields).
template <bool kFirstTwo, class Number>
int ScanLine(const char* begin, const char* end, const char* readable, numberscan::PairForm form,
             const DataReadOptions& options, Number& x, Number& y, TimeTally& tally)
{
    if constexpr (kFirstTwo)
        return numberscan::ScanPair(begin, end, readable, form, x, y);
    else
        return ScanPoint(begin, end, readable, form, options, x, y, tally);
}

// What the loop below reads past a buffered line: the newline search 32 bytes from the line's
// start, the pair scan its slack past the newline.
static_assert(CLineReader::kReadableSlack >= 32 &&
              CLineReader::kReadableSlack >= numberscan::kLinePairSlack);

// What the loop over the buffer needs of the read, besides the values it carries.
struct LoopRules {
    numberscan::PairForm form;
    const DataReadOptions& options;
    // A line that is no common pair may be a comment or, reading every block, a blank line
    // that ends one: the line-at-a-time path judges those.
    bool mayBeSpecial;
    // What the scans of x's times found, where x is a time.
    TimeTally& tally;
};

// Whether a buffered line that is no common pair is one for the line-at-a-time path.
bool IsSpecial(const char* begin, const char* newline, const DataReadOptions& options)
{
    const std::string_view line(begin, static_cast<std::size_t>(newline - begin));
    return IsComment(line, options.comment) || (options.allBlocks && IsBlank(line));
}

// The points of the block's lines that lie whole in the reader's buffer, read straight from it,
// without a call to ReadLine: a line that starts in the buffer, continues the block and has
// its newline there is a line that ReadLine would give whole, and it is the same line to the
// scan. The scan is given the text up to the newline, without it: a newline at the end of a
// line, and a carriage return right before one, are white space that ends the numbers and
// after which the scan looks for nothing, so whether they are there or not changes no number.
// The loop stops, for ReadLine and the rules to take the next line, at a line that does not
// continue the block, a line whose newline is not buffered yet, a comment or a blank line that
// ends a block, and at maxPoints.
//
// With kCountFields, `widest` becomes the most fields a line read had, and the loop stops once
// a line has reached the later of the two fields, for the loop without the count to go on: the
// count, small as it is, shows in this loop's time. A line that is no common pair adds what it
// lacks to `missing`, and with DataReadOptions::gaps its values start as gaps. Number is float,
// or numberscan::Exact for values kept exactly too.
template <bool kFirstTwo, bool kCountFields, class Number>
int ReadBufferedLines(CLineReader& reader, const LoopRules& rules, Number& x, Number& y,
                      int& widest, long long& missing, const PointArrays& arrays, int count,
                      int maxPoints)
{
    const DataReadOptions& options = rules.options;
    // The arrays in registers: no store into them can move them.
    const PointArrays to = arrays;
    const int lastField = std::max(options.xColumn, options.yColumn);
    const std::size_t window =
        options.longestLine < SIZE_MAX ? options.longestLine + 1 : options.longestLine;
    const char* const begin = reader.BufferedBegin();
    const char* const end = reader.BufferedEnd();
    const char* const readable = reader.ReadableEnd();
    const char* p = begin;
    while (count < maxPoints && p != end) {
        if (!InSet(kBlockStartSet, *p))
            break;
        // A line longer than the longest is not looked for: ReadLine refuses it.
        const char* const newline =
            FindNewline(p, std::min(static_cast<std::size_t>(end - p), window));
        if (newline == nullptr)
            break;
        int fields = 2;
        if (!(kFirstTwo && numberscan::ScanLinePair(p, rules.form, x, y))) {
            if (rules.mayBeSpecial && IsSpecial(p, newline, options))
                break;
            if (options.gaps) {
                MakeGap(x);
                MakeGap(y);
            }
            fields =
                ScanLine<kFirstTwo>(p, newline, readable, rules.form, options, x, y, rules.tally);
            missing += MissingValues(fields, options);
        }
        StorePoint(to, static_cast<std::size_t>(count), x, y);
        ++count;
        p = newline + 1;
        if constexpr (kCountFields) {
            widest = std::max(widest, fields);
            if (widest >= lastField)
                break;
        }
    }
    reader.Take(static_cast<std::size_t>(p - begin));
    return count;
}

// The loop that counts, out of line: inlined beside the one that does not, it costs that one
// a tenth of its time, which the read of every ordinary file would pay.
template <bool kFirstTwo, class Number>
[[gnu::noinline]] int ReadBufferedLinesCounting(CLineReader& reader, const LoopRules& rules,
                                                Number& x, Number& y, int& widest,
                                                long long& missing, const PointArrays& to,
                                                int count, int maxPoints)
{
    return ReadBufferedLines<kFirstTwo, true>(reader, rules, x, y, widest, missing, to, count,
                                              maxPoints);
}

// The values a read with more y columns (DataReadOptions::moreYColumns) carries from point to
// point beside x and y, and how it finds them in a line; nothing for a read without them.
template <class Number>
struct MoreValues {
    explicit MoreValues(const DataReadOptions& options)
        : plan(options), values(options.moreYColumns.size())
    {}
    FieldPlan plan;
    std::vector<Number> values;
};
struct NoMoreValues {
    explicit NoMoreValues(const DataReadOptions&) {}
};

// One read of a file: the lines from the reader, judged by the rules (datafile::JudgeLine),
// the points in the caller's arrays, and the report of how it went. Number is float, or
// numberscan::Exact where the doubles are kept too; kMore reads the more y columns as well.
template <class Number, bool kMore = false>
class SequentialRead {
public:
    SequentialRead(CLineReader& reader, const DataReadOptions& options, const PointArrays& to,
                   int maxPoints)
        : m_reader(reader), m_options(options), m_to(to), m_maxPoints(maxPoints),
          m_firstTwo(options.DefaultColumns()),
          m_lastField(std::max(options.xColumn, options.yColumn)),
          // A comment character that may begin a number line would be read as one there. The
          // loop over the buffer reads x and y alone: the more columns go line by line.
          m_bufferLoop(!kMore &&
                       (options.comment == '\0' || !InSet(kBlockStartSet, options.comment))),
          m_more(options)
    {
        reader.SetLongestLine(options.longestLine);
    }

    // Passes over skipLines lines, then reads on to the first data line and its point; false
    // when the file ends first.
    bool Start(long long skipLines)
    {
        std::string_view line;
        CHeaderLine header;
        for (long long i = 0; i < skipLines; ++i) {
            if (!NextLine(line))
                return false;
            header.Offer(line);
        }
        for (;;) {
            if (!NextLine(line))
                return false;
            if (JudgeLine(line, m_phase, m_options) == LineRole::BlockStart)
                break;
            header.Offer(line);
        }
        // The first data line settles how x is read, for every line after it.
        m_options = SettleTime(m_options, line);
        m_firstTwo = m_options.DefaultColumns() && !ScansTime(m_options);
        m_report.xTime = m_options.xTime;
        m_report.fieldNames = header.Names(line, m_options);
        m_form = FormOf(ChooseSeparator(line));
        m_report.firstLine = m_lines;
        m_report.blockStarts.push_back(0);
        AddPoint(line);
        return true;
    }

    // The points after the first, up to maxPoints, the end of the data or of the file. Out of
    // line: inlined into the read around it, its loop over the buffer keeps fewer values in
    // registers and costs a twentieth more.
    [[gnu::noinline]] void ReadOn()
    {
        std::string_view line;
        while (m_count < m_maxPoints && m_phase != Phase::Ended) {
            // The more columns are read line by line (m_bufferLoop), and their read has no
            // loop over the buffer: one caller of it keeps it inlined in this one.
            if constexpr (!kMore) {
                if (m_phase == Phase::InBlock && m_bufferLoop)
                    ReadBuffered();
            }
            if (m_count == m_maxPoints || !NextLine(line))
                break;
            TakeLine(line, JudgeLine(line, m_phase, m_options));
        }
    }

    // After maxPoints: the points left, counted by the rules without a number being parsed.
    void CountOn()
    {
        std::string_view line;
        while (m_phase != Phase::Ended && NextLine(line)) {
            const LineRole role = JudgeLine(line, m_phase, m_options);
            if (role == LineRole::Point || role == LineRole::BlockStart) {
                ++m_beyond;
                m_report.lastLine = m_lines;
            } else if (role == LineRole::EndsBlock) {
                NoteEnd(line);
            }
        }
    }

    // With countRest, the lines after the data are counted, and whether they are all blank.
    DataFileRead Finish(bool countRest)
    {
        DataFileRead result;
        result.stored = m_count;
        result.inFile = m_count + m_beyond;
        result.widestLine = m_widest;
        m_report.missing = m_missing;
        m_tally.AddTo(m_report);
        if (countRest)
            FinishReport(m_report, m_lines, m_reader.ReadRest(m_options.comment));
        result.report = std::move(m_report);
        return result;
    }

    int Count() const { return m_count; }

private:
    bool NextLine(std::string_view& line)
    {
        if (m_reader.ReadLine(line)) {
            ++m_lines;
            return true;
        }
        if (m_reader.LineTooLong()) {
            m_report.stop = ReadStop::LongLine;
            m_report.stopLine = m_lines + 1;
            m_phase = Phase::Ended;
        }
        return false;
    }

    void NoteEnd(std::string_view line)
    {
        m_report.stop = IsBlank(line) ? ReadStop::BlankLine : ReadStop::NotData;
        m_report.stopLine = m_lines;
    }

    void TakeLine(std::string_view line, LineRole role)
    {
        switch (role) {
        case LineRole::Comment:
        case LineRole::Passed:
            return;
        case LineRole::EndsBlock:
            NoteEnd(line);
            return;
        case LineRole::BlockStart:
            m_report.blockStarts.push_back(static_cast<std::size_t>(m_count));
            break;
        case LineRole::Point:
            break;
        }
        AddPoint(line);
    }

    // The point of one line given by ReadLine.
    void AddPoint(std::string_view line)
    {
        if constexpr (kMore) {
            AddPointWithMore(line);
            return;
        }
        if (m_options.gaps) {
            MakeGap(m_x);
            MakeGap(m_y);
        }
        const char* const end = line.data() + line.size();
        const int fields = m_firstTwo ? ScanLine<true>(line.data(), end, m_reader.ReadableEnd(),
                                                       m_form, m_options, m_x, m_y, m_tally)
                                      : ScanLine<false>(line.data(), end, m_reader.ReadableEnd(),
                                                        m_form, m_options, m_x, m_y, m_tally);
        m_widest = std::max(m_widest, fields);
        m_missing += MissingValues(fields, m_options);
        StorePoint(m_to, static_cast<std::size_t>(m_count), m_x, m_y);
        ++m_count;
        m_report.lastLine = m_lines;
    }

    void AddPointWithMore(std::string_view line)
    {
        std::vector<Number>& more = m_more.values;
        if (m_options.gaps) {
            MakeGap(m_x);
            MakeGap(m_y);
            for (Number& value : more)
                MakeGap(value);
        }
        const char* const end = line.data() + line.size();
        const int fields =
            ScanPointWithMore(line.data(), end, m_reader.ReadableEnd(), m_form, m_options,
                              m_more.plan, m_x, m_y, more.data(), m_tally);
        m_widest = std::max(m_widest, fields);
        m_missing += m_more.plan.Missing(fields, m_options);
        const auto at = static_cast<std::size_t>(m_count);
        StorePoint(m_to, at, m_x, m_y);
        StoreMore(m_to, at, more.data(), more.size());
        ++m_count;
        m_report.lastLine = m_lines;
    }

    // The block's lines that lie whole in the buffer; the counting loop while no line has
    // reached the later field. In a file of the fields asked for, the first line has reached
    // it, and the count is over before it starts.
    void ReadBuffered()
    {
        const LoopRules rules{m_form, m_options, m_options.comment != '\0' || m_options.allBlocks,
                              m_tally};
        const int before = m_count;
        const bool counting = m_widest < m_lastField;
        if (m_firstTwo) {
            m_count = counting
                          ? ReadBufferedLinesCounting<true>(m_reader, rules, m_x, m_y, m_widest,
                                                            m_missing, m_to, m_count, m_maxPoints)
                          : ReadBufferedLines<true, false>(m_reader, rules, m_x, m_y, m_widest,
                                                           m_missing, m_to, m_count, m_maxPoints);
        } else {
            m_count = counting
                          ? ReadBufferedLinesCounting<false>(m_reader, rules, m_x, m_y, m_widest,
                                                             m_missing, m_to, m_count, m_maxPoints)
                          : ReadBufferedLines<false, false>(m_reader, rules, m_x, m_y, m_widest,
                                                            m_missing, m_to, m_count, m_maxPoints);
        }
        // Every line the loop took was a point.
        if (m_count != before) {
            m_lines += m_count - before;
            m_report.lastLine = m_lines;
        }
    }

    CLineReader& m_reader;
    // The read's options, with how x is read settled by the first data line (SettleTime).
    DataReadOptions m_options;
    PointArrays m_to;
    int m_maxPoints;
    bool m_firstTwo;
    int m_lastField;
    bool m_bufferLoop;

    Phase m_phase = Phase::Seeking;
    numberscan::PairForm m_form = numberscan::PairForm::Blanks;
    // The parse values carry over from point to point; what the first data line leaves
    // unsupplied is 0.
    Number m_x{};
    Number m_y{};
    int m_count = 0;
    long long m_beyond = 0;  // points counted after maxPoints
    int m_widest = 0;
    long long m_missing = 0;
    long long m_lines = 0;  // lines taken from the reader
    TimeTally m_tally;
    DataReadReport m_report;
    [[no_unique_address]] std::conditional_t<kMore, MoreValues<Number>, NoMoreValues> m_more;
};

// The reader's one loop, on the reader's lines. With countRest, a read that stops at
// maxPoints goes on through the rest of the data to count its points: the lines are cut as for
// reading, and judged without a number being parsed; and the lines after the data are counted.
template <class Number, bool kMore = false>
DataFileRead ReadLines(CLineReader& reader, long long skipLines, const PointArrays& to,
                       int maxPoints, bool countRest, const DataReadOptions& options)
{
    SequentialRead<Number, kMore> read(reader, options, to, maxPoints);
    if (read.Start(skipLines)) {
        read.ReadOn();
        if (countRest && read.Count() == maxPoints)
            read.CountOn();
    }
    return read.Finish(countRest);
}

// The loop for floats alone, or for floats and doubles.
DataFileRead ReadLinesInto(CLineReader& reader, int skipLines, const PointArrays& to, int maxPoints,
                           bool countRest, const DataReadOptions& options)
{
    if (maxPoints <= 0)
        return {};
    const long long skip = LinesToSkip(skipLines, options);
    if (!options.moreYColumns.empty()) {
        return to.KeepsExact() || to.moreYExact != nullptr
                   ? ReadLines<numberscan::Exact, true>(reader, skip, to, maxPoints, countRest,
                                                        options)
                   : ReadLines<float, true>(reader, skip, to, maxPoints, countRest, options);
    }
    return to.KeepsExact()
               ? ReadLines<numberscan::Exact>(reader, skip, to, maxPoints, countRest, options)
               : ReadLines<float>(reader, skip, to, maxPoints, countRest, options);
}

DataFileRead ReadPoints(const char* path, int skipLines, const PointArrays& to, int maxPoints,
                        bool countRest, const DataReadOptions& options)
{
    if (maxPoints <= 0)
        return {};
    std::string problem;
    std::size_t size = 0;
    const Descriptor file(OpenPlainDescriptor(path, problem, size));
    if (file.Get() < 0)
        return {};
    CLineReader reader(file.Get(), size);
    return ReadLinesInto(reader, skipLines, to, maxPoints, countRest, options);
}

DataFileRead ReadPoints(const char* path, int skipLines, float* xValues, float* yValues,
                        int maxPoints, bool countRest, const DataReadOptions& options)
{
    return ReadPoints(path, skipLines, PointArrays{xValues, yValues}, maxPoints, countRest,
                      options);
}

}  // namespace

namespace datafile {

DataFileRead ReadFilePoints(const char* path, int skipLines, const PointArrays& to, int maxPoints,
                            bool countRest, const DataReadOptions& options)
{
    return ReadPoints(path, skipLines, to, maxPoints, countRest, options);
}

// ReadPoints after the open, for a source the caller chose.
DataFileRead ReadPointsFrom(CLineReader& reader, int skipLines, float* xValues, float* yValues,
                            int maxPoints, bool countRest, const DataReadOptions& options)
{
    return ReadLinesInto(reader, skipLines, PointArrays{xValues, yValues}, maxPoints, countRest,
                         options);
}

DataFileRead ReadPointsFrom(CLineReader& reader, int skipLines, const PointArrays& to,
                            int maxPoints, bool countRest, const DataReadOptions& options)
{
    return ReadLinesInto(reader, skipLines, to, maxPoints, countRest, options);
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

namespace {

template <class Number>
DataFileRead ReadEachLine(const char* path, int skipLines, const PointArrays& to, int maxPoints,
                          bool countRest, const DataReadOptions& options)
{
    DataFileRead result;
    if (maxPoints <= 0)
        return result;
    std::string problem;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenPlainFile(path, problem));
    if (!file)
        return result;
    CLineReader reader(file.get());
    reader.SetLongestLine(options.longestLine);
    DataReadReport& report = result.report;
    long long lines = 0;
    std::string_view line;
    auto next = [&] {
        if (reader.ReadLine(line))
            return ++lines, true;
        if (reader.LineTooLong()) {
            report.stop = ReadStop::LongLine;
            report.stopLine = lines + 1;
        }
        return false;
    };
    const long long skip = LinesToSkip(skipLines, options);
    CHeaderLine header;
    bool more = true;
    for (long long i = 0; i < skip && more; ++i) {
        more = next();
        if (more)
            header.Offer(line);
    }

    Phase phase = Phase::Seeking;
    numberscan::PairForm form = numberscan::PairForm::Blanks;
    Number x{};
    Number y{};
    long long beyond = 0;
    // The options as the first data line settles them (SettleTime).
    DataReadOptions settled = options;
    TimeTally tally;
    // The more y columns, carried from point to point as y is.
    const FieldPlan plan(options);
    std::vector<Number> moreValues(options.moreYColumns.size());
    while (more && phase != Phase::Ended && next()) {
        const bool first = result.stored == 0 && beyond == 0;
        const LineRole role = JudgeLine(line, phase, settled);
        if (role == LineRole::EndsBlock) {
            report.stop = IsBlank(line) ? ReadStop::BlankLine : ReadStop::NotData;
            report.stopLine = lines;
        }
        if (first && role != LineRole::Point && role != LineRole::BlockStart)
            header.Offer(line);
        if (role != LineRole::Point && role != LineRole::BlockStart)
            continue;
        report.lastLine = lines;
        if (result.stored == maxPoints) {
            ++beyond;
            if (!countRest)
                break;
            continue;
        }
        if (first) {
            settled = SettleTime(settled, line);
            report.xTime = settled.xTime;
            form = FormOf(ChooseSeparator(line));
            report.firstLine = lines;
            report.fieldNames = header.Names(line, settled);
        }
        if (role == LineRole::BlockStart)
            report.blockStarts.push_back(static_cast<std::size_t>(result.stored));
        if (options.gaps) {
            MakeGap(x);
            MakeGap(y);
            for (Number& value : moreValues)
                MakeGap(value);
        }
        const char* const end = line.data() + line.size();
        int fields = 0;
        if (!moreValues.empty()) {
            fields = ScanPointWithMore(line.data(), end, end, form, settled, plan, x, y,
                                       moreValues.data(), tally);
            report.missing += plan.Missing(fields, options);
            StoreMore(to, static_cast<std::size_t>(result.stored), moreValues.data(),
                      moreValues.size());
        } else {
            fields = options.DefaultColumns() && !ScansTime(settled)
                         ? numberscan::ScanPairReference(line.data(), end, form, x, y)
                         : ScanPoint(line.data(), end, end, form, settled, x, y, tally);
            report.missing += MissingValues(fields, options);
        }
        result.widestLine = std::max(result.widestLine, fields);
        StorePoint(to, static_cast<std::size_t>(result.stored), x, y);
        ++result.stored;
        if (result.stored == maxPoints && !countRest)
            break;
    }
    result.inFile = result.stored + beyond;
    tally.AddTo(report);
    if (countRest)
        FinishReport(report, lines, reader.ReadRest(options.comment));
    return result;
}

}  // namespace

DataFileRead ReadLineByLine(const char* path, int skipLines, const PointArrays& to, int maxPoints,
                            bool countRest, const DataReadOptions& options)
{
    return to.KeepsExact() || to.moreYExact != nullptr
               ? ReadEachLine<numberscan::Exact>(path, skipLines, to, maxPoints, countRest, options)
               : ReadEachLine<float>(path, skipLines, to, maxPoints, countRest, options);
}

DataFileRead ReadLineByLine(const char* path, int skipLines, float* xValues, float* yValues,
                            int maxPoints, bool countRest, const DataReadOptions& options)
{
    return ReadLineByLine(path, skipLines, PointArrays{xValues, yValues}, maxPoints, countRest,
                          options);
}

long long CountRestOfBlock(CLineReader& reader, long long counted)
{
    std::string_view line;
    while (reader.ReadLine(line) && ContinuesBlock(line))
        ++counted;
    return counted;
}

}  // namespace datafile

int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, int maxPoints)
{
    return ReadPoints(path, skipLines, xValues, yValues, maxPoints, false, {}).stored;
}

DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  int maxPoints)
{
    return ReadPoints(path, skipLines, xValues, yValues, maxPoints, true, {});
}

int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, int maxPoints,
                 const DataReadOptions& options)
{
    return ReadPoints(path, skipLines, xValues, yValues, maxPoints, false, options).stored;
}

DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  int maxPoints, const DataReadOptions& options)
{
    return ReadPoints(path, skipLines, xValues, yValues, maxPoints, true, options);
}

int ReadDataFile(const char* path, int skipLines, float* xValues, float* yValues, double* xExact,
                 double* yExact, int maxPoints, const DataReadOptions& options)
{
    return ReadPoints(path, skipLines, PointArrays{xValues, yValues, xExact, yExact}, maxPoints,
                      false, options)
        .stored;
}

DataFileRead ReadAndCountDataFile(const char* path, int skipLines, float* xValues, float* yValues,
                                  double* xExact, double* yExact, int maxPoints,
                                  const DataReadOptions& options)
{
    return ReadPoints(path, skipLines, PointArrays{xValues, yValues, xExact, yExact}, maxPoints,
                      true, options);
}

std::string ColumnsNotReachedNote(const DataReadOptions& options, int widestLine)
{
    // The fields never read: past the widest line, or below the first field; each named once,
    // in order.
    std::vector<int> asked = options.moreYColumns;
    asked.push_back(options.xColumn);
    asked.push_back(options.yColumn);
    std::vector<int> missed;
    for (int field : asked) {
        if (field < 1 || field > widestLine)
            missed.push_back(field);
    }
    if (missed.empty())
        return {};
    std::sort(missed.begin(), missed.end());
    missed.erase(std::unique(missed.begin(), missed.end()), missed.end());
    std::string fields;
    for (std::size_t i = 0; i < missed.size(); ++i) {
        const char* const before = i == 0 ? "" : i + 1 == missed.size() ? " or " : ", ";
        fields += before + std::to_string(missed[i]);
    }
    const std::string most =
        widestLine > 0 ? "the most is " + std::to_string(widestLine) : "none has a number";
    return "no line has field " + fields + " (" + most + ")";
}

namespace {

// A size as a user reads it: whole mebibytes or kibibytes where it is one, bytes otherwise.
std::string SizeText(std::size_t bytes)
{
    constexpr std::size_t kKiB = 1024;
    if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0)
        return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0)
        return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// Which lines the points come from, and of how many: "read lines 3-157 of 1165".
std::string LinesReadText(const DataReadReport& report)
{
    const std::string of =
        report.linesInFile > 0 ? " of " + std::to_string(report.linesInFile) : std::string();
    if (report.firstLine == report.lastLine)
        return "read only line " + std::to_string(report.firstLine) + of + ", one point";
    return "read lines " + std::to_string(report.firstLine) + "-" +
           std::to_string(report.lastLine) + of;
}

std::string StopText(const DataReadReport& report, const DataReadOptions& options)
{
    const std::string line = "line " + std::to_string(report.stopLine);
    switch (report.stop) {
    case ReadStop::NotData:
        return line + " is not data";
    case ReadStop::BlankLine:
        return line + " is blank";
    case ReadStop::LongLine:
        return line + " is longer than " + SizeText(options.longestLine);
    case ReadStop::FileEnd:
        break;
    }
    return {};
}

std::string MissingText(long long missing, bool gaps)
{
    const bool one = missing == 1;
    const std::string count =
        std::to_string(missing) + (one ? " missing value " : " missing values ");
    if (gaps)
        return count + (one ? "is left as a gap" : "are left as gaps");
    return count + (one ? "repeats the value before" : "repeat the value before");
}

}  // namespace

std::string DataReadNote(const DataReadReport& report, const DataReadOptions& options)
{
    std::string note;
    auto add = [&note](const std::string& part) { note += (note.empty() ? "" : "; ") + part; };
    if (report.stop != ReadStop::FileEnd) {
        // Without a point, only why the read found none is worth a word.
        if (report.firstLine > 0)
            add(LinesReadText(report));
        add(StopText(report, options));
    }
    if (report.missing > 0)
        add(MissingText(report.missing, options.gaps));
    return note;
}

std::string DataFileOpenProblem(const char* path)
{
    std::string problem;
    std::size_t size = 0;
    const Descriptor file(OpenPlainDescriptor(path, problem, size));
    // A file that opens is looked at from its start: whether it is text.
    return file.Get() >= 0 ? TextProblem(file.Get(), false) : problem;
}

std::string DataFileReadProblem(const char* path)
{
    std::string problem;
    std::size_t size = 0;
    const Descriptor file(OpenPlainDescriptor(path, problem, size));
    return file.Get() >= 0 ? TextProblem(file.Get(), true) : problem;
}
