#include "data/TextSource.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Raw UTF-16 is read in blocks of this size; the decoded text goes to the line reader's own
// larger buffer.
constexpr std::size_t kRawSize = 16 * 1024;

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool FileEndsAt(int descriptor, std::uint64_t bytes)
{
    struct stat info {};
    return fstat(descriptor, &info) == 0 && info.st_size >= 0 &&
           static_cast<std::uint64_t>(info.st_size) == bytes;
}

CTextSource::CTextSource(std::FILE* file) : m_file(file) {}

CTextSource::CTextSource(int descriptor) : m_descriptor(descriptor) {}

CTextSource::CTextSource(std::FILE* file, Encoding encoding)
    : m_file(file), m_detected(true), m_encoding(encoding)
{
    if (encoding != Encoding::Bytes)
        m_raw = std::make_unique_for_overwrite<unsigned char[]>(kRawSize);
}

CTextSource::Encoding CTextSource::EncodingOfStart(const unsigned char* start, std::size_t size,
                                                   std::size_t& markLength)
{
    markLength = 0;
    if (size >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
        markLength = 3;
        return Encoding::Bytes;
    }
    if (size >= 2 &&
        ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF))) {
        markLength = 2;
        return start[0] == 0xFF ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
    }
    return Encoding::Bytes;
}

std::size_t CTextSource::ReadRaw(void* out, std::size_t size)
{
    if (m_file != nullptr) {
        const std::size_t got = std::fread(out, 1, size, m_file);
        m_readFailed = m_readFailed || std::ferror(m_file) != 0;
        return got;
    }
    auto* const bytes = static_cast<char*>(out);
    std::size_t got = 0;
    while (got < size && !m_descriptorAtEnd) {
        const ssize_t n = read(m_descriptor, bytes + got, size - got);
        if (n > 0) {
            // A read may come short before the end on some file systems (one served over the
            // network or by a user program): only a read that brings nothing is the end.
            got += static_cast<std::size_t>(n);
            m_descriptorBytes += static_cast<std::uint64_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            // The file was opened without waiting, which a plain file ignores on Linux; should
            // a file system take it at its word, the descriptor is made an ordinary one.
            const int flags = fcntl(m_descriptor, F_GETFL);
            if (flags < 0 || (flags & O_NONBLOCK) == 0 ||
                fcntl(m_descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
                m_descriptorAtEnd = m_readFailed = true;
        } else {
            // The end of the file and a read error both end the reading, as with fread.
            m_descriptorAtEnd = true;
            m_readFailed = n < 0;
        }
    }
    return got;
}

void CTextSource::DetectEncoding()
{
    m_detected = true;
    unsigned char start[3];
    const std::size_t got = ReadRaw(start, sizeof start);
    std::size_t markLength = 0;
    m_encoding = EncodingOfStart(start, got, markLength);
    if (m_encoding != Encoding::Bytes) {
        m_raw = std::make_unique_for_overwrite<unsigned char[]>(kRawSize);
        // The byte after the mark is the first of the text.
        if (got == 3)
            m_raw[m_rawEnd++] = start[2];
        return;
    }
    // Without a mark the bytes read are text; after a UTF-8 one, none of them is.
    std::memcpy(m_pending, start + markLength, got - markLength);
    m_pendingEnd = got - markLength;
}

long CTextSource::NextUnit()
{
    if (m_rawEnd - m_rawBegin < 2) {
        const std::size_t left = m_rawEnd - m_rawBegin;
        std::memmove(m_raw.get(), m_raw.get() + m_rawBegin, left);
        m_rawBegin = 0;
        m_rawEnd = left + ReadRaw(m_raw.get() + left, kRawSize - left);
        if (m_rawEnd == 0)
            return kEnd;
        if (m_rawEnd == 1) {
            // The read has met the end of the file (or could not read on): the byte is the last.
            m_rawBegin = m_rawEnd = 0;
            return kOddByte;
        }
    }
    const unsigned char first = m_raw[m_rawBegin];
    const unsigned char second = m_raw[m_rawBegin + 1];
    m_rawBegin += 2;
    return m_encoding == Encoding::Utf16LittleEndian ? first | second << 8 : first << 8 | second;
}

void CTextSource::SetPendingUtf8(char32_t c)
{
    auto put = [this](unsigned value) { m_pending[m_pendingEnd++] = static_cast<char>(value); };
    m_pendingBegin = 0;
    m_pendingEnd = 0;
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

bool CTextSource::DecodeCharacter()
{
    long unit = m_heldUnit != kNoUnit ? m_heldUnit : NextUnit();
    m_heldUnit = kNoUnit;
    if (unit == kEnd)
        return false;
    char32_t character = kReplacementCharacter;
    if (IsHighSurrogate(unit)) {
        const long low = NextUnit();
        if (IsLowSurrogate(low)) {
            character = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                        (static_cast<char32_t>(low) - 0xDC00);
        } else {
            // Whatever came instead is a character of its own (or the end) and is read next.
            m_heldUnit = low;
        }
    } else if (unit >= 0 && !IsLowSurrogate(unit)) {
        character = static_cast<char32_t>(unit);
    }
    SetPendingUtf8(character);
    return true;
}

std::size_t CTextSource::ReadFirstInPlace(char* out, std::size_t room)
{
    m_detected = true;
    const std::size_t got = ReadRaw(out, room);
    std::size_t markLength = 0;
    m_encoding = EncodingOfStart(reinterpret_cast<const unsigned char*>(out), got, markLength);
    if (m_encoding == Encoding::Bytes) {
        // A UTF-8 mark is no part of the text. The read stopped short of room only at the end
        // of the file, so that nothing left means the end, as Read promises.
        std::memmove(out, out + markLength, got - markLength);
        return got - markLength;
    }
    // UTF-16: what came is raw text, decoded from m_raw like the rest.
    const std::size_t raw = got - markLength;
    m_raw = std::make_unique_for_overwrite<unsigned char[]>(raw > kRawSize ? raw : kRawSize);
    std::memcpy(m_raw.get(), out + markLength, raw);
    m_rawEnd = raw;
    return Read(out, room);
}

bool CTextSource::EndsWhereRead() const
{
    if (m_readFailed)
        return false;
    if (m_file == nullptr)
        return FileEndsAt(m_descriptor, m_descriptorBytes);
    const int descriptor = fileno(m_file);
    if (descriptor < 0)
        return true;
    // At the end of a stream, its position is every byte it has read.
    const off_t at = ftello(m_file);
    return at >= 0 && FileEndsAt(descriptor, static_cast<std::uint64_t>(at));
}

std::size_t CTextSource::Read(char* out, std::size_t room)
{
    if (!m_detected) {
        // With room for more than the longest mark, the first read goes straight to the caller.
        if (m_descriptor >= 0 && room > 3)
            return ReadFirstInPlace(out, room);
        DetectEncoding();
    }
    std::size_t count = 0;
    for (;;) {
        while (count < room && m_pendingBegin < m_pendingEnd)
            out[count++] = m_pending[m_pendingBegin++];
        if (count == room)
            return count;
        if (m_encoding == Encoding::Bytes)
            return count + ReadRaw(out + count, room - count);
        if (!DecodeCharacter())
            return count;
    }
}
