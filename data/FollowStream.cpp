#include "data/FollowStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include "data/TextSource.h"

namespace {

// What one read(2) of the stream asks for, and what one decoding step puts out.
constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kDecodeBlock = 256 * 1024;
// The memory given back is whole pages.
constexpr std::uint64_t kPage = 4096;

// A file in memory of the follower's own, or where there is none, a file in the temporary
// folder that is removed when the follower goes; its path names it for the follow reader.
int MakeSpool(std::string& path)
{
    const int spool = memfd_create("trazel-stream", MFD_CLOEXEC);
    if (spool >= 0) {
        path = "/proc/self/fd/" + std::to_string(spool);
        if (access(path.c_str(), R_OK) == 0)
            return spool;
        close(spool);
    }
    const char* folder = std::getenv("TMPDIR");
    path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
           "/trazel-stream-XXXXXX";
    const int file = mkostemp(path.data(), O_CLOEXEC);
    if (file < 0)
        path.clear();
    return file;
}

bool WriteAll(int fd, const char* bytes, std::size_t size, std::uint64_t at)
{
    while (size > 0) {
        const ssize_t n = pwrite(fd, bytes, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

CFollowStream::CFollowStream(int descriptor, int skipLines)
    : m_stream(descriptor), m_reader(skipLines)
{
    m_spool = MakeSpool(m_spoolPath);
    if (m_spool < 0) {
        m_problem = std::string("no room for the stream: ") + std::strerror(errno);
        m_ended = true;
    }
}

CFollowStream::~CFollowStream()
{
    if (m_stream >= 0)
        close(m_stream);
    if (m_spool >= 0) {
        close(m_spool);
        if (m_spoolPath.rfind("/proc/", 0) != 0)
            unlink(m_spoolPath.c_str());
    }
}

bool CFollowStream::Readable() const
{
    pollfd ready{m_stream, POLLIN, 0};
    return poll(&ready, 1, 0) > 0 && ready.revents != 0;
}

CFollowReader::Result CFollowStream::Read(CFollowReader::Points& points, std::size_t keep,
                                          std::size_t budget)
{
    std::vector<char> block(kReadBlock);
    std::size_t taken = 0;
    while (!m_ended && taken < budget && Readable()) {
        const ssize_t n = read(m_stream, block.data(), std::min(kReadBlock, budget - taken));
        if (n > 0) {
            Take(block.data(), static_cast<std::size_t>(n));
            taken += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            break;
        } else {
            // The writer has closed its end, or the stream cannot be read on.
            End();
        }
    }
    if (m_spool < 0) {
        points.Clear();
        CFollowReader::Result result;
        result.outcome = CFollowReader::Outcome::Missing;
        return result;
    }
    const CFollowReader::Result result = m_reader.Read(m_spoolPath.c_str(), points, keep);
    Forget();
    return result;
}

void CFollowStream::Take(const char* bytes, std::size_t size)
{
    if (m_told) {
        Decode(bytes, size);
        return;
    }
    m_start.append(bytes, size);
    if (MayBecomeCompressionStart(reinterpret_cast<const unsigned char*>(m_start.data()),
                                  m_start.size()))
        return;
    m_told = true;
    const Compression compression =
        CompressionOfStart(reinterpret_cast<const unsigned char*>(m_start.data()), m_start.size());
    if (compression != Compression::None)
        m_decoder = CDecompressor::Make(compression);
    const std::string start = std::move(m_start);
    m_start.clear();
    Decode(start.data(), start.size());
}

void CFollowStream::Decode(const char* bytes, std::size_t size)
{
    if (!m_decoder) {
        Spool(bytes, size);
        return;
    }
    const bool inputEnds = m_ended;
    if (size > 0)
        m_undecoded.append(bytes, size);
    std::vector<unsigned char> text(kDecodeBlock);
    const auto* in = reinterpret_cast<const unsigned char*>(m_undecoded.data());
    std::size_t left = m_undecoded.size();
    for (;;) {
        const CDecompressor::Step step =
            m_decoder->Run(in, left, text.data(), text.size(), inputEnds);
        in += step.taken;
        left -= step.taken;
        Spool(reinterpret_cast<const char*>(text.data()), step.given);
        if (!m_decoder->Problem().empty()) {
            m_problem = m_decoder->Problem();
            m_ended = true;
            break;
        }
        // All it could of the input: the rest, if any, waits for more.
        if (step.given < text.size() && (left == 0 || step.taken == 0))
            break;
    }
    m_undecoded.erase(0, m_undecoded.size() - left);
}

void CFollowStream::Spool(const char* bytes, std::size_t size)
{
    if (size == 0 || m_spool < 0)
        return;
    if (!WriteAll(m_spool, bytes, size, m_spooled)) {
        m_problem = std::string("no room for the stream: ") + std::strerror(errno);
        m_ended = true;
        return;
    }
    for (std::size_t i = 0; i < size && m_spooled + i < sizeof m_spoolStart; ++i)
        m_spoolStart[m_spooled + i] = bytes[i];
    if (size >= 2) {
        m_spoolEnd[0] = bytes[size - 2];
    } else {
        m_spoolEnd[0] = m_spoolEnd[1];
    }
    m_spoolEnd[1] = bytes[size - 1];
    m_spooled += size;
}

void CFollowStream::End()
{
    m_ended = true;
    if (!m_told) {
        // Too few bytes to be compressed: they are the text.
        m_told = true;
        const std::string start = std::move(m_start);
        m_start.clear();
        Spool(start.data(), start.size());
    } else if (m_decoder && m_problem.empty()) {
        Decode(nullptr, 0);
    }
    if (m_problem.empty())
        FinishLastLine();
}

void CFollowStream::FinishLastLine()
{
    if (m_spooled == 0)
        return;
    std::size_t markLength = 0;
    const CTextSource::Encoding encoding = CTextSource::EncodingOfStart(
        reinterpret_cast<const unsigned char*>(m_spoolStart),
        static_cast<std::size_t>(std::min<std::uint64_t>(m_spooled, sizeof m_spoolStart)),
        markLength);
    // The follow reader takes a line once its newline is there; the stream ends here, so its
    // last line is whole as it is, as a read of the whole stream takes it.
    if (encoding == CTextSource::Encoding::Bytes) {
        if (m_spoolEnd[1] != '\n')
            Spool("\n", 1);
        return;
    }
    // A UTF-16 text of whole code units (an odd last byte is damage that stays as it is).
    if (m_spooled % 2 != 0 || m_spooled == markLength)
        return;
    const bool little = encoding == CTextSource::Encoding::Utf16LittleEndian;
    const char newline[2] = {little ? '\n' : '\0', little ? '\0' : '\n'};
    if (m_spoolEnd[0] != newline[0] || m_spoolEnd[1] != newline[1])
        Spool(newline, 2);
}

void CFollowStream::Forget()
{
    const std::uint64_t read = m_reader.Offset() / kPage * kPage;
    if (read > 0)
        fallocate(m_spool, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(read));
}
