#pragma once
// Cuts the text of an open file (data/TextSource.h: the bytes, or what a UTF-16 file decodes
// to) into the lines a data file is read in, which are the lines that fgets with a 200-byte
// buffer gives on a stream that turns CR LF into LF, so that a file with CR LF line ends reads
// as the same file with LF ones. A carriage return right before a newline is dropped first;
// then a line is cut into pieces of at most 199 characters, its newline counting as one: a
// line of 198 characters comes with its newline in one piece, a longer one as 199-character
// pieces and then the rest with the newline (a rest of only the newline is an empty line).
//
// Each piece is a line of its own to the caller. Bytes of the text pass through as they stand,
// NUL included; the file is read in large blocks, not a line at a time.
//
// A last line without its newline is given only when the file really ends there: when, looked
// at as the line is given, the file is as long as what was read (CTextSource::EndsWhereRead).
// A file that has grown meanwhile has a writer in the middle of that line, and one that is
// shorter was cut while it was read: either way the line is not the file's, and the reading
// ends before it, as a reader that follows the file waits for the rest of it.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

#include "data/TextSource.h"

class CLineReader {
public:
    static constexpr std::size_t kMaxLine = 199;

    // Reads from file, which stays the caller's to close.
    explicit CLineReader(std::FILE* file);
    // Reads text that goes on from an earlier read of the file, in its encoding (see
    // CTextSource): no byte-order mark is looked for.
    CLineReader(std::FILE* file, CTextSource::Encoding encoding);
    // Reads from the descriptor of a plain file of fileSize bytes (CTextSource(int)), which
    // stays the caller's to close. The buffer is sized for the file, so that a small one comes
    // in one read into a small buffer.
    CLineReader(int descriptor, std::size_t fileSize);

    // Gives the next line, its newline included when it has one; it stays valid until the
    // next call. Returns false at the end of the file, or when the file cannot be read on,
    // which ends the reading in the same way.
    bool ReadLine(std::string_view& line);

    // The end of what may be read beyond the last line given: bytes that are no part of it,
    // there for a scan that reads a word at a time. Valid as long as that line.
    const char* ReadableEnd() const { return m_buffer.get() + m_end + kReadableSlack; }

    // The buffered text that no line has been given of yet, for a caller that cuts the lines
    // it can itself: [BufferedBegin(), BufferedEnd()), followed by ReadableEnd()'s slack. The
    // caller says with Take how many bytes it has taken; the next ReadLine goes on from there.
    // These bytes are as the text has them (a CR before LF is still there), and as long as no
    // line is taken from them, some of the text that follows them may not be buffered yet.
    const char* BufferedBegin() const { return m_buffer.get() + m_begin; }
    const char* BufferedEnd() const { return m_buffer.get() + m_end; }
    void Take(std::size_t bytes) { m_begin += bytes; }

    // Room after the text for a scan that reads a word at a time: it may read up to here.
    static constexpr std::size_t kReadableSlack = 64;

private:
    // Makes sure that at least kMaxLine + 1 unread bytes are buffered, or all that is left of
    // the file: one line plus a look at the byte after a carriage return.
    void Refill();
    // At the end of the file, with no newline in the first `searched` unread bytes: whether
    // what is left is a line to give. It is when a newline ends it further on, or when the
    // file ends where it was read (looked at once, the first time a last line is met).
    bool TailIsFilesEnd(std::size_t searched);

    CTextSource m_source;
    std::size_t m_capacity;  // how much text the buffer holds, its slack aside
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;         // first unread byte
    std::size_t m_end = 0;           // end of the buffered bytes
    bool m_atEnd = false;            // nothing more comes from the file
    std::size_t m_newlineAhead = 0;  // at the end: where a newline lies ahead of m_begin
    bool m_tailLookedAt = false;
    bool m_tailIsFilesEnd = false;
};
