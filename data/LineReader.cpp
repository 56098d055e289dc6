#include "data/LineReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Big enough that a file is read in a few calls, small enough to be nothing beside the
// program's own arrays.
constexpr std::size_t kBufferSize = 64 * 1024;
// The least buffer: many ordinary lines and a look past them.
constexpr std::size_t kLeastBufferSize = 1024;
// Far beyond any longest line asked for, and still far from overflowing a size with the slack.
constexpr std::size_t kMostLongestLine = SIZE_MAX / 4;

// A buffer one byte larger than the file takes it whole in one read, and the next read, with
// room still left, says that the file ends there.
std::size_t BufferSizeFor(std::size_t fileSize)
{
    if (fileSize >= kBufferSize)
        return kBufferSize;
    return fileSize + 1 > kLeastBufferSize ? fileSize + 1 : kLeastBufferSize;
}

}  // namespace

long long CountNewlines(const char* p, const char* end)
{
    long long count = 0;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        count +=
            std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline))));
    }
#endif
    for (; p != end; ++p)
        count += *p == '\n';
    return count;
}

void CRestScan::Take(const char* p, const char* end)
{
    if (p == end)
        return;
    m_lineOpen = end[-1] != '\n';
    // Line by line until a line is neither blank nor a comment; from there on only newlines.
    // A comment's mark comes after spaces and tabs alone (datafile::IsComment); a carriage
    // return before it leaves only a blank line to be.
    for (; p != end && m_state != State::Other; ++p) {
        const char c = *p;
        if (c == '\n') {
            ++m_newlines;
            m_state = State::Lead;
        } else if (m_state == State::Comment || c == ' ' || c == '\t') {
            // Nothing changes.
        } else if (c == '\r') {
            m_state = State::BlanksOnly;
        } else if (m_state == State::Lead && m_comment != '\0' && c == m_comment) {
            m_state = State::Comment;
        } else {
            m_state = State::Other;
            m_other = true;
            m_newlinesAtOther = m_newlines;
        }
    }
    m_newlines += CountNewlines(p, end);
}

CLineReader::CLineReader(std::FILE* file)
    : m_source(file), m_capacity(kBufferSize),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity + kReadableSlack)),
      m_longest(kLongestDataLine)
{}

CLineReader::CLineReader(std::FILE* file, CTextSource::Encoding encoding)
    : m_source(file, encoding), m_capacity(kBufferSize),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity + kReadableSlack)),
      m_longest(kLongestDataLine)
{}

CLineReader::CLineReader(int descriptor, std::size_t fileSize)
    : m_source(descriptor), m_capacity(BufferSizeFor(fileSize)),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity + kReadableSlack)),
      m_longest(kLongestDataLine)
{}

CLineReader::CLineReader(int descriptor, std::size_t fileSize, const TextSourceOptions& options)
    : m_source(descriptor, options), m_capacity(BufferSizeFor(fileSize)),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity + kReadableSlack)),
      m_longest(kLongestDataLine)
{}

void CLineReader::SetLongestLine(std::size_t bytes)
{
    m_longest = std::min(bytes, kMostLongestLine);
}

void CLineReader::Fill()
{
    while (m_end < m_capacity) {
        const std::size_t got = m_source.Read(m_buffer.get() + m_end, m_capacity - m_end);
        m_end += got;
        if (got == 0) {
            // The end of the file and a read error both end the reading.
            m_atEnd = true;
            break;
        }
    }
    // What may be read beyond the text is zeros, never bytes left from an earlier fill.
    std::memset(m_buffer.get() + m_end, 0, kReadableSlack);
}

bool CLineReader::Refill()
{
    const std::size_t unread = m_end - m_begin;
    if (unread == m_capacity) {
        // One line fills the buffer: one twice the size, up to the longest line and its
        // newline, or what memory gives.
        const std::size_t grown = std::min(m_capacity * 2, m_longest + 1);
        if (grown <= m_capacity)
            return false;
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[grown + kReadableSlack]);
        if (!buffer)
            return false;
        std::memcpy(buffer.get(), m_buffer.get() + m_begin, unread);
        m_buffer = std::move(buffer);
        m_capacity = grown;
    } else {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, unread);
    }
    m_begin = 0;
    m_end = unread;
    Fill();
    return true;
}

bool CLineReader::TailIsFilesEnd()
{
    if (!m_tailLookedAt) {
        m_tailLookedAt = true;
        m_tailIsFilesEnd = m_source.EndsWhereRead();
    }
    return m_tailIsFilesEnd;
}

bool CLineReader::ReadLine(std::string_view& line)
{
    m_tooLong = false;
    // The unread bytes known to hold no newline: a line that grows over several fills is
    // looked through once.
    std::size_t searched = 0;
    const char* newline = nullptr;
    for (;;) {
        const char* const unreadStart = m_buffer.get() + m_begin;
        const std::size_t unread = m_end - m_begin;
        newline =
            static_cast<const char*>(std::memchr(unreadStart + searched, '\n', unread - searched));
        if (newline != nullptr || m_atEnd)
            break;
        searched = unread;
        if (unread > m_longest || !Refill()) {
            m_tooLong = true;
            return false;
        }
    }
    char* const start = m_buffer.get() + m_begin;
    const std::size_t unread = m_end - m_begin;
    if (newline == nullptr) {
        // The last bytes of the file, which no newline ends. A carriage return at their end
        // stays, since no newline follows it right there.
        if (unread == 0)
            return false;
        if (!TailIsFilesEnd()) {
            m_begin = m_end;
            return false;
        }
        if (unread > m_longest) {
            m_tooLong = true;
            return false;
        }
        line = std::string_view(start, unread);
        m_begin = m_end;
        return true;
    }
    const std::size_t newlineAt = static_cast<std::size_t>(newline - start);
    if (newlineAt > m_longest) {
        m_tooLong = true;
        return false;
    }
    if (newlineAt > 0 && start[newlineAt - 1] == '\r') {
        // Text mode: CR LF reads as LF. The newline moves onto the carriage return so that the
        // line stays one run of bytes.
        start[newlineAt - 1] = '\n';
        line = std::string_view(start, newlineAt);
    } else {
        line = std::string_view(start, newlineAt + 1);
    }
    m_begin += newlineAt + 1;
    return true;
}

CLineReader::Rest CLineReader::ReadRest(char comment)
{
    CRestScan scan(comment);
    for (;;) {
        scan.Take(m_buffer.get() + m_begin, m_buffer.get() + m_end);
        m_begin = m_end;
        if (m_atEnd)
            break;
        // Nothing is kept: the buffer takes the next bytes from its start.
        m_begin = m_end = 0;
        Fill();
    }
    // A last line without its newline is a line where ReadLine would give it.
    const bool lastLine = scan.LineOpen() && TailIsFilesEnd();
    return {scan.Newlines() + (lastLine ? 1 : 0), scan.Blank(lastLine)};
}
