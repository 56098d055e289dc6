/*
 * Runs one file read on its own thread from construction on: Run leaves the points or an error
 * text in m_result, and Take joins the thread before handing that over, so m_result needs no lock.
 */
#include "data/BackgroundRead.h"

#include <exception>
#include <new>
#include <utility>

// m_thread is the last member declared, so the atomics and m_result are initialised before Run can
// touch them.
BackgroundRead::BackgroundRead(std::string path, int skipLines, std::size_t maxPoints,
                               const DataReadOptions& read, std::size_t pointLimit)
    : m_thread(&BackgroundRead::Run, this, std::move(path), skipLines, maxPoints, read, pointLimit)
{}

BackgroundRead::~BackgroundRead()
{
    Cancel();
    // After Take the thread is already joined; destroying one still joinable would call
    // std::terminate.
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundRead::Run(std::string path, int skipLines, std::size_t maxPoints,
                         DataReadOptions read, std::size_t pointLimit)
{
    ParallelReadOptions options;
    options.read = read;
    options.cancel = &m_cancel;
    options.pointLimit = pointLimit;
    options.progress = [this](double done) { m_progress.store(done, std::memory_order_relaxed); };
    try {
        m_result = ReadDataFilePoints(path.c_str(), skipLines, maxPoints, options);
    } catch (const std::bad_alloc&) {
        m_result = DataFilePoints();
        m_result.error = "there is not enough memory for the points of this file";
    } catch (const std::exception& failure) {
        // A thread that cannot be started, say: the read is refused, not the program ended.
        m_result = DataFilePoints();
        m_result.error = failure.what();
    }
    // Reached after a caught exception too, so neither 1.0 nor m_done means the read succeeded.
    m_progress.store(1.0, std::memory_order_relaxed);
    m_done.store(true, std::memory_order_release);
}

DataFilePoints BackgroundRead::Take()
{
    if (m_thread.joinable())
        m_thread.join();
    return std::exchange(m_result, DataFilePoints());
}
