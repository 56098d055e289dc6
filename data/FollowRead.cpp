#include "data/FollowRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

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
// is none. In a UTF-16 file the newline is a code unit of its own, and the text handed here
// always starts on a unit boundary; a newline unit is never half of a surrogate pair, so the
// decoder meets the same units on both sides of the cut as in one read.
std::size_t EndOfLastLine(const char* text, std::size_t size, CTextSource::Encoding encoding)
{
    using Encoding = CTextSource::Encoding;
    if (encoding == Encoding::Bytes) {
        const void* newline = memrchr(text, '\n', size);
        return newline ? static_cast<const char*>(newline) - text + 1 : 0;
    }
    const bool little = encoding == Encoding::Utf16LittleEndian;
    for (std::size_t end = size & ~std::size_t{1}; end >= 2; end -= 2) {
        const char low = little ? text[end - 2] : text[end - 1];
        const char high = little ? text[end - 1] : text[end - 2];
        if (low == '\n' && high == '\0')
            return end;
    }
    return 0;
}

void KeepNewest(CFollowReader::Points& points, std::size_t keep)
{
    if (keep == 0 || points.x.size() <= keep)
        return;
    const auto drop = static_cast<std::ptrdiff_t>(points.x.size() - keep);
    points.x.erase(points.x.begin(), points.x.begin() + drop);
    points.y.erase(points.y.begin(), points.y.begin() + drop);
}

}  // namespace

void CFollowReader::Reset()
{
    // What was read goes; how to read stays, or a file cut short would come back in other
    // columns than it went in.
    const int skipLines = m_skipLines;
    const DataReadOptions options = m_readOptions;
    *this = CFollowReader(skipLines);
    m_readOptions = options;
}

CFollowReader::Result CFollowReader::Read(const char* path, Points& points, std::size_t keep)
{
    points.x.clear();
    points.y.clear();
    Result result;
    result.widestLine = m_widestLine;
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
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const bool sameFile = info.st_dev == m_device && info.st_ino == m_inode;
    if (m_offset > 0 && (!sameFile || size < m_offset))
        Reset();
    m_device = info.st_dev;
    m_inode = info.st_ino;
    result.widestLine = m_widestLine;
    const bool fromStart = !m_reported;
    if (m_phase == Phase::Ended || size == m_offset)
        return result;

    // Bytes read from m_offset on and not yet taken: the start of a line that has no newline
    // yet, then what the next block brings.
    std::string pending;
    std::uint64_t readAt = m_offset;
    for (;;) {
        // What the file held when looked at, in blocks; then a look for what came since.
        const std::size_t want =
            readAt < size
                ? static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, size - readAt))
                : kProbeSize;
        const std::size_t had = pending.size();
        pending.resize(had + want);
        ssize_t got;
        do {
            got = pread(fd, pending.data() + had, want, static_cast<off_t>(readAt));
        } while (got < 0 && errno == EINTR);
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
        const std::size_t end = textStart + EndOfLastLine(pending.data() + textStart,
                                                          pending.size() - textStart, m_encoding);
        if (end == textStart) {
            pending.erase(0, textStart);
            continue;
        }
        TakeLines(pending.data() + textStart, end - textStart, points, keep);
        m_offset += end - textStart;
        pending.erase(0, end);
        if (m_phase == Phase::Ended)
            break;
    }
    KeepNewest(points, keep);
    result.added = m_pointsInFile - m_reportedPoints;
    result.widestLine = m_widestLine;
    if (result.added > 0) {
        result.outcome = fromStart ? Outcome::Restarted : Outcome::Appended;
        m_reported = true;
        m_reportedPoints = m_pointsInFile;
    }
    return result;
}

void CFollowReader::TakeLines(const char* text, std::size_t size, Points& points, std::size_t keep)
{
    // The memory stream only reads; the cast is for fmemopen's signature.
    const std::unique_ptr<std::FILE, FileCloser> stream(
        fmemopen(const_cast<char*>(text), size, "r"));
    if (!stream)
        return;
    CLineReader reader(stream.get(), m_encoding);
    const std::size_t trimAt = keep + std::max<std::size_t>(keep, 4096);
    std::string_view line;
    while (m_phase != Phase::Ended && reader.ReadLine(line)) {
        if (m_phase == Phase::Skipping) {
            if (m_skipped < m_skipLines) {
                ++m_skipped;
                continue;
            }
            m_phase = Phase::Header;
        }
        if (m_phase == Phase::Header) {
            if (!datafile::IsFirstDataLine(line))
                continue;
            m_separator = datafile::ChooseSeparator(line);
            m_phase = Phase::Block;
        } else if (!datafile::ContinuesBlock(line)) {
            m_phase = Phase::Ended;
            break;
        }
        const int fields = numberscan::ScanFields(
            line.data(), line.data() + line.size(), reader.ReadableEnd(),
            datafile::FormOf(m_separator), m_readOptions.xColumn, m_readOptions.yColumn, m_x, m_y);
        m_widestLine = std::max(m_widestLine, fields);
        points.x.push_back(m_x);
        points.y.push_back(m_y);
        ++m_pointsInFile;
        if (keep > 0 && points.x.size() >= trimAt)
            KeepNewest(points, keep);
    }
}
