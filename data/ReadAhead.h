#pragma once
// Bytes made on a thread of their own, a few blocks ahead of the reader that takes them, so
// that decompressing a file and reading its lines go on side by side on two cores.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CReadAhead {
public:
    // Puts up to `size` bytes into out, fewer only at the end of what there is: 0 is the end.
    // Called on the thread of its own only, from the start.
    using Produce = std::function<std::size_t(void* out, std::size_t size)>;

    explicit CReadAhead(Produce produce);
    // Asks the thread to stop (Stopping) and waits for it.
    ~CReadAhead();
    CReadAhead(const CReadAhead&) = delete;
    CReadAhead& operator=(const CReadAhead&) = delete;

    // Up to `size` bytes, in the order made, fewer only at the end; waits for them.
    std::size_t Read(void* out, std::size_t size);
    // Waits for the thread to end. After it, whatever the producer wrote may be looked at from
    // the reader's thread.
    void Finish();
    // Whether the reader has gone, for a producer that waits for bytes (a pipe) to give up.
    bool Stopping() const { return m_stop.load(std::memory_order_relaxed); }

private:
    void Run();

    static constexpr std::size_t kBlocks = 4;
    static constexpr std::size_t kBlockSize = 256 * 1024;

    Produce m_produce;
    std::unique_ptr<char[]> m_bytes[kBlocks];
    std::size_t m_sizes[kBlocks] = {};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_ready = 0;  // blocks made and not yet read to their end
    bool m_ended = false;     // the producer has made its last block
    std::size_t m_readBlock = 0;
    std::size_t m_readOffset = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;  // last, so that it starts when the rest is ready
};
