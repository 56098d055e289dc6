#pragma once
// A data file read on a thread of its own, so that the window that asked for it keeps painting
// and answering while a big file comes in. The window looks at the progress and at whether the
// read is done as often as it likes, may ask it to stop, and takes the points once it is done:
// the points pass from the reading thread to the window's only through Take, after the thread
// has ended.

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "data/ParallelRead.h"

class BackgroundRead {
public:
    // Starts reading `path` as ReadDataFilePoints does, with up to maxPoints points (0: all),
    // the fields of `read` and at most pointLimit points' room (0: what memory holds).
    BackgroundRead(std::string path, int skipLines, std::size_t maxPoints,
                   const DataReadOptions& read = {}, std::size_t pointLimit = 0);
    // Asks the read to stop and waits for its thread.
    ~BackgroundRead();
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    // From the starting thread, any time.
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    // The fraction done so far, from 0 to 1.
    double Progress() const { return m_progress.load(std::memory_order_relaxed); }
    // The read stops as soon as it can; its result then says it was cancelled.
    void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }

    // Waits for the thread, then hands over what it read (once: later calls give nothing).
    DataFilePoints Take();

private:
    void Run(std::string path, int skipLines, std::size_t maxPoints, DataReadOptions read,
             std::size_t pointLimit);

    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    std::atomic<double> m_progress{0.0};
    DataFilePoints m_result;  // written by the reading thread before m_done, read after join
    std::thread m_thread;
};
