#pragma once
// Following a stream (`tail -f run.log | trazel --follow -`): the lines taken as they arrive
// from a descriptor that may never end, by the same rules and with the same results as
// following a growing file (data/FollowRead.h), and so as reading the whole text at once.
//
// Each Read takes what the stream holds at that moment without waiting for more, and hands the
// complete lines among it to a CFollowReader. The bytes pass through a file in memory of the
// follower's own (a memfd), which the follow reader reads as the growing file it is made for;
// what it has read is given back to the system, so that memory stays at what is not yet read.
// A compressed stream is decompressed on the way. When the writer closes the stream, its last
// line is taken too, newline or not, since the stream ends there.
//
// The window watches Descriptor() for readability (a socket notifier, or poll(2)) and calls
// Read when it is readable; or calls Read from a timer, a few times a second: a Read of a silent
// stream costs a poll(2) and returns at once. Once Ended(), nothing more comes, and the watch
// should stop, since an ended stream stays readable for ever.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/Decompress.h"
#include "data/FollowRead.h"

class CFollowStream {
public:
    // Follows the stream open on descriptor (OpenDataStream in data/DataStream.h), which it
    // takes over and closes when it goes.
    explicit CFollowStream(int descriptor, int skipLines = 0);
    ~CFollowStream();
    CFollowStream(const CFollowStream&) = delete;
    CFollowStream& operator=(const CFollowStream&) = delete;

    // As CFollowReader::SetReadOptions; before the first Read.
    void SetReadOptions(const DataReadOptions& options) { m_reader.SetReadOptions(options); }

    // The stream's descriptor, to watch for bytes to read.
    int Descriptor() const { return m_stream; }

    // Takes what the stream holds now, never waiting, and gives the new points as
    // CFollowReader::Read does (Appended, or Restarted for the first). At most `budget` bytes
    // are taken from the stream in one call, so that a writer faster than the window cannot
    // hold it; what is left stays readable for the next.
    CFollowReader::Result Read(CFollowReader::Points& points, std::size_t keep = 0,
                               std::size_t budget = kDefaultBudget);

    // The writer has closed the stream (or it cannot be read on): nothing more comes.
    bool Ended() const { return m_ended; }
    // Why the stream's text stopped short: a damaged compressed stream, or no room for its
    // bytes; empty otherwise.
    const std::string& Problem() const { return m_problem; }

    long long PointsInFile() const { return m_reader.PointsInFile(); }
    int WidestLine() const { return m_reader.WidestLine(); }
    const DataReadReport& Report() const { return m_reader.Report(); }

    static constexpr std::size_t kDefaultBudget = std::size_t{8} << 20;

private:
    // Whether the stream has bytes (or its end) to read now.
    bool Readable() const;
    // Takes bytes read from the stream: their compression told at the start, then decoded.
    void Take(const char* bytes, std::size_t size);
    void Decode(const char* bytes, std::size_t size);
    void Spool(const char* bytes, std::size_t size);
    // At the end of the stream: the compression told of what little came, the decoder
    // finished, and a newline after a last line without one.
    void End();
    void FinishLastLine();
    // Gives back the memory of what the follow reader has read.
    void Forget();

    int m_stream;
    int m_spool = -1;
    std::string m_spoolPath;
    CFollowReader m_reader;
    std::uint64_t m_spooled = 0;
    char m_spoolStart[3] = {};  // the first bytes of the text, for its encoding
    char m_spoolEnd[2] = {};    // the last two
    bool m_ended = false;
    std::string m_problem;
    // The stream's first bytes, until they tell whether it is compressed.
    std::string m_start;
    bool m_told = false;
    std::unique_ptr<CDecompressor> m_decoder;
    std::string m_undecoded;  // bytes the decoder needs more of to take
};
