#pragma once
// A data file read on a thread of its own, so that the window that asked for it keeps painting
// and answering while a big file comes in. The window looks at the progress and at whether the
// read is done as often as it likes, may ask it to stop, and takes the points once it is done:
// the points pass from the reading thread to the window's only through Take, after the thread
// has ended.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "data/ParallelRead.h"

// A stream to read (data/DataStream.h: OpenDataStream), whose descriptor the read takes over
// and closes when it is done.
struct DataStreamToRead {
    int descriptor = -1;
};

class BackgroundRead {
public:
    // Starts reading `path` as ReadDataFilePoints does, with up to maxPoints points (0: all),
    // the options of `read` (its fields, and with `exact` the doubles beside the floats) and at
    // most pointLimit points' room (0: what memory holds). A
    // compressed file is read as ReadCompressedDataFilePoints reads it (data/OnePassRead.h).
    BackgroundRead(std::string path, int skipLines, std::size_t maxPoints,
                   const DataReadOptions& read = {}, std::size_t pointLimit = 0);
    // Starts reading a stream to its end as ReadDataStreamPoints does, with the same limits.
    BackgroundRead(DataStreamToRead stream, int skipLines, std::size_t maxPoints,
                   const DataReadOptions& read = {}, std::size_t pointLimit = 0);
    // Asks the read to stop and waits for its thread.
    ~BackgroundRead();
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    // From the starting thread, any time.
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    // The fraction done so far, from 0 to 1. A stream has no size to be a part of: its
    // progress is 0 until it is done (BytesRead says how far it has come).
    double Progress() const { return m_progress.load(std::memory_order_relaxed); }
    // Whether this read is of a stream.
    bool ReadsStream() const { return m_readsStream; }
    // The bytes of a stream read so far, any time (in steps of a mebibyte); 0 for a file.
    std::uint64_t BytesRead() const { return m_bytesRead.load(std::memory_order_relaxed); }
    // The read stops as soon as it can; its result then says it was cancelled.
    void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }

    // Waits for the thread, then hands over what it read (once: later calls give nothing).
    DataFilePoints Take();
    // After Take: why a read that found no point found none, when the text is to blame, in a
    // few words for the user: a damaged compressed file ("gzip data is damaged: ..."), a file
    // that is no text ("not a text data file"), or why the file cannot be opened
    // (DataFileOpenProblem). Empty when the read stored points, was cancelled or says its own
    // error, and when the text is readable but holds no data.
    const std::string& Problem() const { return m_problem; }

private:
    void RunFile(std::string path, int skipLines, std::size_t maxPoints, DataReadOptions read,
                 std::size_t pointLimit);
    void RunStream(int descriptor, int skipLines, std::size_t maxPoints, DataReadOptions read,
                   std::size_t pointLimit);
    // What the read's options are, with its cancel and progress.
    ParallelReadOptions Options(const DataReadOptions& read, std::size_t pointLimit);
    // Runs the read, turning what it throws into the result's error.
    template <class Read>
    void Guarded(const Read& read);

    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    std::atomic<double> m_progress{0.0};
    std::atomic<std::uint64_t> m_bytesRead{0};
    bool m_readsStream = false;
    // Written by the reading thread before m_done, read after join.
    DataFilePoints m_result;
    std::string m_problem;
    std::thread m_thread;
};
