#pragma once
// Cuts the text of an open file (data/TextSource.h: the bytes, or what a UTF-16 file decodes
// to) into the lines a data file is read in, each whole, however long, on a stream that turns
// CR LF into LF, so that a file with CR LF line ends reads as the same file with LF ones: a
// carriage return right before a newline is dropped. The buffer grows to hold the longest line
// met, up to a longest line (SetLongestLine); a line longer than that is not given, and the
// reading stops there (LineTooLong), instead of holding a file of one endless line in memory.
//
// Bytes of the text pass through as they stand, NUL included; the file is read in large blocks,
// not a line at a time.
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

#include "data/DataFile.h"
#include "data/TextSource.h"

// How many newlines [p, end) holds, sixteen bytes at a time.
long long CountNewlines(const char* p, const char* end);

// The lines of text given in pieces, without a line being held: how many newlines, and whether
// every line is blank (spaces, tabs and carriage returns) or, with a comment character, a
// comment. Once a line that is neither has been met, only the newlines are counted. For the
// rest of a file after its data (CLineReader::ReadRest) and the parallel reader's chunks.
class CRestScan {
public:
    explicit CRestScan(char comment) : m_comment(comment) {}
    void Take(const char* p, const char* end);
    long long Newlines() const { return m_newlines; }
    // Whether bytes follow the last newline: a last line without its own.
    bool LineOpen() const { return m_lineOpen; }
    // Whether every line is blank or a comment: the lines that a newline ends, and the open
    // one too when `withOpenLine`.
    bool Blank(bool withOpenLine) const
    {
        return !m_other || (!withOpenLine && m_newlinesAtOther == m_newlines);
    }

private:
    // In a line so far: spaces and tabs alone, blanks with a carriage return, a comment, or
    // something else.
    enum class State { Lead, BlanksOnly, Comment, Other };
    char m_comment;
    State m_state = State::Lead;
    long long m_newlines = 0;
    bool m_lineOpen = false;
    bool m_other = false;             // a line that is neither blank nor a comment was met
    long long m_newlinesAtOther = 0;  // the newlines before it
};

class CLineReader {
public:
    // Reads from file, which stays the caller's to close.
    explicit CLineReader(std::FILE* file);
    // Reads text that goes on from an earlier read of the file, in its encoding (see
    // CTextSource): no byte-order mark is looked for.
    CLineReader(std::FILE* file, CTextSource::Encoding encoding);
    // Reads from the descriptor of a plain file of fileSize bytes (CTextSource(int)), which
    // stays the caller's to close. The buffer is sized for the file, so that a small one comes
    // in one read into a small buffer.
    CLineReader(int descriptor, std::size_t fileSize);
    // The same, with the descriptor read as `options` say (a stream, a compressed file
    // decompressed ahead: CTextSource(int, const TextSourceOptions&)).
    CLineReader(int descriptor, std::size_t fileSize, const TextSourceOptions& options);

    // The source of the text: why it ended (CTextSource::Problem), and the rest of it read.
    CTextSource& Source() { return m_source; }

    // The most bytes a line may hold before its newline (a carriage return before it counts);
    // kLongestDataLine unless set.
    void SetLongestLine(std::size_t bytes);

    // Gives the next line, its newline included when it has one; it stays valid until the
    // next call. Returns false at the end of the file, when the file cannot be read on, which
    // ends the reading in the same way, and at a line longer than the longest (LineTooLong).
    bool ReadLine(std::string_view& line);

    // After ReadLine has returned false: whether it stopped at a line longer than the longest,
    // or one there was no memory for. That line is not taken: ReadRest counts it.
    bool LineTooLong() const { return m_tooLong; }

    // What is left of the text after the last line given, read to its end without a line
    // being held: how many lines ReadLine would give of it, whatever their length, and whether
    // each of them is blank (spaces, tabs and carriage returns) or, with a comment character,
    // a comment (data/DataFileRules.h). Costs a pass of newline counting. The reader is at the
    // end of the file afterwards.
    struct Rest {
        long long lines = 0;
        bool blank = true;
    };
    Rest ReadRest(char comment);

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
    // Moves the unread bytes to the buffer's start, grows the buffer when they fill it (false
    // when it may not grow, or there is no memory), and reads on until it is full or the file
    // ends.
    bool Refill();
    // Reads into the buffer from m_end on until it is full or the file ends.
    void Fill();
    // At the end of the file: whether the bytes left, which no newline ends, are the file's
    // last line (looked at once, the first time a last line is met).
    bool TailIsFilesEnd();

    CTextSource m_source;
    std::size_t m_capacity;  // how much text the buffer holds, its slack aside
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;  // first unread byte
    std::size_t m_end = 0;    // end of the buffered bytes
    bool m_atEnd = false;     // nothing more comes from the file
    std::size_t m_longest;
    bool m_tooLong = false;
    bool m_tailLookedAt = false;
    bool m_tailIsFilesEnd = false;
};
