#include "data/FollowRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "data/FollowedText.h"
#include "data/LineReader.h"
#include "data/NumberScan.h"

namespace {

// What one read() asks for; the text taken is cut at the last newline in it, and the rest
// waits for the next block.
constexpr std::size_t kBlockSize = 1 << 20;
// Past the size the file had when the read began: whatever a writer has added meanwhile.
constexpr std::size_t kProbeSize = 4096;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The end of the last complete line in text[0..size), just after its newline, or 0 when there
// is none. The first `known` bytes are known to hold no newline: a long line that comes in
// many blocks is looked through once. In a UTF-16 file the newline is a code unit of its own,
// and the text handed here always starts on a unit boundary; a newline unit is never half of a
// surrogate pair, so the decoder meets the same units on both sides of the cut as in one read.
std::size_t EndOfLastLine(const char* text, std::size_t size, std::size_t known,
                          CTextSource::Encoding encoding)
{
    using Encoding = CTextSource::Encoding;
    if (encoding == Encoding::Bytes) {
        const void* newline = memrchr(text + known, '\n', size - known);
        return newline ? static_cast<const char*>(newline) - text + 1 : 0;
    }
    const bool little = encoding == Encoding::Utf16LittleEndian;
    const std::size_t lowest = known & ~std::size_t{1};
    for (std::size_t end = size & ~std::size_t{1}; end >= lowest + 2; end -= 2) {
        const char low = little ? text[end - 2] : text[end - 1];
        const char high = little ? text[end - 1] : text[end - 2];
        if (low == '\n' && high == '\0')
            return end;
    }
    return 0;
}

// Drops the first `drop` values, where there are any: the doubles are there only when kept.
template <class Value>
void DropFirst(std::vector<Value>& values, std::size_t drop)
{
    if (!values.empty())
        values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(drop));
}

// Drops all but the newest `keep` points (none with keep 0), and the starts among the dropped.
void KeepNewest(CFollowReader::Points& points, std::vector<std::size_t>& starts, std::size_t keep)
{
    if (keep == 0 || points.x.size() <= keep)
        return;
    const std::size_t drop = points.x.size() - keep;
    DropFirst(points.x, drop);
    DropFirst(points.y, drop);
    DropFirst(points.xExact, drop);
    DropFirst(points.yExact, drop);
    for (std::vector<float>& column : points.moreY)
        DropFirst(column, drop);
    for (std::vector<double>& column : points.moreYExact)
        DropFirst(column, drop);
    const auto kept = std::find_if(starts.begin(), starts.end(),
                                   [drop](std::size_t start) { return start >= drop; });
    starts.erase(starts.begin(), kept);
    for (std::size_t& start : starts)
        start -= drop;
}

// The most bytes of a line without its newline yet that a read holds: beyond them the line is
// longer than the longest, whatever its encoding (a UTF-16 code unit decodes to a byte at
// least).
std::size_t MostPendingBytes(std::size_t longest, CTextSource::Encoding encoding)
{
    const std::size_t most = std::min<std::size_t>(longest, SIZE_MAX / 4);
    return encoding == CTextSource::Encoding::Bytes ? most : 2 * most + 2;
}

}  // namespace

void CFollowReader::Points::Clear()
{
    x.clear();
    y.clear();
    xExact.clear();
    yExact.clear();
    moreY.clear();
    moreYExact.clear();
}

void CFollowReader::TakeOptions(const DataReadOptions& options)
{
    m_readOptions = options;
    m_plan = datafile::FieldPlan(options);
    m_more.assign(options.moreYColumns.size(), {});
}

void CFollowReader::ClearPoints(Points& points) const
{
    points.Clear();
    points.moreY.resize(m_more.size());
    points.moreYExact.resize(m_readOptions.exact ? m_more.size() : 0);
}

void CFollowReader::Reset()
{
    // What was read goes; how to read stays, or a file cut short would come back in other
    // columns than it went in.
    const int skipLines = m_skipLines;
    const DataReadOptions options = m_readOptions;
    *this = CFollowReader(skipLines);
    TakeOptions(options);
}

CFollowReader::Result CFollowReader::Read(const char* path, Points& points, std::size_t keep)
{
    ClearPoints(points);
    Result result;
    result.widestLine = m_widestLine;
    result.report = m_report;
    std::string problem;
    const std::unique_ptr<std::FILE, FileCloser> file(datafile::OpenPlainFile(path, problem));
    if (!file) {
        result.outcome = Outcome::Missing;
        return result;
    }
    const int fd = fileno(file.get());
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        result.outcome = Outcome::Missing;
        return result;
    }
    const CFollowedText text(fd, static_cast<std::uint64_t>(info.st_size));
    if (!text.Readable()) {
        result.outcome = Outcome::Missing;
        return result;
    }
    const auto size = text.Size();
    const bool sameFile = info.st_dev == m_device && info.st_ino == m_inode;
    if (m_offset > 0 && (!sameFile || size < m_offset))
        Reset();
    m_device = info.st_dev;
    m_inode = info.st_ino;
    result.widestLine = m_widestLine;
    result.report = m_report;
    result.notText = m_notText;
    const bool fromStart = !m_reported;
    if (Settled() || size == m_offset)
        return result;

    // Bytes read from m_offset on and not yet taken: the start of a line that has no newline
    // yet, then what the next block brings.
    std::string pending;
    std::vector<std::size_t> starts;
    std::uint64_t readAt = m_offset;
    for (;;) {
        // What the file held when looked at, in blocks; then a look for what came since.
        const std::size_t want =
            readAt < size
                ? static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, size - readAt))
                : kProbeSize;
        const std::size_t had = pending.size();
        pending.resize(had + want);
        const ssize_t got = text.ReadAt(pending.data() + had, want, readAt);
        pending.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got <= 0)
            break;
        readAt += static_cast<std::uint64_t>(got);

        std::size_t textStart = 0;
        if (!m_started) {
            // The mark is judged on the first three bytes, as the reader judges it; a newline
            // among them rules every mark out, and without one no line is complete yet.
            const bool newlineAmongFirst =
                std::memchr(pending.data(), '\n', std::min<std::size_t>(3, pending.size()));
            if (pending.size() < 3 && !newlineAmongFirst)
                continue;
            std::size_t markLength = 0;
            m_encoding = CTextSource::EncodingOfStart(
                reinterpret_cast<const unsigned char*>(pending.data()), pending.size(), markLength);
            m_started = true;
            textStart = markLength;
            m_offset = markLength;
        }
        if (m_encoding == CTextSource::Encoding::Bytes &&
            HoldsNulInTextLook(pending.data(), pending.size(), readAt - pending.size()))
            return NotText(points, size);
        // What was pending before this block holds no newline.
        const std::size_t known = had > textStart ? had - textStart : 0;
        const std::size_t end =
            textStart + EndOfLastLine(pending.data() + textStart, pending.size() - textStart, known,
                                      m_encoding);
        if (end == textStart) {
            pending.erase(0, textStart);
        } else {
            TakeLines(pending.data() + textStart, end - textStart, points, starts, keep);
            m_offset += end - textStart;
            pending.erase(0, end);
        }
        if (!Settled())
            StopAtLongPending(pending.size());
        if (Settled())
            break;
    }
    KeepNewest(points, starts, keep);
    result.added = m_pointsInFile - m_reportedPoints;
    result.widestLine = m_widestLine;
    result.report = m_report;
    result.report.blockStarts = std::move(starts);
    if (result.added > 0) {
        result.outcome = fromStart ? Outcome::Restarted : Outcome::Appended;
        m_reported = true;
        m_reportedPoints = m_pointsInFile;
    }
    return result;
}

CFollowReader::Result CFollowReader::NotText(Points& points, std::uint64_t size)
{
    Result result;
    result.notText = true;
    result.outcome = m_reported ? Outcome::Restarted : Outcome::Unchanged;
    ClearPoints(points);
    // Nothing more is read of it; a file that shrinks or is replaced is read anew.
    const dev_t device = m_device;
    const ino_t inode = m_inode;
    Reset();
    m_device = device;
    m_inode = inode;
    m_notText = true;
    m_phase = datafile::Phase::Ended;
    m_offset = size;
    return result;
}

void CFollowReader::StopAtLongPending(std::size_t pending)
{
    // A line that no newline ends yet, already longer than any line read: the reading stops
    // there, as the whole-file reader's would, instead of holding it all.
    if (pending <= MostPendingBytes(m_readOptions.longestLine, m_encoding))
        return;
    if (m_watching)
        Stop(ReadStop::BlankLine, m_blankLine);
    else
        Stop(ReadStop::LongLine, m_line + 1);
}

void CFollowReader::Stop(ReadStop stop, long long line)
{
    m_phase = datafile::Phase::Ended;
    m_watching = false;
    m_report.stop = stop;
    m_report.stopLine = line;
}

void CFollowReader::WatchAfterBlank(CLineReader& reader)
{
    if (!reader.ReadRest(m_readOptions.comment).blank)
        Stop(ReadStop::BlankLine, m_blankLine);
}

void CFollowReader::AddPoint(std::string_view line, Points& points)
{
    if (!m_more.empty()) {
        AddPointWithMore(line, points);
        return;
    }
    if (m_readOptions.gaps) {
        datafile::MakeGap(m_x);
        datafile::MakeGap(m_y);
    }
    const char* const end = line.data() + line.size();
    const numberscan::PairForm form = datafile::FormOf(m_separator);
    const DataReadOptions& options = LineOptions();
    datafile::TimeTally tally;
    const int fields =
        m_readOptions.exact
            ? datafile::ScanPoint(line.data(), end, end, form, options, m_x, m_y, tally)
            : datafile::ScanPoint(line.data(), end, end, form, options, m_x.value, m_y.value,
                                  tally);
    m_widestLine = std::max(m_widestLine, fields);
    m_report.missing += datafile::MissingValues(fields, options);
    tally.AddTo(m_report);
    m_report.lastLine = m_line;
    points.x.push_back(m_x.value);
    points.y.push_back(m_y.value);
    if (m_readOptions.exact) {
        points.xExact.push_back(m_x.exact);
        points.yExact.push_back(m_y.exact);
    }
    ++m_pointsInFile;
}

// The floats of numbers scanned as doubles are those scanned as floats, bit for bit: one scan
// serves either way.
void CFollowReader::AddPointWithMore(std::string_view line, Points& points)
{
    if (m_readOptions.gaps) {
        datafile::MakeGap(m_x);
        datafile::MakeGap(m_y);
        for (numberscan::Exact& value : m_more)
            datafile::MakeGap(value);
    }
    const char* const end = line.data() + line.size();
    const numberscan::PairForm form = datafile::FormOf(m_separator);
    const DataReadOptions& options = LineOptions();
    datafile::TimeTally tally;
    const int fields = datafile::ScanPointWithMore(line.data(), end, end, form, options, m_plan,
                                                   m_x, m_y, m_more.data(), tally);
    m_widestLine = std::max(m_widestLine, fields);
    m_report.missing += m_plan.Missing(fields, options);
    tally.AddTo(m_report);
    m_report.lastLine = m_line;
    points.x.push_back(m_x.value);
    points.y.push_back(m_y.value);
    points.moreY.resize(m_more.size());
    for (std::size_t i = 0; i < m_more.size(); ++i)
        points.moreY[i].push_back(m_more[i].value);
    if (m_readOptions.exact) {
        points.xExact.push_back(m_x.exact);
        points.yExact.push_back(m_y.exact);
        points.moreYExact.resize(m_more.size());
        for (std::size_t i = 0; i < m_more.size(); ++i)
            points.moreYExact[i].push_back(m_more[i].exact);
    }
    ++m_pointsInFile;
}

void CFollowReader::TakeLines(const char* text, std::size_t size, Points& points,
                              std::vector<std::size_t>& starts, std::size_t keep)
{
    using datafile::LineRole;
    // The memory stream only reads; the cast is for fmemopen's signature.
    const std::unique_ptr<std::FILE, FileCloser> stream(
        fmemopen(const_cast<char*>(text), size, "r"));
    if (!stream)
        return;
    CLineReader reader(stream.get(), m_encoding);
    reader.SetLongestLine(m_readOptions.longestLine);
    const std::size_t trimAt = keep + std::max<std::size_t>(keep, 4096);
    const long long skipLines = datafile::LinesToSkip(m_skipLines, m_readOptions);
    std::string_view line;
    while (m_phase != datafile::Phase::Ended) {
        if (!reader.ReadLine(line)) {
            if (reader.LineTooLong())
                Stop(ReadStop::LongLine, m_line + 1);
            break;
        }
        ++m_line;
        if (m_skipped < skipLines) {
            ++m_skipped;
            m_header.Offer(line);
            continue;
        }
        const LineRole role = datafile::JudgeLine(line, m_phase, LineOptions());
        if (m_pointsInFile == 0 && role != LineRole::Point && role != LineRole::BlockStart)
            m_header.Offer(line);
        if (role == LineRole::EndsBlock) {
            if (datafile::IsBlank(line)) {
                m_watching = true;
                m_blankLine = m_line;
            } else {
                Stop(ReadStop::NotData, m_line);
            }
            break;
        }
        if (role != LineRole::Point && role != LineRole::BlockStart)
            continue;
        if (role == LineRole::BlockStart) {
            if (m_pointsInFile == 0) {
                m_settled = datafile::SettleTime(m_readOptions, line);
                m_report.xTime = m_settled->xTime;
                m_separator = datafile::ChooseSeparator(line);
                m_report.firstLine = m_line;
                m_report.fieldNames = m_header.Names(line, *m_settled);
            }
            starts.push_back(points.x.size());
        }
        AddPoint(line, points);
        if (keep > 0 && points.x.size() >= trimAt)
            KeepNewest(points, starts, keep);
    }
    if (m_watching)
        WatchAfterBlank(reader);
}
