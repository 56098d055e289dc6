// The reduction of a dense curve to the points that set its pixels, and the set of distinct
// pixel positions (see PixelSummary.h for why the reduction sets the same pixels).

#include "plot/PixelSummary.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/Processor.h"

#ifdef TRAZEL_AVX2_PATHS
// Surveys of a column's rows feed two ways of thinning out points: SweepReducer writes each run in
// one column as a handful of points, and PixelSet keeps one bit per pixel, so repeats collapse.
// Where the build has AVX2 paths, ProcessorHasAvx2 picks between them and the scalar loops at run
// time, and both must give the same answers. SummaryWorkers is separate from both: it runs
// numbered tasks in rounds on threads that outlive each round, with one mutex guarding the state
// of the round.
__attribute__((target("avx2"))) void FoldLowAndHigh(__m256i lows, __m256i highs, int& low,
                                                    int& high)
{
    alignas(32) int lanes[2][8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[0]), lows);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[1]), highs);
    low = lanes[0][0];
    high = lanes[1][0];
    for (int k = 1; k < 8; ++k) {
        low = std::min(low, lanes[0][k]);
        high = std::max(high, lanes[1][k]);
    }
}
#endif

namespace {

// Reads rows[0] before the loop, so count must be at least 1.
void LowAndHighScalar(const int* rows, int count, int& low, int& high)
{
    low = high = rows[0];
    for (int i = 1; i < count; ++i) {
        low = rows[i] < low ? rows[i] : low;
        high = rows[i] > high ? rows[i] : high;
    }
}

int FirstEqualScalar(const int* rows, int count, int value)
{
    for (int i = 0; i < count; ++i) {
        if (rows[i] == value)
            return i;
    }
    return -1;
}

int LastOtherScalar(const int* rows, int count, int value)
{
    for (int i = count - 1; i >= 0; --i) {
        if (rows[i] != value)
            return i;
    }
    return -1;
}

// Bit r - low for each row r, all within 64 of `low`.
std::uint64_t RowsPresentScalar(const int* rows, int count, int low)
{
    // The 64-bit shift is defined only for offsets 0 to 63, which AddColumn ensures by checking
    // the spread first. With low 10, rows 10, 12, 12 give bits 0 and 2.
    std::uint64_t present = 0;
    for (int i = 0; i < count; ++i)
        present |= std::uint64_t{1} << static_cast<unsigned>(rows[i] - low);
    return present;
}

#ifdef TRAZEL_AVX2_PATHS

// The same answers eight rows at a time.
__attribute__((target("avx2"))) void LowAndHighAvx2(const int* rows, int count, int& low, int& high)
{
    // Every lane starts from a real row, so with fewer than eight rows the fold still gives a
    // valid start for the tail loop.
    __m256i lows = _mm256_set1_epi32(rows[0]);
    __m256i highs = lows;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + i));
        lows = _mm256_min_epi32(lows, v);
        highs = _mm256_max_epi32(highs, v);
    }
    FoldLowAndHigh(lows, highs, low, high);
    for (; i < count; ++i) {
        low = std::min(low, rows[i]);
        high = std::max(high, rows[i]);
    }
}

__attribute__((target("avx2"))) unsigned EqualMask8(const int* rows, __m256i value)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows));
    // The compare fills a lane with ones or zeros and movemask takes each lane's top bit, so bit k
    // is set where rows[k] equals the value.
    return static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, value))));
}

__attribute__((target("avx2"))) int FirstEqualAvx2(const int* rows, int count, int value)
{
    const __m256i target = _mm256_set1_epi32(value);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        if (const unsigned equal = EqualMask8(rows + i, target))
            return i + std::countr_zero(equal);
    }
    for (; i < count; ++i) {
        if (rows[i] == value)
            return i;
    }
    return -1;
}

// Walks back from the end in blocks of eight, leaving the odd rows at the front for the scalar
// loop.
__attribute__((target("avx2"))) int LastOtherAvx2(const int* rows, int count, int value)
{
    const __m256i target = _mm256_set1_epi32(value);
    int i = count;
    for (; i >= 8; i -= 8) {
        // The complement also sets the 24 bits above the lanes, hence the mask. The highest bit
        // left is the last differing row: at i = 16, bits 2 and 4 give 8 + 5 - 1 = 12.
        if (const unsigned other = ~EqualMask8(rows + i - 8, target) & 0xFFu)
            return i - 8 + std::bit_width(other) - 1;
    }
    // Here i is the number of rows not yet looked at, so it drops by one first to become an index.
    for (--i; i >= 0; --i) {
        if (rows[i] != value)
            return i;
    }
    return -1;
}

// The row's bit in one of two halves: a shift by 32 or more (a negative count taken unsigned
// included) gives nothing, so each row lands in exactly one half.
__attribute__((target("avx2"))) std::uint64_t RowsPresentAvx2(const int* rows, int count, int low)
{
    const __m256i base = _mm256_set1_epi32(low);
    const __m256i half = _mm256_set1_epi32(32);
    const __m256i one = _mm256_set1_epi32(1);
    __m256i lower = _mm256_setzero_si256();
    __m256i upper = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + i));
        const __m256i offset = _mm256_sub_epi32(v, base);
        // Offset 40 shifts out of the lower half and sets bit 8 of the upper, which becomes bit 40
        // below. Offset 5 sets bit 5 of the lower, and its -27 in the upper gives nothing.
        lower = _mm256_or_si256(lower, _mm256_sllv_epi32(one, offset));
        upper = _mm256_or_si256(upper, _mm256_sllv_epi32(one, _mm256_sub_epi32(offset, half)));
    }
    alignas(32) std::uint32_t lanes[2][8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[0]), lower);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes[1]), upper);
    std::uint64_t present = 0;
    for (int k = 0; k < 8; ++k)
        present |= lanes[0][k] | (std::uint64_t{lanes[1][k]} << 32);
    return present | RowsPresentScalar(rows + i, count - i, low);
}

#endif

std::uint64_t RowsPresent(const int* rows, int count, int low)
{
#ifdef TRAZEL_AVX2_PATHS
    if (ProcessorHasAvx2())
        return RowsPresentAvx2(rows, count, low);
#endif
    return RowsPresentScalar(rows, count, low);
}

}  // namespace

RowSurvey SurveyRows(const int* rows, int count)
{
    int low = 0;
    int high = 0;
#ifdef TRAZEL_AVX2_PATHS
    if (ProcessorHasAvx2())
        LowAndHighAvx2(rows, count, low, high);
    else
#endif
        LowAndHighScalar(rows, count, low, high);
    return SurveyRowsWithin(rows, count, low, high);
}

// Both low and high must occur among the rows, or the searches for their first places return -1.
// The first places are sought from the front and the last differing rows from the back, so each
// search stops at its first hit.
RowSurvey SurveyRowsWithin(const int* rows, int count, int low, int high)
{
    RowSurvey s;
    s.low = low;
    s.high = high;
    s.last = rows[count - 1];
#ifdef TRAZEL_AVX2_PATHS
    if (ProcessorHasAvx2()) {
        s.lowAt = FirstEqualAvx2(rows, count, s.low);
        s.highAt = FirstEqualAvx2(rows, count, s.high);
        s.lastOffLow = LastOtherAvx2(rows, count, s.low);
        s.lastOffHigh = LastOtherAvx2(rows, count, s.high);
        return s;
    }
#endif
    s.lowAt = FirstEqualScalar(rows, count, s.low);
    s.highAt = FirstEqualScalar(rows, count, s.high);
    s.lastOffLow = LastOtherScalar(rows, count, s.low);
    s.lastOffHigh = LastOtherScalar(rows, count, s.high);
    return s;
}

// Writes the open run but leaves its state alone: the caller starts a new run or closes the
// reducer. Emit drops a point equal to the one before it, so a run of a single point is written
// once.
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
    // If the full run does not set its last row, nothing may be added, since a further step would
    // set a pixel that the full curve leaves alone.
    if (!lastRun || !m_rows.SetsLastRow())
        return;
    // The reduced run sets its last row only where the full one does (every row it leaves,
    // the full run left too); where it does not, the step to the other extreme sets it.
    RowTracker reduced;
    // Replays the points just written. Rows 5, 9, 5, 9 reduce to 5, 9: the full run left row 9
    // once, the reduced one only arrives there, so a step back to 5 is added.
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
    // Without this the last run would stay in the reducer and never reach the output.
    reducer.Finish();
}

void PixelSet::Reset(const CRect& area)
{
    m_area = area;
    // Tested before the casts, as a negative size would turn into a huge unsigned one. Zero sizes
    // make Add and AddColumn turn every point away.
    const bool empty = area.right <= area.left || area.bottom <= area.top;
    m_width = empty ? 0 : static_cast<unsigned>(area.right - area.left);
    m_height = empty ? 0 : static_cast<unsigned>(area.bottom - area.top);
    // Rounds up to whole words, so 70 pixels take 2. The product is widened first so that it does
    // not wrap in 32 bits.
    m_bits.assign((static_cast<std::size_t>(m_width) * m_height + 63) / 64, 0);
}

void PixelSet::AddColumn(int column, const int* rows, int count, int low, int high)
{
    // A column left of the area wraps to a large unsigned number, so the one comparison below
    // rejects both sides.
    const unsigned offset = static_cast<unsigned>(column - m_area.left);
    if (offset >= m_width || count <= 0)
        return;
    // Rows 0 to 63 fit one word, 0 to 64 do not. The difference is taken in 64 bits because it may
    // not fit an int.
    if (static_cast<long long>(high) - low >= 64) {
        for (int i = 0; i < count; ++i)
            Add(CPoint(column, rows[i]));
        return;
    }
    // Clearing the lowest set bit each time makes one turn per distinct row, however many points
    // share it.
    for (std::uint64_t present = RowsPresent(rows, count, low); present != 0;
         present &= present - 1) {
        const unsigned row = static_cast<unsigned>(low + std::countr_zero(present) - m_area.top);
        // Rows above the area come first and wrap to large numbers, so later rows may still lie
        // inside and the loop must go on.
        if (row >= m_height)
            continue;
        // The layout must match Add and AppendTo: in a width of 100, row 2 and offset 5 are bit
        // 205, which is bit 13 of word 3.
        const std::size_t bit = static_cast<std::size_t>(row) * m_width + offset;
        m_bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
}

void PixelSet::Merge(const PixelSet& other)
{
    const std::size_t words = std::min(m_bits.size(), other.m_bits.size());
    for (std::size_t word = 0; word < words; ++word)
        m_bits[word] |= other.m_bits[word];
}

// Undoes the bit layout: with a width of 100, bit 205 is column 5 of row 2. An empty area has no
// words, so the division by the width is never reached.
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
        // Set under the mutex so that a worker about to sleep cannot miss it. The lock is released
        // before the joins, because each worker needs it to wake and leave.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

// One call at a time: the task, its count and the round are single members that a second call
// would overwrite.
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
            // Indices start at 1 because the calling thread takes task 0, so four tasks need three
            // threads.
            const int index = static_cast<int>(m_threads.size()) + 1;
            m_threads.emplace_back([this, index, seen = m_round] { Work(index, seen); });
        }
        // Only the address is kept; the caller's function stays alive because Run waits for every
        // worker's task to end.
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

// Holds the mutex except while a task runs or the thread sleeps, so the round's state is read and
// changed only under it.
void SummaryWorkers::Work(int index, std::uint64_t seen)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || m_round != seen; });
        if (m_stopping)
            return;
        // Noted before the idle check, so that a thread with no task in this round sleeps again
        // instead of looping on it.
        seen = m_round;
        // A round of fewer tasks leaves the threads past them idle; a round does not begin
        // before every thread of the one before it has ended its task.
        if (index >= m_tasks)
            continue;
        const std::function<void(int)>& task = *m_task;
        lock.unlock();
        task(index);
        lock.lock();
        // The last worker to finish wakes Run, the only waiter on m_done. If it finishes before
        // Run waits, Run finds the count at zero and does not sleep.
        if (--m_running == 0)
            m_done.notify_one();
    }
}
