// Drawing many points from the pass summary sets the same pixels as drawing every segment,
// dot and marker: the sweep reduction against the full polyline on the bare surface, and the
// whole paint pass drawn both ways over curves, views and options that stress it.

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/Framebuffer.h"
#include "plot/PixelSummary.h"
#include "tests/plot/PlotTestSupport.h"

namespace {

constexpr COLORREF kInk = RGB(255, 255, 0);
constexpr COLORREF kPaper = RGB(0, 0, 0);

// Both ways on fresh surfaces of one size: the full polyline and the reduced one.
void ExpectSamePixels(const std::vector<CPoint>& points, int width, int height, const CRect& clip)
{
    Framebuffer full(width, height, kPaper);
    full.DrawPolyline(points.data(), static_cast<int>(points.size()), kInk, clip);
    std::vector<CPoint> reduced;
    ReduceSweep(points.data(), static_cast<int>(points.size()), reduced);
    Framebuffer drawn(width, height, kPaper);
    drawn.DrawPolyline(reduced.data(), static_cast<int>(reduced.size()), kInk, clip);
    ASSERT_LE(reduced.size(), points.size() + 1);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            ASSERT_EQ(drawn.GetPixel(px, py), full.GetPixel(px, py))
                << "at " << px << ", " << py << " of " << points.size() << " points";
}

// Runs of one column ending on a row that the run did or did not leave before: only the
// last run of a sweep has no segment after it to set that row.
TEST(SweepReducerTest, LastRunSetsItsLastRowExactlyWhenTheFullRunDoes)
{
    const std::vector<std::vector<CPoint>> rows = {
        {{2, 1}, {2, 6}},                          // ends on its highest: not set
        {{2, 6}, {2, 1}, {2, 6}},                  // left 6 before: set
        {{2, 1}, {2, 6}, {2, 1}, {2, 6}},          // set, though the first 6 and 1 alone would not
        {{2, 1}, {2, 6}, {2, 6}, {2, 6}},          // never left 6: not set
        {{2, 6}, {2, 6}, {2, 1}, {2, 3}, {2, 6}},  // left 6 at the start
        {{2, 1}, {2, 6}, {2, 3}, {2, 1}, {2, 6}, {2, 1}},  // both extremes left twice
        {{0, 0}, {2, 4}, {2, 4}, {2, 1}, {2, 7}, {2, 4}},  // entered from another column
        {{2, 3}, {2, 3}},                                  // a single row
        {{5, 5}},
    };
    for (const auto& points : rows)
        ExpectSamePixels(points, 8, 9, CRect(0, 0, 8, 9));
}

// Random polylines on a small surface with a clip inside it, so that lines enter and leave
// the clip, many points share columns, and diagonal steps cross columns: every pixel equal.
TEST(SweepReducerTest, RandomPolylinesSetTheSamePixels)
{
    std::mt19937 random(1234);
    const CRect clip(3, 2, 17, 14);
    for (int trial = 0; trial < 3000; ++trial) {
        const int count = 1 + static_cast<int>(random() % 40);
        // Few columns make long runs; a wider spread makes steps across columns and off the
        // surface.
        const int columns = 1 + static_cast<int>(random() % 6);
        const int spread = trial % 3 == 0 ? 40 : 20;
        std::vector<CPoint> points;
        int x = static_cast<int>(random() % 20);
        for (int i = 0; i < count; ++i) {
            if (random() % 4 == 0)
                x = static_cast<int>(random() % (columns * 4)) - spread / 4;
            points.emplace_back(x, static_cast<int>(random() % spread) - spread / 4);
        }
        ExpectSamePixels(points, 20, 16, clip);
        if (HasFatalFailure())
            return;
    }
}

// A dense wave: tens of points per column reduce to a few, every pixel the same.
TEST(SweepReducerTest, ADenseCurveReducesToAFewPointsPerColumn)
{
    std::vector<CPoint> points;
    for (int i = 0; i < 20000; ++i)
        points.emplace_back(
            i / 50, static_cast<int>(60.0 + 50.0 * std::sin(i * 0.0013) + 5.0 * std::sin(i * 0.9)));
    ExpectSamePixels(points, 420, 130, CRect(0, 0, 420, 130));
    std::vector<CPoint> reduced;
    ReduceSweep(points.data(), static_cast<int>(points.size()), reduced);
    EXPECT_LE(reduced.size(), 4u * 400 + 1);
}

// Rows of one column fed point by point, and fed in pieces: the first point alone, then each
// piece whole through its survey; the reducer writes the same points either way, after a
// sweep's end and after a cut alike. `cuts` marks where a piece begins.
void ExpectPiecesAreThePoints(const std::vector<int>& rows, const std::vector<bool>& cuts,
                              bool enteredFromAnotherColumn)
{
    constexpr int kColumn = 4;
    for (const bool finish : {true, false}) {
        std::vector<CPoint> byPoints;
        std::vector<CPoint> byPieces;
        SweepReducer one(byPoints);
        SweepReducer whole(byPieces);
        if (enteredFromAnotherColumn) {
            one.Add(CPoint(kColumn - 1, 1));
            whole.Add(CPoint(kColumn - 1, 1));
        }
        for (const int row : rows)
            one.Add(CPoint(kColumn, row));
        whole.Add(CPoint(kColumn, rows[0]));
        for (std::size_t from = 1; from < rows.size();) {
            std::size_t to = from + 1;
            while (to < rows.size() && !cuts[to])
                ++to;
            const int* piece = rows.data() + from;
            const int length = static_cast<int>(to - from);
            ASSERT_TRUE(whole.OpenIn(kColumn));
            whole.Extend(piece, length, SurveyRows(piece, length));
            from = to;
        }
        if (finish) {
            one.Finish();
            whole.Finish();
        } else {
            one.Cut();
            whole.Cut();
        }
        ASSERT_EQ(byPieces, byPoints) << (finish ? "finished" : "cut");
    }
}

// Every run of up to seven points over three rows, cut into pieces every way: runs that swing
// between rows, that begin or end on an extreme, that tie their extremes, that stay on a row.
TEST(SweepReducerTest, ARunTakenInPiecesIsTheRunPointByPoint)
{
    for (int length = 1; length <= 7; ++length) {
        int sequences = 1;
        for (int k = 0; k < length; ++k)
            sequences *= 3;
        for (int code = 0; code < sequences; ++code) {
            std::vector<int> rows;
            for (int k = 0, rest = code; k < length; ++k, rest /= 3)
                rows.push_back(rest % 3);
            for (int mask = 0; mask < (1 << std::max(0, length - 2)); ++mask) {
                std::vector<bool> cuts(rows.size(), false);
                for (int k = 2; k < length; ++k)
                    cuts[k] = (mask >> (k - 2) & 1) != 0;
                for (const bool entered : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "rows " << testing::PrintToString(rows) << ", cuts " << mask
                                 << ", entered " << entered);
                    ExpectPiecesAreThePoints(rows, cuts, entered);
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    }
}

// Longer runs, so that the survey goes eight rows at a time, with their extremes anywhere:
// at either end, tied, on the edge of a group of eight, or over a wide span of rows.
TEST(SweepReducerTest, ALongRunTakenInPiecesIsTheRunPointByPoint)
{
    std::mt19937 random(31);
    for (int trial = 0; trial < 4000; ++trial) {
        const int length = 1 + static_cast<int>(random() % 90);
        const int spread = trial % 4 == 0 ? 200 : 1 + static_cast<int>(random() % 4);
        std::vector<int> rows;
        for (int k = 0; k < length; ++k)
            rows.push_back(static_cast<int>(random() % static_cast<unsigned>(spread)) - 3);
        // A plateau at the end or the start, often on an extreme.
        if (trial % 3 == 1)
            std::fill(rows.begin() + length / 2, rows.end(), rows[length / 2]);
        if (trial % 5 == 2)
            std::fill(rows.begin(), rows.begin() + length / 2, rows[0]);
        std::vector<bool> cuts(rows.size(), false);
        for (int k = 2; k < length; ++k)
            cuts[k] = random() % 17 == 0;
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        ExpectPiecesAreThePoints(rows, cuts, trial % 2 == 0);
        if (HasFatalFailure())
            return;
    }
}

// A column's rows taken in one go hold what adding them one by one holds: rows close together
// and far apart, rows above and below the area, columns on its edges and outside it.
TEST(PixelSetTest, AColumnOfRowsAddsWhatItsPointsAdd)
{
    std::mt19937 random(11);
    const CRect area(-3, 5, 60, 41);
    for (int trial = 0; trial < 2000; ++trial) {
        const int column = static_cast<int>(random() % 70) - 6;
        const int length = 1 + static_cast<int>(random() % 100);
        const int spread = trial % 3 == 0 ? 150 : 1 + static_cast<int>(random() % 64);
        const int base = static_cast<int>(random() % 60) - 15;
        std::vector<int> rows;
        for (int k = 0; k < length; ++k)
            rows.push_back(base + static_cast<int>(random() % static_cast<unsigned>(spread)));
        PixelSet byPoints;
        PixelSet whole;
        byPoints.Reset(area);
        whole.Reset(area);
        byPoints.Add(CPoint(7, 7));
        whole.Add(CPoint(7, 7));
        for (const int row : rows)
            byPoints.Add(CPoint(column, row));
        whole.AddColumn(column, rows.data(), length, *std::min_element(rows.begin(), rows.end()),
                        *std::max_element(rows.begin(), rows.end()));
        std::vector<CPoint> expected;
        std::vector<CPoint> held;
        byPoints.AppendTo(expected);
        whole.AppendTo(held);
        ASSERT_EQ(held, expected) << "trial " << trial;
    }
}

TEST(PixelSetTest, HoldsEachPositionInsideItsAreaOnce)
{
    std::mt19937 random(7);
    const CRect area(-3, 5, 60, 41);
    PixelSet set;
    set.Reset(area);
    std::vector<CPoint> expected;
    for (int i = 0; i < 5000; ++i) {
        const CPoint p(static_cast<int>(random() % 80) - 10, static_cast<int>(random() % 50));
        set.Add(p);
        if (p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom)
            expected.push_back(p);
    }
    set.Add(CPoint(INT_MIN, INT_MAX));
    std::vector<CPoint> held;
    set.AppendTo(held);
    const auto order = [](const CPoint& a, const CPoint& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    };
    std::sort(expected.begin(), expected.end(), order);
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(held, expected);
}

// The ways of building a summary: on the calling thread in one stretch, and on several threads
// in stretches so small that their edges fall on every kind of point; and on one thread
// taking every point one by one, which the builds that take runs of a column whole must match.
struct SummaryBuild {
    unsigned threads;
    int stretch;
    bool runs = true;
};
constexpr SummaryBuild kBuilds[] = {
    {1, kSummaryStretchPoints}, {1, kSummaryStretchPoints, false}, {2, 1}, {3, 7}, {7, 64}};

// What a summary holds, to be compared between builds.
struct SummaryContents {
    bool curveReduced;
    std::vector<CPoint> curve;
    std::vector<std::size_t> sweepStarts;
    std::vector<CPoint> pixels;
    bool operator==(const SummaryContents&) const = default;
};

// The whole pass drawn both ways: every segment, dot and marker, and from the summary.
class SummaryPaintTest : public PlotSurfaceTest {
protected:
    void SetPoints(std::vector<float> xs, std::vector<float> ys)
    {
        m_xs = std::move(xs);
        m_ys = std::move(ys);
        m_view.m_xValues = m_xs.empty() ? nullptr : m_xs.data();
        m_view.m_yValues = m_ys.data();
        m_view.m_count = static_cast<int>(m_ys.size());
        m_view.NoteDataChanged();
    }
    // The pass as it would draw without a summary, then from one built each way, each on a
    // fresh surface; `prepare` runs before each (setting kept ranges, say). The pen must end
    // alike too, and every build hold what the one on one thread holds.
    void ExpectSamePass(const std::function<void()>& prepare = [] {})
    {
        ResetPlotArea(m_view.m_height);
        prepare();
        m_view.m_summaryFrom = INT_MAX;
        Paint();
        const Framebuffer full = m_view.ClientFramebuffer();
        const CPoint fullPen(m_view.m_penX, m_view.m_penY);
        std::vector<SummaryContents> first;
        for (const SummaryBuild& build : kBuilds) {
            SCOPED_TRACE(testing::Message()
                         << build.threads << " threads, stretches of " << build.stretch);
            ResetPlotArea(m_view.m_height);
            prepare();
            UseBuild(build);
            m_view.m_summaryFrom = 0;
            Paint();
            m_view.m_summaryFrom = kSummaryFromPoints;
            const Framebuffer& drawn = m_view.ClientFramebuffer();
            ASSERT_TRUE(std::equal(full.Pixels(), full.Pixels() + kClientWidth * kClientHeight,
                                   drawn.Pixels()));
            EXPECT_EQ(CPoint(m_view.m_penX, m_view.m_penY), fullPen);
            if (first.empty())
                first = Summaries();
            else
                EXPECT_TRUE(Summaries() == first);
        }
        UseBuild(kBuilds[0]);
    }
    // The next pass builds its summaries anew, this way.
    void UseBuild(const SummaryBuild& build)
    {
        m_view.m_summaryThreads = build.threads;
        m_view.m_summaryStretch = build.stretch;
        m_view.m_summaryRuns = build.runs;
        m_view.m_pass.summary.built = false;
        for (CPlotView::MoreCurve& curve : m_view.m_moreCurves)
            curve.summary.built = false;
    }
    // Those of the curves the last pass drew from a summary.
    std::vector<SummaryContents> Summaries() const
    {
        std::vector<const CPlotView::PassSummary*> summaries{&m_view.m_pass.summary};
        for (const CPlotView::MoreCurve& curve : m_view.m_moreCurves)
            summaries.push_back(&curve.summary);
        std::vector<SummaryContents> contents;
        for (const CPlotView::PassSummary* s : summaries) {
            if (s->built)
                contents.push_back({s->curveReduced, s->curve, s->sweepStarts, s->pixels});
        }
        return contents;
    }

    std::vector<float> m_xs;
    std::vector<float> m_ys;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Curve {
    const char* what;
    int count;
    // x and y of point i of count, which start as those of point i - 1 (0 for the first).
    std::function<void(int, int, std::mt19937&, float&, float&)> point;
    bool noX = false;
};

std::vector<Curve> Curves()
{
    return {
        {"random walk in x and y, with pen-ups", 40000,
         [](int i, int, std::mt19937& r, float& x, float& y) {
             if (i == 0)
                 return;
             x += static_cast<float>(static_cast<int>(r() % 21) - 10) * 0.01f;
             y += static_cast<float>(static_cast<int>(r() % 21) - 10) * 0.1f;
         }},
        {"sine sweeps: x rises then starts again", 120000,
         [](int i, int n, std::mt19937&, float& x, float& y) {
             x = static_cast<float>((i % (n / 3)) * 0.001);
             y = static_cast<float>(std::sin(i * 0.0007) * 30.0 + std::sin(i * 1.3));
         }},
        {"saw-tooth in y, many points per column", 150000,
         [](int i, int, std::mt19937&, float& x, float& y) {
             x = static_cast<float>(i);
             y = static_cast<float>(i % 997);
         }},
        {"few points per column", 70000,
         [](int i, int, std::mt19937& r, float& x, float& y) {
             x = static_cast<float>(i);
             y = static_cast<float>(r() % 1000);
         }},
        {"values that are not finite", 50000,
         [](int i, int, std::mt19937&, float& x, float& y) {
             x = i % 1001 == 0 ? kInf : static_cast<float>(i * 0.5);
             y = i % 777 == 0 ? kNaN : (i % 555 == 0 ? -kInf : static_cast<float>(i % 300));
         }},
        {"no x array", 90000,
         [](int i, int, std::mt19937&, float& x, float& y) {
             x = 0;
             y = static_cast<float>(std::cos(i * 0.0002) * 1e3);
         },
         true},
    };
}

TEST_F(SummaryPaintTest, PassSetsTheSamePixelsAsDrawingEveryPoint)
{
    const char* const options[] = {"ajd", "aj", "ajp", "jb", "adb", "d"};
    for (const Curve& curve : Curves()) {
        std::mt19937 random(99);
        std::vector<float> xs(static_cast<std::size_t>(curve.count));
        std::vector<float> ys(xs.size());
        for (int i = 0; i < curve.count; ++i) {
            xs[i] = i > 0 ? xs[i - 1] : 0.0f;
            ys[i] = i > 0 ? ys[i - 1] : 0.0f;
            curve.point(i, curve.count, random, xs[i], ys[i]);
        }
        if (curve.noX)
            xs.clear();
        SetPoints(xs, ys);
        for (const char* option : options) {
            SCOPED_TRACE(std::string(curve.what) + ", options " + option);
            SetOptions(option);
            ExpectSamePass();
            if (HasFatalFailure())
                return;
        }
    }
}

// Several curves over the same axes, each summarised as one curve alone is, under the legend.
TEST_F(SummaryPaintTest, SeveralCurvesSetTheSamePixelsAsDrawingEveryPoint)
{
    const std::vector<Curve> curves = Curves();
    std::vector<std::vector<float>> xs(4);
    std::vector<std::vector<float>> ys(4);
    for (std::size_t k = 0; k < 4; ++k) {
        const Curve& curve = curves[k];
        std::mt19937 random(7);
        xs[k].resize(static_cast<std::size_t>(curve.count));
        ys[k].resize(xs[k].size());
        for (int i = 0; i < curve.count; ++i) {
            xs[k][i] = i > 0 ? xs[k][i - 1] : 0.0f;
            ys[k][i] = i > 0 ? ys[k][i - 1] : 0.0f;
            curve.point(i, curve.count, random, xs[k][i], ys[k][i]);
        }
        if (k > 0) {
            CPlotView::MoreCurve more;
            more.x = xs[k].data();
            more.y = ys[k].data();
            more.count = curve.count;
            more.name = curve.what;
            m_view.m_moreCurves.push_back(std::move(more));
        }
    }
    SetPoints(xs[0], ys[0]);
    for (const char* option : {"ajd", "ajp", "jb"}) {
        SCOPED_TRACE(std::string("options ") + option);
        SetOptions(option);
        ExpectSamePass();
        ASSERT_FALSE(m_view.m_legendRect.IsRectEmpty());
    }
    // A hidden curve is left out both ways.
    m_view.m_moreCurves[1].shown = false;
    SetOptions("ajd");
    ExpectSamePass();
    m_view.m_moreCurves.clear();
}

// Views that put points outside the plot strip (kept ranges zoomed into the middle, a window
// taller than the row limit) and log values, with the curve, markers and dots.
TEST_F(SummaryPaintTest, ZoomedTallAndLogViewsSetTheSamePixels)
{
    std::vector<float> xs(100000);
    std::vector<float> ys(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = static_cast<float>(i) * 0.01f;
        ys[i] = static_cast<float>(std::sin(i * 0.0001) * 100.0 + std::sin(i * 0.37) * 10.0);
    }
    SetPoints(xs, ys);
    SetOptions("&ajdb");
    ExpectSamePass([this] { m_view.SetAxisRanges(300.0f, 420.0f, -20.0f, 60.0f); });
    SetOptions("ajdp");
    m_view.m_height = 2400;
    ExpectSamePass();
    m_view.m_height = kPlotHeight;
    // As the log switch leaves them: non-positive values become its stand-in.
    for (float& y : ys)
        y = y > 0.0f ? std::log10(y) : -5.0f;
    for (float& x : xs)
        x = x > 0.0f ? std::log10(x) : -5.0f;
    SetPoints(xs, ys);
    ExpectSamePass();
}

// Markers of points just outside the plot strip, on every side, reach into it with an arm,
// and a summarised pass draws those arms too; points farther out reach nothing. Kept ranges of
// one pixel per unit put each point on the pixel it is named by.
TEST_F(SummaryPaintTest, MarkersJustOutsideTheStripKeepTheArmsThatReachIntoIt)
{
    const CRect strip = m_view.PlotStripRect();
    ASSERT_EQ(strip, CRect(1, 45, kClientWidth, kClientHeight));
    const CPoint outside[] = {
        {0, 220},   {-1, 200},  {-2, 240},  {-3, 260},  {-4, 280},   // left
        {300, 44},  {320, 43},  {340, 42},  {360, 41},               // above
        {721, 300}, {722, 310}, {723, 320}, {724, 340}, {725, 360},  // right
        {400, 483}, {420, 484}, {440, 485}, {460, 486}, {480, 487},  // below
        {300, 300},
    };
    std::vector<float> xs;
    std::vector<float> ys;
    const int bottom = m_view.m_top + m_view.m_height;
    for (const CPoint& p : outside) {
        xs.push_back(static_cast<float>(p.x - m_view.m_left));
        ys.push_back(static_cast<float>(bottom - p.y));
    }
    SetPoints(xs, ys);
    const auto onePixelPerUnit = [this] {
        m_view.m_xMin = 0.0f;
        m_view.m_xScale = 1.0f;
        m_view.m_yMin = 0.0f;
        m_view.m_yScale = -1.0f;
    };
    for (const char* option : {"&p", "&jdb", "&b"}) {
        SCOPED_TRACE(std::string("options ") + option);
        SetOptions(option);
        ExpectSamePass(onePixelPerUnit);
    }
    // The last pass drew the arms of the large markers of (-1, 200), (723, 320), (320, 43) and
    // (460, 486).
    for (const CPoint& arm : {CPoint(1, 200), CPoint(721, 320), CPoint(320, 45), CPoint(460, 483)})
        EXPECT_NE(Pixel(arm.x, arm.y), kPaper) << arm.x << ", " << arm.y;
}

// With gaps on, a NaN is a gap: the curve lifts its pen over it, drawn from every point and from
// the summary alike; with gaps off, it is drawn as the mapping puts it, as before.
TEST_F(SummaryPaintTest, AGapLiftsThePenOverItInBothWaysOfDrawing)
{
    std::vector<float> xs(100000);
    std::vector<float> ys(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = static_cast<float>(i);
        ys[i] = (i / 10000) % 2 == 1 && i % 10000 == 5000 ? kNaN : static_cast<float>(i % 977);
    }
    SetPoints(xs, ys);
    SetOptions("aj");
    for (const bool gaps : {true, false}) {
        SCOPED_TRACE(gaps);
        m_view.m_gapsAtNaN = gaps;
        m_view.NoteDataChanged();
        ExpectSamePass();
        // Nothing of the curve reaches the top rows of the strip, where a NaN is mapped.
        int topPixels = 0;
        for (int px = kPlotLeft; px < kClientWidth - kPlotRightMargin; ++px)
            topPixels += Pixel(px, kPlotTop - 20) == m_view.m_curveColour;
        EXPECT_EQ(topPixels == 0, gaps);
    }
    m_view.m_gapsAtNaN = false;
}

// A break begins a sweep of its own wherever x goes: the pen is lifted before it, drawn from
// every point and from the summary alike.
TEST_F(SummaryPaintTest, ABreakBeginsASweepInBothWaysOfDrawing)
{
    std::vector<float> xs(100000);
    std::vector<float> ys(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = static_cast<float>(i);
        // Each block of 25,000 points climbs from 0 to 900; without breaks the pen falls back
        // down from 900 to 0 between blocks.
        ys[i] = static_cast<float>((i % 25000) * 900 / 25000);
    }
    SetPoints(xs, ys);
    SetOptions("aj");
    for (const bool breaks : {true, false}) {
        SCOPED_TRACE(breaks);
        m_view.m_sweepBreaks =
            breaks ? std::vector<std::size_t>{25000, 50000, 75000} : std::vector<std::size_t>{};
        m_view.NoteDataChanged();
        ExpectSamePass();
        // The fall between blocks would cross the plot's middle row right at each block's start.
        const int column = m_view.DataToPixelX(50000.0f);
        int fallPixels = 0;
        for (int py = kPlotTop + 20; py < kPlotTop + kPlotHeight - 20; ++py)
            fallPixels += Pixel(column, py) == m_view.m_curveColour;
        EXPECT_EQ(fallPixels > 10, !breaks);
    }
    m_view.m_sweepBreaks.clear();
}

// Short curves with every kind of point that a stretch's edge may fall on, side by side: runs
// of one column (the whole curve's too), long steps back and short ones, breaks, gaps alone and
// in a row, a gap first or last. Built on several threads in stretches of a point and up, the
// summary holds what the one built on one thread holds, and the pass draws what drawing every
// point draws.
TEST_F(SummaryPaintTest, ABuildOnSeveralThreadsIsTheBuildOnOne)
{
    struct Row {
        const char* what;
        bool noX;
        bool gaps;
        // x and y of point i, which start as those of point i - 1 (0 for the first).
        void (*point)(int i, std::mt19937& r, float& x, float& y);
    };
    const Row rows[] = {
        {"sweeps with steps back, runs of a column and gaps", false, true,
         [](int i, std::mt19937& r, float& x, float& y) {
             const unsigned roll = r() % 200;
             x = roll == 0 ? 0.0f : (roll < 4 ? x - 1.0f : x + 0.01f);
             y = roll < 8 ? kNaN : (y == y ? y : 0.0f) + static_cast<float>(r() % 41) - 20.0f;
             if (i == 0 || i == 2999)
                 y = kNaN;
         }},
        // A sweep's last run that swings between two rows and ends on one takes one more
        // point; a run that goes on does not.
        {"runs swinging between two rows, ended by breaks and steps back", false, false,
         [](int i, std::mt19937&, float& x, float& y) {
             x = static_cast<float>(i % 1000 / 8);
             y = static_cast<float>(i % 2 * 100);
         }},
        {"no x array, breaks and gaps in a row", true, true,
         [](int, std::mt19937& r, float&, float& y) {
             y = r() % 60 < 3 ? kNaN : static_cast<float>(r() % 500);
         }},
        {"every point in one column", false, false,
         [](int, std::mt19937& r, float& x, float& y) {
             x = 5.0f;
             y = static_cast<float>(r() % 300);
         }},
        {"a column of its own for every point", false, false,
         [](int i, std::mt19937& r, float& x, float& y) {
             x = static_cast<float>(i);
             y = static_cast<float>(r() % 300);
         }},
    };
    for (const Row& row : rows) {
        std::mt19937 random(5);
        std::vector<float> xs(3000);
        std::vector<float> ys(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] = i > 0 ? xs[i - 1] : 0.0f;
            ys[i] = i > 0 ? ys[i - 1] : 0.0f;
            row.point(static_cast<int>(i), random, xs[i], ys[i]);
        }
        if (row.noX)
            xs.clear();
        SetPoints(xs, ys);
        m_view.m_gapsAtNaN = row.gaps;
        m_view.m_sweepBreaks = {1, 2, 3, 500, 501, 777, 1024, 2998, 2999};
        for (const char* option : {"ajd", "jb"}) {
            SCOPED_TRACE(std::string(row.what) + ", options " + option);
            SetOptions(option);
            ExpectSamePass();
            if (HasFatalFailure())
                return;
            // Stretches of every small size, on as many threads as there are stretches and on
            // fewer.
            const std::vector<SummaryContents> one = Summaries();
            for (const int stretch : {1, 2, 3, 5, 8, 13}) {
                for (const unsigned threads : {2u, 3u, 7u}) {
                    SCOPED_TRACE(testing::Message()
                                 << threads << " threads, stretches of " << stretch);
                    UseBuild({threads, stretch});
                    Paint();
                    EXPECT_TRUE(Summaries() == one);
                }
            }
            UseBuild(kBuilds[0]);
        }
    }
    m_view.m_gapsAtNaN = false;
    m_view.m_sweepBreaks.clear();
}

// Long runs of one column, which a build takes whole, beside the points one by one: runs over
// several blocks of mapped points and ending on a block's edge, swinging between rows, with
// their extremes first or last or tied, on one row, beyond the strip's rows or columns, and
// with short steps back that the runs must leave to the points. Stretches end on every kind
// of run.
TEST_F(SummaryPaintTest, RunsOfAColumnTakenWholeAreThePointsOneByOne)
{
    struct Row {
        const char* what;
        int perColumn;  // points of one x
        float (*y)(int run, int j, int perColumn);
        float back = 0.0f;  // how far every other point steps back in x
    };
    const Row rows[] = {
        {"swinging between two rows", 1500,
         [](int, int j, int) { return static_cast<float>(j % 2 * 50); }},
        {"first and last the extremes", 1000,
         [](int run, int j, int n) {
             const float swing = run % 2 == 0 ? 100.0f : -100.0f;
             return j == 0 ? swing : (j == n - 1 ? -swing : static_cast<float>(j % 7));
         }},
        {"extremes tied, ending on a plateau on one", 700,
         [](int run, int j, int n) {
             return static_cast<float>(j < n / 2 ? j % 3 : (run % 2 == 0 ? 2 : 0));
         }},
        {"one row a run", 777, [](int run, int, int) { return static_cast<float>(run % 5); }},
        {"runs of a block's length", 512,
         [](int run, int j, int) { return static_cast<float>((j * 13 + run) % 40); }},
        {"runs of a block's length and one", 513,
         [](int, int j, int) { return static_cast<float>(std::sin(j * 0.05) * 30.0); }},
        // A block's rows bar its first make its run, so an extreme there, or just after it
        // or at the block's end, must count as the run's only where it belongs to it.
        {"a block's first, second or last point alone an extreme", 2048,
         [](int run, int j, int) {
             const int block = run + j / 512;
             switch (j % 512) {
             case 0:
                 return block % 2 == 0 ? 90.0f : -90.0f;
             case 1:
                 return block % 3 == 0 ? -60.0f : 4.0f;
             case 511:
                 return block % 2 == 1 ? 70.0f : static_cast<float>(j % 5);
             default:
                 return static_cast<float>(j % 5);
             }
         }},
        {"spikes far beyond the rest", 900,
         [](int, int j, int) { return j % 450 == 3 ? 1e7f : static_cast<float>(j % 11); }},
        {"short steps back", 800, [](int, int j, int) { return static_cast<float>(j % 9); }, 1e-3f},
    };
    for (const Row& row : rows) {
        std::vector<float> xs(40000);
        std::vector<float> ys(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const int run = static_cast<int>(i) / row.perColumn;
            const int j = static_cast<int>(i) % row.perColumn;
            xs[i] = static_cast<float>(run) - (j % 2 == 1 ? row.back : 0.0f);
            ys[i] = row.y(run, j, row.perColumn);
        }
        SetPoints(xs, ys);
        for (const char* option : {"ajd", "jb", "&ajd"}) {
            SCOPED_TRACE(std::string(row.what) + ", options " + option);
            SetOptions(option);
            // Kept ranges zoomed in put rows and columns beyond the strip.
            ExpectSamePass([this, option] {
                if (option[0] == '&')
                    m_view.SetAxisRanges(10.0f, 30.0f, 2.0f, 6.0f);
            });
            if (HasFatalFailure())
                return;
            const std::vector<SummaryContents> one = Summaries();
            for (const int stretch : {511, 512, 1000, 1500, 4099}) {
                SCOPED_TRACE(testing::Message() << "stretches of " << stretch);
                UseBuild({6, stretch});
                Paint();
                EXPECT_TRUE(Summaries() == one);
            }
            UseBuild(kBuilds[0]);
        }
    }
}

// The summary is kept between passes and made again when the data (written in place and
// noted), the ranges or the plot area's size change.
TEST_F(SummaryPaintTest, SummaryFollowsTheDataTheRangesAndTheSize)
{
    std::vector<float> xs(80000);
    std::vector<float> ys(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = static_cast<float>(i);
        ys[i] = static_cast<float>(i % 5000);
    }
    SetPoints(xs, ys);
    SetOptions("ajd");
    ExpectSamePass();
    for (std::size_t i = 0; i < m_xs.size(); ++i)
        m_ys[i] = static_cast<float>(i % 3000) * -2.0f;
    m_view.NoteDataChanged();
    ExpectSamePass();
    SetOptions("&ajd");
    ExpectSamePass([this] { m_view.SetAxisRanges(1000.0f, 9000.0f, -3000.0f, -1000.0f); });
    SetOptions("ajd");
    m_view.m_height = kPlotHeight / 2;
    ExpectSamePass();
    m_view.m_height = kPlotHeight;
}

bool Inside(const CRect& rect, CPoint p)
{
    return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

// A recorded pass of many points holds what the summary draws: replayed onto a bare surface,
// its primitives set every pixel the pass set, from far fewer primitives than points, so that
// a vector picture of millions of points is the picture and not the points.
TEST_F(SummaryPaintTest, ARecordedPassHoldsThePictureInFewPrimitives)
{
    const std::size_t stripPixels = static_cast<std::size_t>(kPlotWidth + 1) * (kPlotHeight + 1);
    struct Row {
        const char* what;
        float (*y)(std::size_t i);
        std::size_t mostRecords;  // a noisy curve's dots are the pixels they cover
    };
    const Row rows[] = {
        {"smooth", [](std::size_t i) { return static_cast<float>(std::sin(i * 1e-4) * 100.0); },
         4 * kSummaryFromPoints / 10},
        {"noise", [](std::size_t i) { return static_cast<float>((i * 7) % 400); },
         stripPixels + 1000},
    };
    for (const Row& row : rows) {
        std::vector<float> xs(4 * kSummaryFromPoints);
        std::vector<float> ys(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] = static_cast<float>(i);
            ys[i] = row.y(i);
        }
        SetPoints(xs, ys);
        for (const char* option : {"jd", "j", "d", "&jd"}) {
            SCOPED_TRACE(std::string(row.what) + ", options " + option);
            SetOptions(option);
            if (option[0] == '&')
                m_view.SetAxisRanges(1000.0f, 30000.0f, 10.0f, 300.0f);
            // What the pass leaves alone stays; what it draws on is spoilt before the replay.
            Framebuffer replayed = m_view.ClientFramebuffer();
            replayed.FillRect(m_view.PlotStripRect(), RGB(1, 2, 3));
            m_view.RecordNextPaint();
            Paint();
            const std::vector<PaintRecord>& records = m_view.RecordedPaint();
            for (const PaintRecord& record : records) {
                if (record.kind == PaintRecord::Kind::Fill)
                    replayed.FillRect(record.rect, record.colour);
                else if (record.kind == PaintRecord::Kind::Line)
                    replayed.DrawLine(record.from.x, record.from.y, record.to.x, record.to.y,
                                      record.colour, record.clip);
                else if (record.kind == PaintRecord::Kind::Pixel &&
                         Inside(record.clip, record.from))
                    replayed.SetPixel(record.from.x, record.from.y, record.colour);
            }
            EXPECT_LT(records.size(), row.mostRecords);
            for (int py = 0; py < kClientHeight; ++py)
                for (int px = 0; px < kClientWidth; ++px)
                    ASSERT_EQ(replayed.GetPixel(px, py), Pixel(px, py))
                        << "at " << px << ", " << py;
        }
    }
}

}  // namespace
