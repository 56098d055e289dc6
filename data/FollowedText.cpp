/*
 * Gives one view by offset of a plain or a compressed file. The constructor tells them apart by
 * the first bytes: compressed text is unpacked whole into memory and sets the size, while a plain
 * file is read through the descriptor, which stays the caller's to close, at each ReadAt.
 */
#include "data/FollowedText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "data/Decompress.h"

namespace {

constexpr std::size_t kTextBlock = std::size_t{1} << 20;

}  // namespace

CFollowedText::CFollowedText(int descriptor, std::uint64_t size)
    : m_descriptor(descriptor), m_size(size)
{
    unsigned char start[kCompressionMagicBytes];
    const ssize_t got = pread(descriptor, start, sizeof start, 0);
    const Compression compression =
        got > 0 ? CompressionOfStart(start, static_cast<std::size_t>(got)) : Compression::None;
    m_compressed = compression != Compression::None;
    if (m_compressed)
        Decompress(compression);
}

void CFollowedText::Decompress(Compression compression)
{
    std::uint64_t at = 0;
    CDecompressingReader text(
        compression,
        [this, &at](void* out, std::size_t size) -> std::size_t {
            ssize_t n;
            do {
                n = pread(m_descriptor, out, size, static_cast<off_t>(at));
            } while (n < 0 && errno == EINTR);
            // A read error ends the input just as the file's end does.
            if (n <= 0)
                return 0;
            at += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        },
        nullptr, 0);
    for (;;) {
        const std::size_t had = m_text.size();
        m_text.resize(had + kTextBlock);
        const std::size_t read = text.Read(m_text.data() + had, kTextBlock);
        // Cuts off the unfilled tail: a text of 2.5 blocks grows by 1, 1 and 0.5, and the short
        // third read ends the loop.
        m_text.resize(had + read);
        if (read < kTextBlock)
            break;
    }
    // After a problem m_text keeps what was unpacked, and ReadAt does not check, so callers ask
    // Readable() first.
    m_readable = text.Problem().empty();
    m_size = m_text.size();
}

ssize_t CFollowedText::ReadAt(char* out, std::size_t want, std::uint64_t offset) const
{
    if (m_compressed) {
        // Tested before the unsigned subtraction below, which would wrap past the end.
        if (offset >= m_text.size())
            return 0;
        const std::size_t take = std::min<std::uint64_t>(want, m_text.size() - offset);
        std::memcpy(out, m_text.data() + offset, take);
        return static_cast<ssize_t>(take);
    }
    ssize_t got;
    do {
        got = pread(m_descriptor, out, want, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}
