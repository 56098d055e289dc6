#pragma once
// Big data drawn in time proportional to the pixels: the mapped points of a curve reduced to
// those whose polyline sets the same pixels, and the set of distinct pixel positions that the
// dots and markers are drawn from. Both are built in one pass over the points and kept by the
// plot view until the data, the ranges or the client size change.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Processor.h"
#include "platform/Types.h"

#ifdef TRAZEL_AVX2_PATHS
#include <immintrin.h>
// The lowest of eight lanes of lows and the highest of eight of highs, for the row surveys.
__attribute__((target("avx2"))) void FoldLowAndHigh(__m256i lows, __m256i highs, int& low,
                                                    int& high);
#endif

// What a stretch of rows of one column tells the reducer and the pixel set, found in one pass
// or a few short ones rather than point by point.
struct RowSurvey {
    int low = 0, high = 0;      // the lowest and the highest row
    int lowAt = 0, highAt = 0;  // where each first comes
    int lastOffLow = -1;        // the last row that is not `low`, -1 if none
    int lastOffHigh = -1;       // the last row that is not `high`, -1 if none
    int last = 0;               // the last row
};
// The survey of rows[0 .. count), count > 0.
RowSurvey SurveyRows(const int* rows, int count);
// The same, where the lowest and the highest of those rows are already known (found while
// the rows were mapped, so that they take no pass of their own).
RowSurvey SurveyRowsWithin(const int* rows, int count, int low, int high);

// Reduces one sweep (one polyline) point by point. Within a run of consecutive points that
// share a column every segment is vertical, and together they set the rows from the run's
// lowest to its highest point, except the row of its last point when nothing left that row
// before; the segment that leaves the run starts on that last point and so sets it. The run
// is therefore replaced by its first point, its lowest and highest points in the order they
// came, and its last point: the segments that enter and leave the run stay exactly as they
// were, and the vertical ones set the same rows. Only the sweep's last run has no leaving
// segment; there, where the full run sets its last row and the reduced one would not, one
// more point steps off that row to the run's other extreme, inside the rows already set.
class SweepReducer {
public:
    explicit SweepReducer(std::vector<CPoint>& out) : m_out(out) {}
    void Add(CPoint p)
    {
        if (m_open && p.x == m_first.x) {
            Extend(p);
            return;
        }
        if (m_open)
            Flush(false);
        Start(p);
    }
    // As Add for each of (column, rows[0 .. count)) in turn, where the open run is of that
    // column; `survey` is that of those rows.
    void Extend(const int* rows, int count, const RowSurvey& survey)
    {
        const int column = m_first.x;
        if (survey.low < m_low.y) {
            m_low = CPoint(column, survey.low);
            m_lowIndex = m_length + survey.lowAt;
        }
        if (survey.high > m_high.y) {
            m_high = CPoint(column, survey.high);
            m_highIndex = m_length + survey.highAt;
        }
        m_last = CPoint(column, rows[count - 1]);
        m_length += count;
        m_rows.Step(count, survey);
    }
    // The column of the open run, if one is open.
    bool OpenIn(int column) const { return m_open && m_first.x == column; }
    // Ends the sweep: its last run is written out. The reducer may then start another sweep.
    void Finish()
    {
        if (m_open)
            Flush(true);
        m_open = false;
        m_hasEmitted = false;
    }
    // Ends a stretch of the sweep that another reducer goes on with, at a point whose column
    // is not the open run's: the run is written out as any run that a segment leaves.
    void Cut()
    {
        if (m_open)
            Flush(false);
        m_open = false;
        m_hasEmitted = false;
    }

private:
    // Whether a run of one column, walked point by point, sets the row of its last point.
    struct RowTracker {
        int low = 0, high = 0, last = 0;
        bool lowLeft = false, highLeft = false;
        void Start(int row)
        {
            low = high = last = row;
            lowLeft = highLeft = false;
        }
        void Step(int row)
        {
            if (row != last) {
                lowLeft = lowLeft || last == low;
                highLeft = highLeft || last == high;
            }
            if (row < low) {
                low = row;
                lowLeft = false;
            }
            if (row > high) {
                high = row;
                highLeft = false;
            }
            last = row;
        }
        // As Step for each of `count` rows in turn, from their survey alone: the rows left
        // are those the run's rows leave, or `last` leaves on stepping into them.
        void Step(int count, const RowSurvey& s)
        {
            const int before = last;
            const int newLow = low < s.low ? low : s.low;
            const int newHigh = high > s.high ? high : s.high;
            lowLeft = (s.low >= low && lowLeft) ||
                      Leaves(newLow, before, count, s.low == newLow, s.lowAt, s.lastOffLow);
            highLeft = (s.high <= high && highLeft) ||
                       Leaves(newHigh, before, count, s.high == newHigh, s.highAt, s.lastOffHigh);
            low = newLow;
            high = newHigh;
            last = s.last;
        }
        // Whether a walk from `before` through `count` rows leaves row v: whether v comes
        // before a row that is not v. `has` says whether the rows hold v, `firstAt` and
        // `lastOff` are where v first comes in them and the last row that is not v.
        static bool Leaves(int v, int before, int count, bool has, int firstAt, int lastOff)
        {
            const long long first = before == v ? -1 : (has ? firstAt : count);
            long long lastOther = has ? lastOff : count - 1;
            if (lastOther < 0)
                lastOther = before != v ? -1 : -2;
            return first < lastOther;
        }
        bool SetsLastRow() const
        {
            return (low < last && last < high) || (last == low && lowLeft) ||
                   (last == high && highLeft);
        }
    };

    void Start(CPoint p)
    {
        m_open = true;
        m_first = m_low = m_high = m_last = p;
        m_lowIndex = m_highIndex = 0;
        m_length = 1;
        m_rows.Start(p.y);
    }
    void Extend(CPoint p)
    {
        if (p.y < m_low.y) {
            m_low = p;
            m_lowIndex = m_length;
        }
        if (p.y > m_high.y) {
            m_high = p;
            m_highIndex = m_length;
        }
        m_last = p;
        ++m_length;
        m_rows.Step(p.y);
    }
    void Emit(CPoint p)
    {
        // A segment of no length draws nothing.
        if (m_hasEmitted && m_out.back() == p)
            return;
        m_out.push_back(p);
        m_hasEmitted = true;
    }
    void Flush(bool lastRun);

    std::vector<CPoint>& m_out;
    bool m_open = false;
    bool m_hasEmitted = false;
    CPoint m_first, m_low, m_high, m_last;
    long long m_lowIndex = 0, m_highIndex = 0, m_length = 0;
    RowTracker m_rows;
};

// Appends the reduction of points[0 .. count) as one sweep.
void ReduceSweep(const CPoint* points, int count, std::vector<CPoint>& out);

// The distinct positions among many, within a rectangle: one bit per pixel.
class PixelSet {
public:
    // An empty rectangle holds nothing.
    void Reset(const CRect& area);
    void Add(CPoint p)
    {
        const unsigned column = static_cast<unsigned>(p.x - m_area.left);
        const unsigned row = static_cast<unsigned>(p.y - m_area.top);
        if (column >= m_width || row >= m_height)
            return;
        const std::size_t bit = static_cast<std::size_t>(row) * m_width + column;
        m_bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    // As Add for each of (column, rows[0 .. count)), whose lowest and highest rows are `low`
    // and `high`: rows close together are gathered into one word first, so that each distinct
    // one is set once.
    void AddColumn(int column, const int* rows, int count, int low, int high);
    // Takes in every position `other` holds; both were reset to the same rectangle.
    void Merge(const PixelSet& other);
    // The positions held, row by row.
    void AppendTo(std::vector<CPoint>& out) const;

private:
    CRect m_area;
    unsigned m_width = 0;
    unsigned m_height = 0;
    std::vector<std::uint64_t> m_bits;
};

// A few threads kept for building summaries, so that a build on every core makes no thread
// of its own: a view makes one at its first build of many points and keeps it.
class SummaryWorkers {
public:
    SummaryWorkers() = default;
    SummaryWorkers(const SummaryWorkers&) = delete;
    SummaryWorkers& operator=(const SummaryWorkers&) = delete;
    ~SummaryWorkers();
    // Runs task(0) on the calling thread and task(1) .. task(tasks - 1) each on a thread of
    // the pool at once, and returns when all have ended. Tasks must not throw.
    void Run(int tasks, const std::function<void(int)>& task);

private:
    void Work(int index, std::uint64_t seen);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_task = nullptr;
    std::uint64_t m_round = 0;
    int m_tasks = 0;
    int m_running = 0;
    bool m_stopping = false;
};

// What one stretch of the points adds to a summary built on several threads: its reduced
// curve, and where each sweep it begins starts in that curve.
struct SummaryPiece {
    std::vector<CPoint> curve;
    std::vector<std::size_t> sweepStarts;
};

// What a view keeps for building its summaries on several threads: the pool, and the pieces
// and pixel sets of the last build, so that the next one allocates little.
struct SummaryWork {
    SummaryWorkers workers;
    std::vector<SummaryPiece> pieces;  // one per stretch
    std::vector<PixelSet> pixels;      // one per thread
};
