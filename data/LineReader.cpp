#include "data/LineReader.h"

#include <cstring>

namespace {

// Big enough that a file is read in a few calls, small enough to be nothing beside the
// program's own arrays.
constexpr std::size_t kBufferSize = 64 * 1024;
// The least buffer: a line of the longest and a look past it, many times over.
constexpr std::size_t kLeastBufferSize = 1024;

// A buffer one byte larger than the file takes it whole in one read, and the next read, with
// room still left, says that the file ends there.
std::size_t BufferSizeFor(std::size_t fileSize)
{
    if (fileSize >= kBufferSize)
        return kBufferSize;
    return fileSize + 1 > kLeastBufferSize ? fileSize + 1 : kLeastBufferSize;
}

}  // namespace

CLineReader::CLineReader(std::FILE* file)
    : m_source(file), m_capacity(kBufferSize),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity + kReadableSlack))
{}

CLineReader::CLineReader(std::FILE* file, CTextSource::Encoding encoding)
    : m_source(file, encoding), m_capacity(kBufferSize),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity + kReadableSlack))
{}

CLineReader::CLineReader(int descriptor, std::size_t fileSize)
    : m_source(descriptor), m_capacity(BufferSizeFor(fileSize)),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity + kReadableSlack))
{}

void CLineReader::Refill()
{
    const std::size_t unread = m_end - m_begin;
    if (m_atEnd || unread > kMaxLine)
        return;
    std::memmove(m_buffer.get(), m_buffer.get() + m_begin, unread);
    m_begin = 0;
    m_end = unread;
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

bool CLineReader::TailIsFilesEnd(std::size_t searched)
{
    // The buffer holds the rest of the file and no longer moves, so a newline found ahead stays
    // where it is while the pieces before it are given.
    if (m_newlineAhead > m_begin)
        return true;
    const char* const start = m_buffer.get() + m_begin;
    const auto* const newline =
        static_cast<const char*>(std::memchr(start + searched, '\n', m_end - m_begin - searched));
    if (newline != nullptr) {
        // A piece of a long line that a newline ends.
        m_newlineAhead = static_cast<std::size_t>(newline - m_buffer.get());
        return true;
    }
    if (!m_tailLookedAt) {
        m_tailLookedAt = true;
        m_tailIsFilesEnd = m_source.EndsWhereRead();
    }
    return m_tailIsFilesEnd;
}

bool CLineReader::ReadLine(std::string_view& line)
{
    Refill();
    char* const start = m_buffer.get() + m_begin;
    const std::size_t unread = m_end - m_begin;
    if (unread == 0)
        return false;

    // A line ending in CR LF of 198 characters is one piece, so the newline is looked for
    // one byte beyond the longest piece.
    const std::size_t window = unread < kMaxLine + 1 ? unread : kMaxLine + 1;
    const auto* newline = static_cast<char*>(std::memchr(start, '\n', window));
    if (newline != nullptr) {
        const std::size_t newlineAt = static_cast<std::size_t>(newline - start);
        if (newlineAt > 0 && start[newlineAt - 1] == '\r') {
            // Text mode: CR LF reads as LF. The newline moves onto the carriage return so
            // that the line stays one run of bytes.
            start[newlineAt - 1] = '\n';
            line = std::string_view(start, newlineAt);
            m_begin += newlineAt + 1;
            return true;
        }
        if (newlineAt < kMaxLine) {
            line = std::string_view(start, newlineAt + 1);
            m_begin += newlineAt + 1;
            return true;
        }
    }
    // No newline within reach: a full piece, or the last bytes of a file without a final
    // newline. A carriage return at its end stays, since no newline follows it right there.
    if (newline == nullptr && m_atEnd && !TailIsFilesEnd(window)) {
        m_begin = m_end;
        return false;
    }
    const std::size_t length = unread < kMaxLine ? unread : kMaxLine;
    line = std::string_view(start, length);
    m_begin += length;
    return true;
}
