#pragma once
// Reading a data file that grows while it is shown: each read takes only what the file has
// gained since the last one, by the reader's own rules (data/DataFile.h), so that a file read
// in any number of steps gives, bit for bit, the points of reading it whole.
//
// What carries over from one read to the next is where the last complete line ended (a byte
// offset into the file), how far the reading has come (lines skipped, header lines passed
// over, a block begun or ended, the line count), the separator the first data line chose, the
// previous point's x and y (a number a line does not supply keeps the previous point's), the
// encoding the file's start chose, and the report of the read so far. Every option of the
// whole-file reader (data/DataFile.h) holds here too. A blank line that ends the block ends
// the points; the lines that come after it are still looked at, until one is not blank, so
// that the report tells the data that was left, as the whole-file reader tells it. A last line
// without its newline is not read yet: a writer may be in the middle of it, and its next change
// brings the rest. A file that has shrunk below the offset, or that is another file now (another
// inode or device: an editor that writes a new file and renames it over the old), is read from its
// start again.
//
// Reads use read(), never a mapping: a file cut short under a mapping ends the process. A
// compressed file is followed through its text (data/FollowedText.h), decompressed whole at
// each read.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "data/DataFile.h"
#include "data/DataFileRules.h"
#include "data/LineReader.h"
#include "data/NumberScan.h"
#include "data/TextSource.h"

class CFollowReader {
public:
    // The points of one read, the newest of them when there were more than it keeps; with
    // DataReadOptions::exact among the read options, the double of each value beside its float
    // (data/DataFile.h), as many as x and y hold, and empty otherwise.
    struct Points {
        std::vector<float> x;
        std::vector<float> y;
        std::vector<double> xExact;
        std::vector<double> yExact;
        // With DataReadOptions::moreYColumns, one array for each of those fields, as many as y
        // holds (DataFilePoints::moreY), and with exact the doubles of each.
        std::vector<std::vector<float>> moreY;
        std::vector<std::vector<double>> moreYExact;

        // Empties them all.
        void Clear();
    };

    enum class Outcome {
        Missing,    // the file cannot be opened as a plain file now: nothing changed
        Unchanged,  // nothing new; the points are empty
        Appended,   // the points follow the ones read before
        // The first points since the reader started on the file's start (the first read, a
        // Reset, a file that shrank or was replaced): they replace all earlier ones. Until
        // then, reads that find no point give Unchanged, so the points shown stay.
        Restarted,
    };

    struct Result {
        Outcome outcome = Outcome::Unchanged;
        // Points that this read found, of which the newest `keep` are in `points`.
        long long added = 0;
        // WidestLine() after this read: of every point since the file's start, not only these.
        int widestLine = 0;
        // Report() after this read, but for blockStarts, which are indexes into `points` of
        // the points that begin a block (0 when the first of them does: the pen lifts before
        // it). A block begun among points dropped for `keep` is not marked.
        DataReadReport report;
        // The file is no text (a NUL byte in its first 64 KB: data/TextSource.h), and so has no
        // points: those taken of it before are taken back (Restarted, with none), as a read of
        // the whole file would show none.
        bool notText = false;
    };

    explicit CFollowReader(int skipLines = 0) : m_skipLines(skipLines) {}

    // Which fields of a data line are x and y, as for the whole-file reader; from the next read
    // on (set it before the first).
    void SetReadOptions(const DataReadOptions& options)
    {
        TakeOptions(options);
        m_settled.reset();
    }

    // Reads what path has gained. With keep above 0, `points` receives at most the newest
    // `keep` of the new points (older ones of this read are dropped), with 0 all of them.
    Result Read(const char* path, Points& points, std::size_t keep = 0);

    // Forgets everything read: the next Read starts at the file's start, with the same lines
    // skipped and the same read options.
    void Reset();

    // Every point read since the start of the file.
    long long PointsInFile() const { return m_pointsInFile; }
    // The most fields that a line of those points had, as DataFileRead::widestLine counts them.
    int WidestLine() const { return m_widestLine; }
    // Where the next read starts: just after the last complete line read.
    std::uint64_t Offset() const { return m_offset; }
    // Whether the block of data lines has ended, so that no point the file gains is read.
    bool BlockEnded() const { return m_phase == datafile::Phase::Ended; }
    // How the reading has gone through the file since its start, as DataFileRead::report
    // tells it for the whole file: lines and stop, missing values of every point. The lines
    // of the file are not counted (linesInFile 0), since it goes on; no blockStarts.
    const DataReadReport& Report() const { return m_report; }

private:
    // Takes the lines of text[0..size), which ends right after a newline, into the state, and
    // the index in `points` of each point that begins a block into `starts`.
    void TakeLines(const char* text, std::size_t size, Points& points,
                   std::vector<std::size_t>& starts, std::size_t keep);
    void AddPoint(std::string_view line, Points& points);
    void AddPointWithMore(std::string_view line, Points& points);
    void Stop(ReadStop stop, long long line);
    // Stops the reading when `pending` bytes without a newline are more than a line may hold.
    void StopAtLongPending(std::size_t pending);
    // After a blank line ended the block: whether what the reader holds after it is blank.
    void WatchAfterBlank(CLineReader& reader);
    // Whether nothing the file gains can change the points or the report.
    bool Settled() const { return BlockEnded() && !m_watching; }
    // The file, of `size` bytes, has turned out to be no text: what to say of it.
    Result NotText(Points& points, std::uint64_t size);
    // The read options, and what the more y columns of them need.
    void TakeOptions(const DataReadOptions& options);
    // Empty points, with an array for each more y column.
    void ClearPoints(Points& points) const;

    int m_skipLines;
    DataReadOptions m_readOptions;
    // The options as the first data line settles how x is read (datafile::SettleTime), once
    // it has come; the lines after it are judged and read with these.
    std::optional<DataReadOptions> m_settled;
    const DataReadOptions& LineOptions() const { return m_settled ? *m_settled : m_readOptions; }

    bool m_started = false;  // the start of the file has been read, and the encoding chosen
    bool m_notText = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::uint64_t m_offset = 0;
    CTextSource::Encoding m_encoding = CTextSource::Encoding::Bytes;
    datafile::Phase m_phase = datafile::Phase::Seeking;
    long long m_skipped = 0;
    long long m_line = 0;  // the lines taken since the file's start
    DataReadReport m_report;
    // A blank line ended the block, at m_blankLine, and only blank lines have come since.
    bool m_watching = false;
    long long m_blankLine = 0;
    datafile::Separator m_separator = datafile::Separator::Whitespace;
    // The previous point's numbers; their doubles are kept up only with DataReadOptions::exact.
    numberscan::Exact m_x;
    numberscan::Exact m_y;
    // The more y columns' numbers of the previous point (DataReadOptions::moreYColumns), and
    // where they are in a line.
    datafile::FieldPlan m_plan{DataReadOptions{}};
    std::vector<numberscan::Exact> m_more;
    // The last line before the first data line that is not blank, for the fields' names.
    datafile::CHeaderLine m_header;
    long long m_pointsInFile = 0;
    int m_widestLine = 0;
    // Whether points have been reported since the start of the file, and how many.
    bool m_reported = false;
    long long m_reportedPoints = 0;
};
