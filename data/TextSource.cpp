#include "data/TextSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/ReadAhead.h"

namespace {

// Raw UTF-16 is read in blocks of this size; the decoded text goes to the line reader's own
// larger buffer.
constexpr std::size_t kRawSize = 16 * 1024;
// Below this room the start of the file is read into a buffer of its own, not the caller's:
// the longest magic number and mark must fit.
constexpr std::size_t kLeastStartRoom = 16;
// How long a stream read waits for bytes before it looks whether it is cancelled.
constexpr int kStreamWaitMs = 100;
// How often the reading says how far it has come.
constexpr std::uint64_t kProgressStep = std::uint64_t{1} << 20;
// What a whole compressed file is decompressed into, to be looked at and dropped.
constexpr std::size_t kScratchSize = 256 * 1024;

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

bool HoldsNulInTextLook(const char* bytes, std::size_t size, std::uint64_t offset)
{
    if (offset >= kTextLookBytes)
        return false;
    const std::size_t look = std::min<std::uint64_t>(size, kTextLookBytes - offset);
    return std::memchr(bytes, '\0', look) != nullptr;
}

std::string TextProblem(int descriptor, bool wholeText)
{
    TextSourceOptions options;
    options.wholeBeforeText = false;
    CTextSource source(descriptor, options);
    const auto start = std::make_unique_for_overwrite<char[]>(kTextLookBytes);
    source.Read(start.get(), kTextLookBytes);
    if (wholeText)
        source.ReadToEnd();
    return source.Problem();
}

CTextSource::CTextSource(std::FILE* file) : m_file(file) {}

CTextSource::CTextSource(int descriptor) : m_descriptor(descriptor) {}

CTextSource::CTextSource(int descriptor, const TextSourceOptions& options)
    : m_descriptor(descriptor), m_options(options)
{
    // A stream is read once: there is no going back to its start to decompress it twice.
    if (m_options.stream)
        m_options.wholeBeforeText = false;
}

CTextSource::CTextSource(std::FILE* file, Encoding encoding)
    : m_file(file), m_detected(true), m_encoding(encoding)
{
    if (encoding != Encoding::Bytes)
        m_raw = std::make_unique_for_overwrite<unsigned char[]>(kRawSize);
}

CTextSource::~CTextSource()
{
    // The thread ahead may be waiting for a stream's bytes; it gives up when told.
    m_stopInput.store(true, std::memory_order_relaxed);
    m_readAhead.reset();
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

std::size_t CTextSource::ReadInput(void* out, std::size_t size)
{
    if ((m_options.cancel != nullptr && m_options.cancel->load(std::memory_order_relaxed)) ||
        m_stopInput.load(std::memory_order_relaxed)) {
        m_cancelled.store(true, std::memory_order_relaxed);
        return 0;
    }
    if (m_file != nullptr) {
        const std::size_t got = std::fread(out, 1, size, m_file);
        m_readFailed = m_readFailed || std::ferror(m_file) != 0;
        return got;
    }
    return m_options.stream ? ReadStream(out, size) : ReadDescriptor(out, size);
}

std::size_t CTextSource::ReadDescriptor(void* out, std::size_t size)
{
    auto* const bytes = static_cast<char*>(out);
    std::size_t got = 0;
    while (got < size && !m_descriptorAtEnd) {
        const ssize_t n = read(m_descriptor, bytes + got, size - got);
        if (n > 0) {
            // A read may come short before the end on some file systems (one served over the
            // network or by a user program): only a read that brings nothing is the end.
            got += static_cast<std::size_t>(n);
            m_descriptorBytes.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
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

std::size_t CTextSource::ReadStream(void* out, std::size_t size)
{
    auto* const bytes = static_cast<char*>(out);
    std::size_t got = 0;
    while (got < size && !m_descriptorAtEnd) {
        // The stream is waited on a little at a time, so that a cancel or the reader's going
        // is seen while its writer is silent; a read after the wait does not block.
        if ((m_options.cancel != nullptr && m_options.cancel->load(std::memory_order_relaxed)) ||
            m_stopInput.load(std::memory_order_relaxed)) {
            m_cancelled.store(true, std::memory_order_relaxed);
            break;
        }
        pollfd ready{m_descriptor, POLLIN, 0};
        const int polled = poll(&ready, 1, kStreamWaitMs);
        if (polled < 0 && errno != EINTR) {
            m_descriptorAtEnd = m_readFailed = true;
            break;
        }
        if (polled <= 0)
            continue;
        const ssize_t n = read(m_descriptor, bytes + got, size - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            m_descriptorBytes.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
        } else if (n == 0) {
            m_descriptorAtEnd = true;  // the writer has closed its end
        } else if (errno != EINTR && errno != EAGAIN) {
            m_descriptorAtEnd = m_readFailed = true;
        }
    }
    return got;
}

std::size_t CTextSource::ReadHeld(void* out, std::size_t size)
{
    const std::size_t take = std::min(size, m_heldEnd - m_heldBegin);
    if (take > 0) {
        std::memcpy(out, m_held.get() + m_heldBegin, take);
        m_heldBegin += take;
    }
    return take;
}

std::size_t CTextSource::ReadBytes(void* out, std::size_t size)
{
    if (!m_problem.empty())
        return 0;
    const std::size_t held = ReadHeld(out, size);
    if (held == size)
        return held;
    char* const rest = static_cast<char*>(out) + held;
    const std::size_t want = size - held;
    std::size_t got = 0;
    if (m_readAhead) {
        got = m_readAhead->Read(rest, want);
        if (got < want && !m_aheadFinished) {
            // The end: once the thread is done, what it decompressed with may be looked at.
            m_readAhead->Finish();
            m_aheadFinished = true;
            if (!m_cancelled.load(std::memory_order_relaxed))
                m_problem = m_decompressed->Problem();
        }
    } else if (m_decompressed) {
        got = m_decompressed->Read(rest, want);
        if (got < want && !m_cancelled.load(std::memory_order_relaxed))
            m_problem = m_decompressed->Problem();
    } else {
        got = ReadInput(rest, want);
    }
    NoteProgress();
    return held + got;
}

void CTextSource::NoteProgress()
{
    if (!m_options.progress)
        return;
    const std::uint64_t bytes = m_descriptorBytes.load(std::memory_order_relaxed);
    if (bytes - m_progressNoted >= kProgressStep) {
        m_progressNoted = bytes;
        m_options.progress(bytes);
    }
}

bool CTextSource::Rewind()
{
    if (m_file != nullptr) {
        std::clearerr(m_file);
        return std::fseek(m_file, 0, SEEK_SET) == 0;
    }
    if (lseek(m_descriptor, 0, SEEK_SET) != 0)
        return false;
    m_descriptorBytes.store(0, std::memory_order_relaxed);
    m_descriptorAtEnd = false;
    return true;
}

bool CTextSource::DecompressesWhole(const unsigned char* start, std::size_t size)
{
    CDecompressingReader check(
        m_compression, [this](void* out, std::size_t n) { return ReadInput(out, n); }, start, size);
    const auto scratch = std::make_unique_for_overwrite<char[]>(kScratchSize);
    while (check.Read(scratch.get(), kScratchSize) == kScratchSize) {
    }
    if (m_readFailed || m_cancelled.load(std::memory_order_relaxed))
        return false;
    m_problem = check.Problem();
    return m_problem.empty();
}

bool CTextSource::StartDecompressing(const unsigned char* start, std::size_t size)
{
    if (m_options.wholeBeforeText) {
        if (!DecompressesWhole(start, size))
            return false;
        if (!Rewind()) {
            m_readFailed = true;
            return false;
        }
        // The text is read again from the file's first byte.
        size = 0;
    }
    m_decompressed = std::make_unique<CDecompressingReader>(
        m_compression, [this](void* out, std::size_t n) { return ReadInput(out, n); }, start, size);
    if (m_options.decompressAhead) {
        m_readAhead = std::make_unique<CReadAhead>(
            [this](void* out, std::size_t n) { return m_decompressed->Read(out, n); });
    }
    return true;
}

bool CTextSource::LookAheadForNul(const char* have, std::size_t size, std::uint64_t offset)
{
    if (HoldsNulInTextLook(have, size, offset))
        return false;
    if (offset + size >= kTextLookBytes)
        return true;
    // The rest of the look, kept to be handed out after what the caller has.
    const std::size_t want = kTextLookBytes - static_cast<std::size_t>(offset + size);
    if (!m_held)
        m_held = std::make_unique_for_overwrite<char[]>(kTextLookBytes);
    m_heldBegin = 0;
    m_heldEnd = ReadBytes(m_held.get(), want);
    return !HoldsNulInTextLook(m_held.get(), m_heldEnd, offset + size);
}

std::size_t CTextSource::StartText(char* out, std::size_t room)
{
    m_detected = true;
    auto* const bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t got = ReadInput(out, room);
    m_compression = CompressionOfStart(bytes, got);
    if (m_compression != Compression::None) {
        if (!StartDecompressing(bytes, got))
            return 0;
        got = ReadBytes(out, room);
    }
    std::size_t markLength = 0;
    m_encoding = EncodingOfStart(bytes, got, markLength);
    if (m_encoding != Encoding::Bytes) {
        // UTF-16: what came is raw text, decoded from m_raw like the rest.
        const std::size_t raw = got - markLength;
        m_raw = std::make_unique_for_overwrite<unsigned char[]>(std::max(raw, kRawSize));
        std::memcpy(m_raw.get(), out + markLength, raw);
        m_rawEnd = raw;
        return 0;
    }
    // The read stopped short of room only at the end of the text: what it brought is all
    // there is to look at then.
    const bool more = got == room;
    if (more ? !LookAheadForNul(out, got, 0) : HoldsNulInTextLook(out, got)) {
        m_held.reset();
        m_heldBegin = m_heldEnd = 0;
        m_problem = kNotTextProblem;
        return 0;
    }
    // A UTF-8 mark is no part of the text.
    if (markLength > 0)
        std::memmove(out, out + markLength, got - markLength);
    return got - markLength;
}

long CTextSource::NextUnit()
{
    if (m_rawEnd - m_rawBegin < 2) {
        const std::size_t left = m_rawEnd - m_rawBegin;
        std::memmove(m_raw.get(), m_raw.get() + m_rawBegin, left);
        m_rawBegin = 0;
        m_rawEnd = left + ReadBytes(m_raw.get() + left, kRawSize - left);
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

bool CTextSource::EndsWhereRead() const
{
    if (m_readFailed || m_cancelled.load(std::memory_order_relaxed) || !m_problem.empty())
        return false;
    // A compressed text ends where its last stream does, and a stream where its writer stops.
    if (m_decompressed)
        return m_decompressed->Finished();
    if (m_options.stream)
        return true;
    if (m_file == nullptr)
        return FileEndsAt(m_descriptor, m_descriptorBytes.load(std::memory_order_relaxed));
    const int descriptor = fileno(m_file);
    if (descriptor < 0)
        return true;
    // At the end of a stream, its position is every byte it has read.
    const off_t at = ftello(m_file);
    return at >= 0 && FileEndsAt(descriptor, static_cast<std::uint64_t>(at));
}

void CTextSource::ReadToEnd()
{
    if (!m_detected) {
        char start[kLeastStartRoom];
        if (Read(start, sizeof start) == 0)
            return;
    }
    if (m_compression == Compression::None)
        return;
    const auto scratch = std::make_unique_for_overwrite<char[]>(kScratchSize);
    while (ReadBytes(scratch.get(), kScratchSize) == kScratchSize) {
    }
}

std::size_t CTextSource::Read(char* out, std::size_t room)
{
    if (!m_detected) {
        // With room for the longest magic number and mark, the first read goes straight to
        // the caller; with less, the start goes to a buffer of its own, handed out from there.
        if (room >= kLeastStartRoom) {
            const std::size_t text = StartText(out, room);
            if (m_encoding == Encoding::Bytes)
                return text;
        } else {
            m_held = std::make_unique_for_overwrite<char[]>(kTextLookBytes);
            m_heldEnd = StartText(m_held.get(), kTextLookBytes);
        }
    }
    std::size_t count = 0;
    for (;;) {
        while (count < room && m_pendingBegin < m_pendingEnd)
            out[count++] = m_pending[m_pendingBegin++];
        if (count == room)
            return count;
        if (m_encoding == Encoding::Bytes)
            return count + ReadBytes(out + count, room - count);
        if (!DecodeCharacter())
            return count;
    }
}
