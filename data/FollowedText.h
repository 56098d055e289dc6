#pragma once
// What a followed file (data/FollowRead.h) holds, read by offset: the file's own bytes, or the
// text that a compressed file (data/Decompress.h) decompresses to. A compressed file has no
// offsets into its text, so each look at it decompresses it whole, from its start. One that is
// damaged, a file its compressor has not finished among them, cannot be read now, as a read of
// the whole file stores nothing of it: the points shown stay until it is whole.

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/types.h>

#include "data/Decompress.h"

class CFollowedText {
public:
    // The text of the plain file open on descriptor, of `size` bytes when looked at.
    CFollowedText(int descriptor, std::uint64_t size);

    // False when a compressed file is damaged or not finished: nothing of it can be read now.
    bool Readable() const { return m_readable; }
    // How long the text is.
    std::uint64_t Size() const { return m_size; }
    // As pread: up to `want` bytes of the text at `offset` into out; 0 at its end, -1 when the
    // file cannot be read.
    ssize_t ReadAt(char* out, std::size_t want, std::uint64_t offset) const;

private:
    void Decompress(Compression compression);

    int m_descriptor;
    std::uint64_t m_size;
    bool m_compressed = false;
    bool m_readable = true;
    std::string m_text;  // a compressed file's text
};
