/*
 * Runs one data read on its own thread and holds the outcome until the owner collects it. Each
 * constructor starts the thread at once, on RunFile or RunStream, which do the read inside Guarded
 * so that a failure becomes an error text. Atomics carry progress out and the cancel request in;
 * the result and the problem text are plain members, to be read only after Take has joined the
 * thread.
 */
#include "data/BackgroundRead.h"

#include <exception>
#include <new>
#include <utility>

#include <unistd.h>

#include "data/DataFile.h"
#include "data/OnePassRead.h"

// m_thread is declared last, so every member the new thread uses is initialized before it starts.
// The thread keeps its own copy of `read`, so the caller's may go.
BackgroundRead::BackgroundRead(std::string path, int skipLines, std::size_t maxPoints,
                               const DataReadOptions& read, std::size_t pointLimit)
    : m_thread(&BackgroundRead::RunFile, this, std::move(path), skipLines, maxPoints, read,
               pointLimit)
{}

BackgroundRead::BackgroundRead(DataStreamToRead stream, int skipLines, std::size_t maxPoints,
                               const DataReadOptions& read, std::size_t pointLimit)
    : m_readsStream(true), m_thread(&BackgroundRead::RunStream, this, stream.descriptor, skipLines,
                                    maxPoints, read, pointLimit)
{}

BackgroundRead::~BackgroundRead()
{
    Cancel();
    // After Take the thread is already joined, and a second join would throw.
    if (m_thread.joinable())
        m_thread.join();
}

ParallelReadOptions BackgroundRead::Options(const DataReadOptions& read, std::size_t pointLimit)
{
    ParallelReadOptions options;
    options.read = read;
    // The options point into this object, which holds because the destructor joins before the
    // members go.
    options.cancel = &m_cancel;
    options.pointLimit = pointLimit;
    options.progress = [this](double done) { m_progress.store(done, std::memory_order_relaxed); };
    return options;
}

template <class Read>
void BackgroundRead::Guarded(const Read& read)
{
    try {
        read();
    } catch (const std::bad_alloc&) {
        // Drops whatever points a broken-off read had left, so an error never comes with half a
        // result.
        m_result = DataFilePoints();
        m_result.error = "there is not enough memory for the points of this file";
    } catch (const std::exception& failure) {
        // A thread that cannot be started, say: the read is refused, not the program ended.
        m_result = DataFilePoints();
        m_result.error = failure.what();
    }
    m_progress.store(1.0, std::memory_order_relaxed);
    // Stored last, after failures too: the release pairs with the acquire in Done, so whoever sees
    // true also sees progress at 1.
    m_done.store(true, std::memory_order_release);
}

void BackgroundRead::RunFile(std::string path, int skipLines, std::size_t maxPoints,
                             DataReadOptions read, std::size_t pointLimit)
{
    const ParallelReadOptions options = Options(read, pointLimit);
    Guarded([&] {
        m_result = ReadDataFilePoints(path.c_str(), skipLines, maxPoints, options);
        // A file that gave nothing is asked why here, on this thread: for a compressed one
        // that costs decompressing it again, which only a file that failed pays.
        if (m_result.x.empty() && !m_result.cancelled && m_result.error.empty())
            m_problem = DataFileReadProblem(path.c_str());
    });
}

void BackgroundRead::RunStream(int descriptor, int skipLines, std::size_t maxPoints,
                               DataReadOptions read, std::size_t pointLimit)
{
    // The stream is closed before the read says it is done, whatever the read does.
    struct Closer {
        int descriptor;
        ~Closer()
        {
            // A descriptor of -1, the default, is left alone.
            if (descriptor >= 0)
                close(descriptor);
        }
    };
    const ParallelReadOptions options = Options(read, pointLimit);
    Guarded([&] {
        // Local to the lambda, since at RunStream's own scope it would close only after m_done is
        // set.
        const Closer closer{descriptor};
        m_result = ReadDataStreamPoints(
            descriptor, skipLines, maxPoints, options,
            [this](std::uint64_t bytes) { m_bytesRead.store(bytes, std::memory_order_relaxed); },
            &m_problem);
    });
}

DataFilePoints BackgroundRead::Take()
{
    if (m_thread.joinable())
        m_thread.join();
    // Leaves an empty result behind for later calls; m_problem stays for Problem.
    return std::exchange(m_result, DataFilePoints());
}
