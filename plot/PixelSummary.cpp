// The reduction of a dense curve to the points that set its pixels, and the set of distinct
// pixel positions (see PixelSummary.h for why the reduction sets the same pixels).

#include "plot/PixelSummary.h"

#include <algorithm>
#include <bit>

void SweepReducer::Flush(bool lastRun)
{
    Emit(m_first);
    // The extremes in the order they came; either may be the first or the last point.
    if (m_lowIndex <= m_highIndex) {
        Emit(m_low);
        Emit(m_high);
    } else {
        Emit(m_high);
        Emit(m_low);
    }
    Emit(m_last);
    if (!lastRun || !m_rows.SetsLastRow())
        return;
    // The reduced run sets its last row only where the full one does (every row it leaves,
    // the full run left too); where it does not, the step to the other extreme sets it.
    RowTracker reduced;
    reduced.Start(m_first.y);
    const CPoint order[] = {m_lowIndex <= m_highIndex ? m_low : m_high,
                            m_lowIndex <= m_highIndex ? m_high : m_low, m_last};
    for (const CPoint& p : order)
        reduced.Step(p.y);
    if (!reduced.SetsLastRow())
        Emit(CPoint(m_last.x, m_last.y == m_rows.high ? m_rows.low : m_rows.high));
}

void ReduceSweep(const CPoint* points, int count, std::vector<CPoint>& out)
{
    SweepReducer reducer(out);
    for (int i = 0; i < count; ++i)
        reducer.Add(points[i]);
    reducer.Finish();
}

void PixelSet::Reset(const CRect& area)
{
    m_area = area;
    const bool empty = area.right <= area.left || area.bottom <= area.top;
    m_width = empty ? 0 : static_cast<unsigned>(area.right - area.left);
    m_height = empty ? 0 : static_cast<unsigned>(area.bottom - area.top);
    m_bits.assign((static_cast<std::size_t>(m_width) * m_height + 63) / 64, 0);
}

void PixelSet::Merge(const PixelSet& other)
{
    const std::size_t words = std::min(m_bits.size(), other.m_bits.size());
    for (std::size_t word = 0; word < words; ++word)
        m_bits[word] |= other.m_bits[word];
}

void PixelSet::AppendTo(std::vector<CPoint>& out) const
{
    for (std::size_t word = 0; word < m_bits.size(); ++word) {
        for (std::uint64_t bits = m_bits[word]; bits != 0; bits &= bits - 1) {
            const std::size_t bit = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            out.emplace_back(m_area.left + static_cast<int>(bit % m_width),
                             m_area.top + static_cast<int>(bit / m_width));
        }
    }
}

SummaryWorkers::~SummaryWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void SummaryWorkers::Run(int tasks, const std::function<void(int)>& task)
{
    if (tasks <= 1) {
        if (tasks == 1)
            task(0);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        // A thread made now takes part in this round: it has seen the rounds before it.
        while (static_cast<int>(m_threads.size()) + 1 < tasks) {
            const int index = static_cast<int>(m_threads.size()) + 1;
            m_threads.emplace_back([this, index, seen = m_round] { Work(index, seen); });
        }
        m_task = &task;
        m_tasks = tasks;
        m_running = tasks - 1;
        ++m_round;
    }
    m_wake.notify_all();
    task(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_running == 0; });
    m_task = nullptr;
}

void SummaryWorkers::Work(int index, std::uint64_t seen)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
        if (m_stopping)
            return;
        seen = m_round;
        // A round of fewer tasks leaves the threads past them idle; a round does not begin
        // before every thread of the one before it has ended its task.
        if (index >= m_tasks)
            continue;
        const std::function<void(int)>& task = *m_task;
        lock.unlock();
        task(index);
        lock.lock();
        if (--m_running == 0)
            m_done.notify_one();
    }
}
