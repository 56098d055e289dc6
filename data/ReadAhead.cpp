/*
 * Hands bytes from a producer's thread to one reader through a ring of blocks. Run fills the
 * blocks in turn while one is free; Read empties them in the same order and gives each back. The
 * mutex guards the count of ready blocks and the end flag, while the bytes are made and copied
 * outside it.
 */
#include "data/ReadAhead.h"

#include <algorithm>
#include <cstring>
#include <utility>

CReadAhead::CReadAhead(Produce produce) : m_produce(std::move(produce))
{
    for (std::unique_ptr<char[]>& block : m_bytes)
        block = std::make_unique_for_overwrite<char[]>(kBlockSize);
    m_thread = std::thread(&CReadAhead::Run, this);
}

CReadAhead::~CReadAhead()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so that Run cannot miss the wake-up between testing its condition
        // and falling asleep.
        m_stop.store(true, std::memory_order_relaxed);
    }
    m_changed.notify_all();
    Finish();
}

// Unless stopping, call it only once Read has come up short: with every block full, Run waits for
// a reader.
void CReadAhead::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CReadAhead::Run()
{
    for (std::size_t block = 0;; block = (block + 1) % kBlocks) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_ready < kBlocks || Stopping(); });
            if (Stopping())
                break;
        }
        // The block is the producer's until it is counted ready: the reader is elsewhere.
        const std::size_t made = m_produce(m_bytes[block].get(), kBlockSize);
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_sizes[block] = made;
        if (made > 0)
            ++m_ready;
        m_changed.notify_all();
        // A short block is the last; an empty one was not counted, so Read never meets it.
        if (made < kBlockSize)
            break;
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}

std::size_t CReadAhead::Read(void* out, std::size_t size)
{
    auto* const bytes = static_cast<char*>(out);
    std::size_t given = 0;
    while (given < size) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_ready > 0 || m_ended; });
            // Blocks made before the end are still handed out.
            if (m_ready == 0)
                break;
        }
        // A ready block is the reader's until it is handed back.
        const std::size_t blockSize = m_sizes[m_readBlock];
        const std::size_t take = std::min(size - given, blockSize - m_readOffset);
        std::memcpy(bytes + given, m_bytes[m_readBlock].get() + m_readOffset, take);
        given += take;
        m_readOffset += take;
        if (m_readOffset == blockSize) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            --m_ready;
            m_readBlock = (m_readBlock + 1) % kBlocks;
            m_readOffset = 0;
            m_changed.notify_all();
        }
    }
    return given;
}
