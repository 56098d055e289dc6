// The paint pass: clearing the plot strip, ranging the axes from the data, and drawing the
// grid when it is on, the axes, the joined curve, the markers and the dots as the plot
// options ask.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Processor.h"
#include "plot/PlotView.h"

namespace {

constexpr int kSmallMarker = 1;  // half-size of the "p" marker
constexpr int kLargeMarker = 3;  // half-size of the "b" marker

// The offsets a dot or a marker's line of `size` pixels covers about its pixel: the pixel
// itself for 1, it and the next for 2, one either side for 3.
int FirstOffset(int size) { return -(size - 1) / 2; }
int LastOffset(int size) { return size / 2; }

}  // namespace

BOOL CPlotView::HasOption(char letter) const
{
    if (letter == '\0')
        return FALSE;
    // Only the text up to its NUL counts, and never anything past the field.
    const char* end = std::find(m_options, m_options + kOptionsSize, '\0');
    return std::find(m_options, end, letter) != end;
}

CRect CPlotView::FrameRect() const
{
    // Where the frame's lines are drawn, each corner's pixel included.
    const int left = DataToPixelX(m_xMin);
    const int right = DataToPixelX(m_xMax);
    const int bottom = DataToPixelY(m_yMin);
    const int top = DataToPixelY(m_yMax);
    return CRect(std::min(left, right), std::min(top, bottom), std::max(left, right) + 1,
                 std::max(top, bottom) + 1);
}

CRect CPlotView::PlotStripRect() const
{
    return CRect(1, m_top - kPlotStripOffset, m_width + kPlotLeft + kPlotRightMargin,
                 m_height + m_top + kPlotBottomMargin);
}

void CPlotView::ClearPlotArea()
{
    // The plot area with its margins reaches the client area's right and bottom edges; the
    // left column and the control strip above stay as they are.
    CClientDC dc(this);
    const CRect strip = PlotStripRect();
    HRGN region = CreateRectRgn(strip.left, strip.top, strip.right, strip.bottom);
    HBRUSH brush = CreateSolidBrush(m_backgroundColour);
    FillRgn(dc, region, brush);
    DeleteObject(region);
    DeleteObject(brush);
}

void CPlotView::DrawPlot()
{
    // Nothing clears what lands outside the strip (the next pass least of all), so nothing
    // may land there: a curve running above the plot would be left between the controls.
    struct PassClip {
        explicit PassClip(CPlotView& view) : m_view(view)
        {
            view.m_pass.clip = view.PlotStripRect();
        }
        ~PassClip() { m_view.m_pass.clip.reset(); }
        CPlotView& m_view;
    } clip(*this);

    const BOOL markers = HasOption('p') || HasOption('b');
    const int markerSize = HasOption('b') ? kLargeMarker : kSmallMarker;
    const BOOL curve = HasOption('j');
    const BOOL dots = HasOption('d');
    const BOOL origin = HasOption('0') || m_includeOrigin;
    const BOOL keepRanges = HasOption('&');

    // Without y values there are no points to draw.
    const int count = m_yValues ? m_count : 0;
    // Many points are drawn from the pass's summary, and their extents found once. A recorded
    // pass draws from it too: the summary sets the same pixels, so a vector picture of millions
    // of points holds what they show rather than every point.
    const bool summarised = count > 0 && count >= m_summaryFrom;
    // The curves after the first in the palette of the plot's background as it is now.
    for (std::size_t k = 0; k < m_moreCurves.size(); ++k)
        m_moreCurves[k].colour =
            CurveColourFor(static_cast<int>(k) + 1, m_curveColour, m_backgroundColour);
    // The axes take in every curve shown; with none shown, all of them, so that hiding the
    // curves does not move the view.
    bool anyShown = CurveShown(0);
    for (const MoreCurve& c : m_moreCurves)
        anyShown = anyShown || c.shown;
    float xLo = 0.0f;
    float xHi = 0.0f;
    float yLo = 0.0f;
    float yHi = 0.0f;
    bool found = false;
    const auto takeIn = [&](const ViewRanges& e) {
        xLo = found ? std::min(xLo, e.xMin) : e.xMin;
        xHi = found ? std::max(xHi, e.xMax) : e.xMax;
        yLo = found ? std::min(yLo, e.yMin) : e.yMin;
        yHi = found ? std::max(yHi, e.yMax) : e.yMax;
        found = true;
    };
    const ViewRanges first = CurveExtent(summarised);
    if (!anyShown || CurveShown(0))
        takeIn(first);
    for (std::size_t k = 0; k < m_moreCurves.size(); ++k) {
        SwapCurve(k);
        const ViewRanges e = CurveExtent(m_yValues && m_count > 0 && m_count >= m_summaryFrom);
        SwapCurve(k);
        if (!anyShown || m_moreCurves[k].shown)
            takeIn(e);
    }
    if (origin) {
        const float zeroX = ZeroX();
        const float zeroY = ZeroY();
        // 1970 is no origin of a time axis: Include Origin takes in the zero of y alone there.
        if (!m_xTime && xLo > zeroX)
            xLo = zeroX;
        if (!m_xTime && xHi < zeroX)
            xHi = zeroX;
        if (yLo > zeroY)
            yLo = zeroY;
        if (yHi < zeroY)
            yHi = zeroY;
    }
    // Kept ranges still take the pen-up threshold from the data's x extent.
    if (!keepRanges)
        SetAxisRanges(xLo, xHi, yLo, yHi);

    // Under everything else, the axes included: the frame and every mark keep their colour
    // where a grid line meets them, and so do the curve, the markers and the dots.
    if (m_showGrid && HasOption('a'))
        DrawGrid();
    if (HasOption('a')) {
        DrawFrame();
        DrawXTicks();
        DrawYTicks();
        DrawAxisOffsets();
    }
    // The data within the frame alone, when the user prefers the tick labels and margins
    // kept clear of it.
    if (m_clipToFrame) {
        const CRect strip = *m_pass.clip;
        const CRect frame = FrameRect();
        m_pass.clip =
            CRect(std::max(strip.left, frame.left), std::max(strip.top, frame.top),
                  std::min(strip.right, frame.right), std::min(strip.bottom, frame.bottom));
    }
    const bool drawsCurve = curve && !m_linesOff;
    // Every curve lifts its pen at half the x extent the axes were ranged on.
    const double extent = static_cast<double>(xLo) - xHi;
    if (CurveShown(0))
        DrawShownCurve(extent, summarised, drawsCurve, markers, dots, markerSize);
    for (std::size_t k = 0; k < m_moreCurves.size(); ++k) {
        if (!m_moreCurves[k].shown)
            continue;
        SwapCurve(k);
        DrawShownCurve(extent, m_yValues && m_count > 0 && m_count >= m_summaryFrom, drawsCurve,
                       markers, dots, markerSize);
        SwapCurve(k);
    }
    m_legendEntries.clear();
    m_legendRect = CRect(0, 0, 0, 0);
    const bool named = !m_moreCurves.empty() || m_axisNames;
    if (named && HasOption('a') && !m_xName.empty())
        DrawXName();
    if (m_moreCurves.empty() && m_axisNames && HasOption('a') && !m_yName.empty())
        DrawYName();
    if (!m_moreCurves.empty() && m_showLegend)
        DrawLegend();
}

void CPlotView::SwapCurve(std::size_t index)
{
    MoreCurve& c = m_moreCurves[index];
    std::swap(m_xValues, c.x);
    std::swap(m_yValues, c.y);
    std::swap(m_count, c.count);
    std::swap(m_dataGeneration, c.generation);
    std::swap(m_sweepBreaks, c.sweepBreaks);
    std::swap(m_curveColour, c.colour);
    std::swap(m_pass.summary, c.summary);
    std::swap(m_pass.extent, c.extent);
    std::swap(m_pass.gapsFoundFor, c.gapsFoundFor);
    std::swap(m_pass.gapsFound, c.gapsFound);
    std::swap(m_pass.hasGaps, c.hasGaps);
}

ViewRanges CPlotView::CurveExtent(bool summarised)
{
    if (summarised && m_pass.extent.found && m_pass.extent.data == CurrentData())
        return m_pass.extent.ranges;
    ViewRanges e{0.0f, 0.0f, 0.0f, 0.0f};
    FindDataRange(m_xValues, m_count, &e.xMin, &e.xMax);
    FindDataRange(m_yValues, m_count, &e.yMin, &e.yMax);
    if (summarised)
        m_pass.extent = {true, CurrentData(), e};
    return e;
}

void CPlotView::DrawShownCurve(double extent, bool summarised, bool drawsCurve, BOOL markers,
                               BOOL dots, int markerSize)
{
    const int count = m_yValues ? m_count : 0;
    // Among several curves the dots and markers take the curve's colour, which tells them
    // apart; a curve alone keeps the plot's own dot colour.
    const bool several = !m_moreCurves.empty();
    const COLORREF dotColour = m_dotColour;
    if (several) {
        m_dotColour = m_curveColour;
        m_penColour = m_curveColour;
    }
    struct RestoreDots {
        ~RestoreDots() { view.m_dotColour = colour; }
        CPlotView& view;
        COLORREF colour;
    } restore{*this, dotColour};
    if (summarised && (drawsCurve || dots || markers)) {
        const PassSummary& summary = Summary(extent);
        if (drawsCurve) {
            m_penColour = m_curveColour;
            if (summary.curveReduced) {
                DrawSummaryCurve(summary);
            } else {
                MapPoints(count);
                DrawCurve(extent);
            }
        }
        if (markers)
            DrawSummaryMarkers(summary, markerSize);
        if (dots)
            DrawSummaryDots(summary);
        return;
    }
    if (count > 0 && (drawsCurve || dots))
        MapPoints(count);
    if (drawsCurve) {
        m_penColour = m_curveColour;
        if (count > 0)
            DrawCurve(extent);
    }
    if (markers) {
        for (int i = 0; i < count; ++i)
            DrawMarker(PointX(i), m_yValues[i], markerSize);
    }
    if (dots && count > 0)
        DrawDots();
}

// Each point's pixel, mapped once for the curve and the dots alike.
namespace {

// Points first .. first + count of the arrays into mapped[0 .. count).
void MapArraysScalar(const CPlotView::PixelMapping& mapping, const float* x, const float* y,
                     int first, int count, CPoint* mapped)
{
    y += first;
    if (x) {
        x += first;
        for (int i = 0; i < count; ++i)
            mapped[i] = CPoint(mapping.Column(x[i]), mapping.Row(y[i]));
    } else {
        for (int i = 0; i < count; ++i)
            mapped[i] = CPoint(mapping.Column(static_cast<float>(first + i)), mapping.Row(y[i]));
    }
}

#ifdef TRAZEL_AVX2_PATHS

// Four points at a time in AVX2, with the same IEEE operations in the same order as Column and
// Row (a subtraction, a multiplication and an addition in double, never fused), so the same
// pixels. The limits are max and min, whose operand order makes them the scalar tests: max
// gives its second operand for NaN and for equal values, min its second for equal values, and
// equal values truncate to the same int.
__attribute__((target("avx2"))) inline __m128i LimitAndTruncate4(__m256d pixel, __m256d low,
                                                                 __m256d high)
{
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(pixel, low), high));
}

__attribute__((target("avx2"))) void MapArraysAvx2(const CPlotView::PixelMapping& mapping,
                                                   const float* x, const float* y, int first,
                                                   int count, CPoint* mapped)
{
    y += first;
    if (x)
        x += first;
    const __m256d xMin = _mm256_set1_pd(mapping.xMin);
    const __m256d xScale = _mm256_set1_pd(mapping.xScale);
    const __m256d left = _mm256_set1_pd(mapping.left);
    const __m256d yMin = _mm256_set1_pd(mapping.yMin);
    const __m256d yScale = _mm256_set1_pd(mapping.yScale);
    const __m256d bottom = _mm256_set1_pd(mapping.bottom);
    const __m256d minColumn = _mm256_set1_pd(kMinPixelColumn);
    const __m256d maxColumn = _mm256_set1_pd(kMaxPixelColumn);
    const __m256d minRow = _mm256_set1_pd(kMinPixelRow);
    const __m256d maxRow = _mm256_set1_pd(mapping.maxRow);
    __m128i index = _mm_setr_epi32(first, first + 1, first + 2, first + 3);
    const __m128i four = _mm_set1_epi32(4);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d xs =
            x ? _mm256_cvtps_pd(_mm_loadu_ps(x + i)) : _mm256_cvtps_pd(_mm_cvtepi32_ps(index));
        const __m256d ys = _mm256_cvtps_pd(_mm_loadu_ps(y + i));
        const __m128i columns =
            LimitAndTruncate4(_mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(xs, xMin), xScale), left),
                              minColumn, maxColumn);
        const __m128i rows = LimitAndTruncate4(
            _mm256_add_pd(_mm256_mul_pd(_mm256_sub_pd(ys, yMin), yScale), bottom), minRow, maxRow);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mapped + i), _mm_unpacklo_epi32(columns, rows));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mapped + i + 2),
                         _mm_unpackhi_epi32(columns, rows));
        index = _mm_add_epi32(index, four);
    }
    for (; i < count; ++i)
        mapped[i] =
            CPoint(mapping.Column(x ? x[i] : static_cast<float>(first + i)), mapping.Row(y[i]));
}
#endif

void MapArrays(const CPlotView::PixelMapping& mapping, const float* x, const float* y, int first,
               int count, CPoint* mapped)
{
#ifdef TRAZEL_AVX2_PATHS
    if (ProcessorHasAvx2()) {
        MapArraysAvx2(mapping, x, y, first, count, mapped);
        return;
    }
#endif
    MapArraysScalar(mapping, x, y, first, count, mapped);
}

}  // namespace

void CPlotView::MapPoints(int count)
{
    const PixelMapping mapping = CurrentMapping();
    m_pass.mappedPoints.resize(static_cast<std::size_t>(count));
    MapArrays(mapping, m_xValues, m_yValues, 0, count, m_pass.mappedPoints.data());
}

namespace {

// The first i at or after `from` where xs[i] < xs[i - 1], or count. A step that is not to a
// smaller x (NaN included) has a difference in double of zero or more, or NaN, which is never
// below a threshold of zero or less.
int NextStepBack(const float* xs, int from, int count)
{
    int i = from;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128 here = _mm_loadu_ps(xs + i);
        const __m128 before = _mm_loadu_ps(xs + i - 1);
        if (const int back = _mm_movemask_ps(_mm_cmplt_ps(here, before)))
            return i + std::countr_zero(static_cast<unsigned>(back));
    }
#endif
    for (; i < count; ++i) {
        if (xs[i] < xs[i - 1])
            return i;
    }
    return count;
}

}  // namespace

// The curve is PlotTo from point to point, drawn through one context and one pen for the
// whole sweep: the same lines in the same order, each from the pen's position to the next
// point's pixel, without a context, a clip and a pen made and dropped for every segment.
bool CPlotView::HasGaps()
{
    if (!m_gapsAtNaN)
        return false;
    const DataKey data = CurrentData();
    if (!(m_pass.gapsFound && m_pass.gapsFoundFor == data)) {
        m_pass.gapsFound = true;
        m_pass.gapsFoundFor = data;
        m_pass.hasGaps = false;
        for (int i = 0; i < m_count && m_yValues && !m_pass.hasGaps; ++i)
            m_pass.hasGaps = IsGap(i);
    }
    return m_pass.hasGaps;
}

// Points from..to of one sweep as polylines, the pen lifted before each break and over each
// gap.
void CPlotView::DrawSweep(CDC& dc, const CPoint* mapped, int from, int to, bool gaps)
{
    if (!m_sweepBreaks.empty()) {
        auto next = std::upper_bound(m_sweepBreaks.begin(), m_sweepBreaks.end(),
                                     static_cast<std::size_t>(from));
        while (next != m_sweepBreaks.end() && *next < static_cast<std::size_t>(to)) {
            const int at = static_cast<int>(*next++);
            DrawPieces(dc, mapped, from, at, gaps);
            from = at;
        }
    }
    DrawPieces(dc, mapped, from, to, gaps);
}

void CPlotView::DrawPieces(CDC& dc, const CPoint* mapped, int from, int to, bool gaps)
{
    if (!gaps) {
        dc.Polyline(mapped + from, to - from);
        return;
    }
    int start = from;
    for (int i = from; i < to; ++i) {
        if (IsGap(i)) {
            dc.Polyline(mapped + start, i - start);
            start = i + 1;
        }
    }
    dc.Polyline(mapped + start, to - start);
}

void CPlotView::DrawCurve(double extent)
{
    const int count = static_cast<int>(m_pass.mappedPoints.size());
    const CPoint* mapped = m_pass.mappedPoints.data();
    CClientDC dc(this);
    ApplyPassClip(dc);
    CPen pen(PS_SOLID, 1, m_penColour);
    CPen* previousPen = dc.SelectObject(&pen);
    // A step back in x by more than half the extent starts a new sweep: the pen is lifted
    // instead of drawing the return line.
    const double threshold = extent * 0.5;
    const bool gaps = HasGaps();
    int sweepStart = 0;
    // Without an x array x is the index, which never steps back.
    if (const float* xs = m_xValues) {
        // The threshold is never above zero, so only a step to a smaller x can start a sweep:
        // the search for those runs four floats at a time, and the test in double is made for
        // them alone.
        const bool backOnly = !(threshold > 0.0);
        for (int i = backOnly ? NextStepBack(xs, 1, count) : 1; i < count;
             i = backOnly ? NextStepBack(xs, i + 1, count) : i + 1) {
            if (static_cast<double>(xs[i]) - xs[i - 1] < threshold) {
                DrawSweep(dc, mapped, sweepStart, i, gaps);
                sweepStart = i;
            }
        }
    }
    DrawSweep(dc, mapped, sweepStart, count, gaps);
    m_penX = mapped[count - 1].x;
    m_penY = mapped[count - 1].y;
    dc.SelectObject(previousPen);
    pen.DeleteObject();
}

// Every point's dot, as PlotDot sets it, through one context.
void CPlotView::DrawDots()
{
    DrawDotPixels(m_pass.mappedPoints.data(), static_cast<int>(m_pass.mappedPoints.size()));
}

void CPlotView::DrawDotPixels(const CPoint* points, int count)
{
    CClientDC dc(this);
    ApplyPassClip(dc);
    if (m_dotSize <= 1) {
        dc.SetPixels(points, count, m_dotColour);
        return;
    }
    // A bigger dot is its pixel's block, set as the pixels of every point moved by one offset
    // after another.
    std::vector<CPoint> moved(static_cast<std::size_t>(count));
    for (int dy = FirstOffset(m_dotSize); dy <= LastOffset(m_dotSize); ++dy) {
        for (int dx = FirstOffset(m_dotSize); dx <= LastOffset(m_dotSize); ++dx) {
            for (int i = 0; i < count; ++i)
                moved[static_cast<std::size_t>(i)] = CPoint(points[i].x + dx, points[i].y + dy);
            dc.SetPixels(moved.data(), count, m_dotColour);
        }
    }
}

void CPlotView::WidenMarker(CDC& dc, CPoint centre, int h) const
{
    for (int o = FirstOffset(m_dotSize); o <= LastOffset(m_dotSize); ++o) {
        if (o == 0)
            continue;
        dc.MoveTo(centre.x - h, centre.y + o);
        dc.LineTo(centre.x + h, centre.y + o);
        dc.MoveTo(centre.x + o, centre.y - h);
        dc.LineTo(centre.x + o, centre.y + h);
    }
}

namespace {

// What a build of the summary reads, the same for every stretch of the points: the same
// mapping and the same pen-up test as MapPoints and DrawCurve.
struct SummarySource {
    CPlotView::PixelMapping mapping;
    const float* x;  // nullptr: x is the point's index
    const float* y;
    int count;
    double threshold;
    const std::vector<std::size_t>& breaks;
    bool gaps;
    // Whether runs of one column may be taken whole: never where a step forward could begin a
    // sweep, nor where the columns of points in order of x might not be in order.
    bool runs;

    bool IsGap(int i) const { return y[i] != y[i] || (x && x[i] != x[i]); }
    int Column(int i) const { return mapping.Column(x ? x[i] : static_cast<float>(i)); }
    // A long step back begins a sweep (never for the first point, nor without x).
    bool StepsBack(int i) const
    {
        return i > 0 && x && static_cast<double>(x[i]) - x[i - 1] < threshold;
    }
    bool BreaksAt(int i) const
    {
        return i > 0 && std::binary_search(breaks.begin(), breaks.end(), std::size_t(i));
    }
    // Whether a stretch of the points may begin at i > 0, leaving the one before it a reducer
    // in the state a single pass over every point would have there: a sweep begins at i, or a
    // gap is at i or just before it, or i starts a run of a column of its own. No run then
    // spans the two stretches, the run that ends before i is written out as the single pass
    // writes it (as a sweep's last run only where the sweep ends), and the first point of a
    // run never repeats the one written before it, so that nothing joins the two outputs.
    bool StretchMayStartAt(int i) const
    {
        return StepsBack(i) || BreaksAt(i) || (gaps && (IsGap(i) || IsGap(i - 1))) ||
               Column(i) != Column(i - 1);
    }
    // Where the stretch nominally from `from` to `until` begins: the first i in that range
    // where one may, or `until` when none may (the stretch is then empty, the one before it
    // going on).
    int StretchStart(int from, int until) const
    {
        if (from == 0)
            return 0;
        for (int i = from; i < until; ++i) {
            if (StretchMayStartAt(i))
                return i;
        }
        return until;
    }
};

// Points first .. first + count of y into their rows, as MapArrays maps them.
void MapRowsScalar(const CPlotView::PixelMapping& mapping, const float* y, int first, int count,
                   int* rows)
{
    for (int i = 0; i < count; ++i)
        rows[i] = mapping.Row(y[first + i]);
}

#ifdef TRAZEL_AVX2_PATHS
// The mapping's terms, eight rows at a time.
struct RowTerms8 {
    __m256d yMin, yScale, bottom, minRow, maxRow;
};

__attribute__((target("avx2"))) inline RowTerms8 RowTerms(const CPlotView::PixelMapping& mapping)
{
    return {_mm256_set1_pd(mapping.yMin), _mm256_set1_pd(mapping.yScale),
            _mm256_set1_pd(mapping.bottom), _mm256_set1_pd(kMinPixelRow),
            _mm256_set1_pd(mapping.maxRow)};
}

__attribute__((target("avx2"))) inline __m256i Rows8(const RowTerms8& t, const float* y)
{
    const __m256 ys = _mm256_loadu_ps(y);
    const __m128i low = LimitAndTruncate4(
        _mm256_add_pd(
            _mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(ys)), t.yMin),
                          t.yScale),
            t.bottom),
        t.minRow, t.maxRow);
    const __m128i high = LimitAndTruncate4(
        _mm256_add_pd(
            _mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(ys, 1)), t.yMin),
                          t.yScale),
            t.bottom),
        t.minRow, t.maxRow);
    return _mm256_set_m128i(high, low);
}

__attribute__((target("avx2"))) void MapRowsAvx2(const CPlotView::PixelMapping& mapping,
                                                 const float* y, int first, int count, int* rows)
{
    y += first;
    const RowTerms8 terms = RowTerms(mapping);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows + i), Rows8(terms, y + i));
    for (; i < count; ++i)
        rows[i] = mapping.Row(y[i]);
}

// As MapRowsAvx2, count >= 8, with the lowest and the highest of rows[1 .. count) found on the
// way: the rows are still in registers, so the bounds cost no pass of their own.
__attribute__((target("avx2"))) void MapRunRowsAvx2(const CPlotView::PixelMapping& mapping,
                                                    const float* y, int first, int count, int* rows,
                                                    int& low, int& high)
{
    y += first;
    const RowTerms8 terms = RowTerms(mapping);
    const __m256i head = Rows8(terms, y);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows), head);
    // The first row is not the run's: its lane takes the second row instead.
    __m256i lows = _mm256_blend_epi32(head, _mm256_shuffle_epi32(head, 0x55), 0x01);
    __m256i highs = lows;
    int i = 8;
    for (; i + 8 <= count; i += 8) {
        const __m256i v = Rows8(terms, y + i);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows + i), v);
        lows = _mm256_min_epi32(lows, v);
        highs = _mm256_max_epi32(highs, v);
    }
    FoldLowAndHigh(lows, highs, low, high);
    for (; i < count; ++i) {
        rows[i] = mapping.Row(y[i]);
        low = std::min(low, rows[i]);
        high = std::max(high, rows[i]);
    }
}
#endif

void MapRows(const CPlotView::PixelMapping& mapping, const float* y, int first, int count,
             int* rows)
{
#ifdef TRAZEL_AVX2_PATHS
    if (ProcessorHasAvx2()) {
        MapRowsAvx2(mapping, y, first, count, rows);
        return;
    }
#endif
    MapRowsScalar(mapping, y, first, count, rows);
}

// As MapRows, count >= 2, with the lowest and the highest of rows[1 .. count).
void MapRunRows(const CPlotView::PixelMapping& mapping, const float* y, int first, int count,
                int* rows, int& low, int& high)
{
#ifdef TRAZEL_AVX2_PATHS
    if (ProcessorHasAvx2() && count >= 8) {
        MapRunRowsAvx2(mapping, y, first, count, rows, low, high);
        return;
    }
#endif
    MapRowsScalar(mapping, y, first, count, rows);
    low = high = rows[1];
    for (int i = 2; i < count; ++i) {
        low = std::min(low, rows[i]);
        high = std::max(high, rows[i]);
    }
}

// Whether xs[i] >= xs[i - 1] for every i in from .. to: never a step to a smaller x, nor a NaN.
bool InOrder(const float* xs, int from, int to)
{
    int i = from;
#if defined(__SSE2__)
    for (; i + 4 <= to; i += 4) {
        const __m128 here = _mm_loadu_ps(xs + i);
        const __m128 before = _mm_loadu_ps(xs + i - 1);
        if (_mm_movemask_ps(_mm_cmpge_ps(here, before)) != 0xF)
            return false;
    }
#endif
    for (; i < to; ++i) {
        if (!(xs[i] >= xs[i - 1]))
            return false;
    }
    return true;
}

bool AnyNaN(const float* values, int from, int to)
{
    int i = from;
#if defined(__SSE2__)
    for (; i + 4 <= to; i += 4) {
        const __m128 v = _mm_loadu_ps(values + i);
        if (_mm_movemask_ps(_mm_cmpunord_ps(v, v)) != 0)
            return true;
    }
#endif
    for (; i < to; ++i) {
        if (values[i] != values[i])
            return true;
    }
    return false;
}

// The summary of the points from `from` on, up to the first point at or after `until` where a
// stretch may begin (or the end): the reduced curve and each sweep's start appended, the
// positions taken into `pixels`. The points are mapped a block at a time, as MapPoints maps
// them. A block whose points keep x in order, with no break, gap or long step back among
// them, goes a run of one column at a time: the run's end is found from a few columns, the
// rows alone are mapped, and the reducer and the pixel set take the run whole. Any other block
// goes point by point.
class StretchSummary {
public:
    StretchSummary(const SummarySource& in, int from, int until, std::vector<CPoint>& curve,
                   std::vector<std::size_t>& sweepStarts, PixelSet& pixels)
        : m_in(in), m_from(from), m_until(until), m_curve(curve), m_sweepStarts(sweepStarts),
          m_pixels(pixels), m_reducer(curve),
          m_nextBreak(std::lower_bound(in.breaks.begin(), in.breaks.end(), std::size_t(from)))
    {}
    // Where it stops.
    int Build()
    {
        for (int blockFrom = m_from; blockFrom < m_in.count; blockFrom += kBlock) {
            const int blockTo = blockFrom + std::min(kBlock, m_in.count - blockFrom);
            // The x and y of the block after next are asked for while this one is worked: the
            // hardware's own look-ahead, stream by stream, left the pass waiting on memory,
            // and a block is soon done, so one block ahead comes too late. (Written here, not
            // in a function of its own, which the compiler finds to have no effect and drops.)
            if (m_in.count - blockTo > kBlock) {
                const int from = blockTo + kBlock;
                const int to = from + std::min(kBlock, m_in.count - from);
                for (int i = from; i < to; i += kFloatsPerLine) {
                    __builtin_prefetch(m_in.y + i);
                    if (m_in.x)
                        __builtin_prefetch(m_in.x + i);
                }
            }
            const int stop = TakesRuns(blockFrom, blockTo) ? ByRuns(blockFrom, blockTo)
                                                           : ByPoints(blockFrom, blockTo);
            if (stop >= 0)
                return stop;
        }
        m_reducer.Finish();
        return m_in.count;
    }

private:
    static constexpr int kBlock = 512;

    static constexpr int kFloatsPerLine = 16;

    bool TakesRuns(int blockFrom, int blockTo)
    {
        if (!m_in.runs)
            return false;
        while (m_nextBreak != m_in.breaks.end() && *m_nextBreak < std::size_t(blockFrom))
            ++m_nextBreak;
        if (m_nextBreak != m_in.breaks.end() && *m_nextBreak < std::size_t(blockTo))
            return false;
        if (m_in.gaps && (m_previousGap || AnyNaN(m_in.y, blockFrom, blockTo)))
            return false;
        // The first point has no step into it to show a NaN x.
        if (m_in.x && (m_in.x[blockFrom] != m_in.x[blockFrom] ||
                       !InOrder(m_in.x, std::max(blockFrom, 1), blockTo)))
            return false;
        // Where most points have a column of their own, the runs would cost more than the
        // points.
        const long long columns =
            std::llabs(static_cast<long long>(m_in.Column(blockTo - 1)) - m_in.Column(blockFrom));
        return columns * 8 <= blockTo - blockFrom;
    }

    // The first j after k, up to blockTo, whose column is not `column`, the column of k: the
    // columns of points in order of x are in order too, so a few of them tell.
    int RunEnd(int column, int k, int blockTo) const
    {
        if (m_in.Column(blockTo - 1) == column)
            return blockTo;
        int same = k;
        int other = k + 1;
        for (int step = 2; other < blockTo - 1 && m_in.Column(other) == column; step *= 2) {
            same = other;
            other = static_cast<int>(
                std::min<long long>(static_cast<long long>(k) + step, blockTo - 1));
        }
        while (other - same > 1) {
            const int middle = same + (other - same) / 2;
            (m_in.Column(middle) == column ? same : other) = middle;
        }
        return other;
    }

    int ByRuns(int blockFrom, int blockTo)
    {
        int rows[kBlock];
        // Most blocks of a dense curve lie in one column, and so are one run: the run's bounds
        // are then found as its rows are mapped.
        const int count = blockTo - blockFrom;
        const bool oneRun = count >= 2 && m_in.Column(blockFrom) == m_in.Column(blockTo - 1);
        int low = 0;
        int high = 0;
        if (oneRun)
            MapRunRows(m_in.mapping, m_in.y, blockFrom, count, rows, low, high);
        else
            MapRows(m_in.mapping, m_in.y, blockFrom, count, rows);
        for (int k = blockFrom; k < blockTo;) {
            const int column = m_in.Column(k);
            const int end = oneRun ? blockTo : RunEnd(column, k, blockTo);
            const CPoint p(column, rows[k - blockFrom]);
            // No sweep begins in the block, so only a change of column lets the next stretch
            // begin.
            if (k >= m_until && p.x != m_previous.x) {
                m_reducer.Cut();
                return k;
            }
            m_reducer.Add(p);
            m_pixels.Add(p);
            if (end - k > 1) {
                const int* run = rows + (k + 1 - blockFrom);
                const int length = end - k - 1;
                const RowSurvey survey =
                    oneRun ? SurveyRowsWithin(run, length, low, high) : SurveyRows(run, length);
                m_reducer.Extend(run, length, survey);
                m_pixels.AddColumn(column, run, length, survey.low, survey.high);
            }
            m_previous = CPoint(column, rows[end - 1 - blockFrom]);
            m_previousGap = false;
            k = end;
        }
        return -1;
    }

    int ByPoints(int blockFrom, int blockTo)
    {
        CPoint block[kBlock];
        MapArrays(m_in.mapping, m_in.x, m_in.y, blockFrom, blockTo - blockFrom, block);
        for (int i = blockFrom; i < blockTo; ++i) {
            const bool back = m_in.StepsBack(i);
            // A break begins a sweep, as a long step back does.
            while (m_nextBreak != m_in.breaks.end() && *m_nextBreak < static_cast<std::size_t>(i))
                ++m_nextBreak;
            const bool breaks = i > 0 && m_nextBreak != m_in.breaks.end() &&
                                *m_nextBreak == static_cast<std::size_t>(i);
            const bool gap = m_in.gaps && m_in.IsGap(i);
            const CPoint p = block[i - blockFrom];
            if (i >= m_until && (back || breaks || gap || m_previousGap || p.x != m_previous.x)) {
                // The next stretch begins here; the sweep ends here too, or goes on in it.
                if (back || breaks || gap)
                    m_reducer.Finish();
                else
                    m_reducer.Cut();
                return i;
            }
            if (back) {
                m_reducer.Finish();
                m_sweepStarts.push_back(m_curve.size());
            }
            if (breaks) {
                m_reducer.Finish();
                m_sweepStarts.push_back(m_curve.size());
            }
            // A gap ends the sweep before it and is no point of the curve; its dot lands where
            // MapPoints puts it, as in a pass over every point.
            if (gap) {
                m_reducer.Finish();
                m_sweepStarts.push_back(m_curve.size());
            } else {
                m_reducer.Add(p);
            }
            m_pixels.Add(p);
            m_previous = p;
            m_previousGap = gap;
        }
        return -1;
    }

    const SummarySource& m_in;
    const int m_from;
    const int m_until;
    std::vector<CPoint>& m_curve;
    std::vector<std::size_t>& m_sweepStarts;
    PixelSet& m_pixels;
    SweepReducer m_reducer;
    std::vector<std::size_t>::const_iterator m_nextBreak;
    CPoint m_previous;
    bool m_previousGap = false;
};

int SummariseStretch(const SummarySource& in, int from, int until, std::vector<CPoint>& curve,
                     std::vector<std::size_t>& sweepStarts, PixelSet& pixels)
{
    return StretchSummary(in, from, until, curve, sweepStarts, pixels).Build();
}

// The pieces of a build keep their room for the next one up to this many points, which the
// reduced curves of a few million pixels' worth of sweeps take; a curve that does not reduce
// (and is dropped) would otherwise leave as much again held here.
constexpr std::size_t kKeptPiecePoints = std::size_t{1} << 20;

// The summary built a stretch at a time on `threads` threads, each stretch into a piece of
// its own (the first into the summary itself) and each thread's positions into a set of its
// own, then joined in the order of the points: the curve, the sweeps and the positions of one
// pass over every point, whatever the threads.
void BuildInStretches(const SummarySource& in, int stretch, int stretches, int threads,
                      SummaryWork& work, CPlotView::PassSummary& s)
{
    work.pieces.resize(static_cast<std::size_t>(stretches));
    const auto bound = [&](int k) {
        return static_cast<int>(
            std::min(static_cast<long long>(k) * stretch, static_cast<long long>(in.count)));
    };
    std::atomic<int> next{0};
    const std::function<void(int)> task = [&](int thread) {
        PixelSet& pixels = work.pixels[static_cast<std::size_t>(thread)];
        for (int k = next++; k < stretches; k = next++) {
            SummaryPiece& piece = work.pieces[static_cast<std::size_t>(k)];
            piece.curve.clear();
            piece.sweepStarts.clear();
            const int until = bound(k + 1);
            const int from = in.StretchStart(bound(k), until);
            if (from < until)
                SummariseStretch(in, from, until, k == 0 ? s.curve : piece.curve,
                                 k == 0 ? s.sweepStarts : piece.sweepStarts, pixels);
        }
    };
    work.workers.Run(threads, task);
    std::size_t kept = 0;
    for (std::size_t k = 1; k < work.pieces.size(); ++k) {
        const SummaryPiece& piece = work.pieces[k];
        const std::size_t base = s.curve.size();
        for (const std::size_t start : piece.sweepStarts)
            s.sweepStarts.push_back(base + start);
        s.curve.insert(s.curve.end(), piece.curve.begin(), piece.curve.end());
        kept += piece.curve.capacity();
    }
    if (kept > kKeptPiecePoints)
        work.pieces.clear();
    for (std::size_t t = 1; t < static_cast<std::size_t>(threads); ++t)
        work.pixels[0].Merge(work.pixels[t]);
}

}  // namespace

const CPlotView::PassSummary& CPlotView::Summary(double extent)
{
    const PixelMapping mapping = CurrentMapping();
    const CRect strip = ClientFramebuffer().ClipRect(PlotStripRect());
    const double threshold = extent * 0.5;
    PassSummary& s = m_pass.summary;
    const auto sameMapping = [&mapping](const PixelMapping& m) {
        return m.xMin == mapping.xMin && m.xScale == mapping.xScale && m.left == mapping.left &&
               m.yMin == mapping.yMin && m.yScale == mapping.yScale && m.bottom == mapping.bottom &&
               m.maxRow == mapping.maxRow;
    };
    if (s.built && s.data == CurrentData() && sameMapping(s.mapping) && s.strip == strip &&
        s.threshold == threshold)
        return s;

    s.built = true;
    s.data = CurrentData();
    s.mapping = mapping;
    s.strip = strip;
    s.threshold = threshold;
    s.curve.clear();
    s.sweepStarts.assign(1, 0);
    s.pixels.clear();
    const int count = m_count;
    // A mapping of finite terms and a scale other than zero keeps x's order (infinities
    // included); one that does not may put a NaN among the columns.
    const bool columnsInOrder = std::isfinite(mapping.xMin) && std::isfinite(mapping.xScale) &&
                                mapping.xScale != 0.0 && std::isfinite(mapping.left);
    const SummarySource source{
        mapping,   m_xValues,     m_yValues, count,
        threshold, m_sweepBreaks, HasGaps(), m_summaryRuns && columnsInOrder && !(threshold > 0.0)};
    // The stretches and the threads that build them: as many threads as asked or as the
    // hardware has, never more than there are stretches.
    const int stretch = std::max(1, m_summaryStretch);
    const int stretches = count / stretch + (count % stretch != 0);
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const int threads =
        std::min(static_cast<long long>(m_summaryThreads ? m_summaryThreads : hardware),
                 static_cast<long long>(stretches));
    // A marker reaches kLargeMarker pixels from its point, so points farther from the strip
    // than that leave it as it is.
    const CRect near = strip.IsRectEmpty()
                           ? CRect(0, 0, 0, 0)
                           : CRect(strip.left - kLargeMarker, strip.top - kLargeMarker,
                                   strip.right + kLargeMarker, strip.bottom + kLargeMarker);
    std::vector<PixelSet>& pixels = m_summaryWork.pixels;
    pixels.resize(static_cast<std::size_t>(std::max(threads, 1)));
    for (PixelSet& set : pixels)
        set.Reset(near);
    if (threads <= 1) {
        SummariseStretch(source, 0, count, s.curve, s.sweepStarts, pixels[0]);
    } else {
        BuildInStretches(source, stretch, stretches, threads, m_summaryWork, s);
    }
    pixels[0].AppendTo(s.pixels);
    // Points that mostly change column on every step reduce to about as many: the curve is
    // then drawn from all of them, as a pass over few points draws it.
    s.curveReduced = s.curve.size() <= static_cast<std::size_t>(count) / 2;
    if (!s.curveReduced) {
        s.curve.clear();
        s.curve.shrink_to_fit();
    }
    return s;
}

// The reduced sweeps, each its own polyline as in DrawCurve; the pen ends on the last point.
void CPlotView::DrawSummaryCurve(const PassSummary& summary)
{
    CClientDC dc(this);
    ApplyPassClip(dc);
    CPen pen(PS_SOLID, 1, m_penColour);
    CPen* previousPen = dc.SelectObject(&pen);
    const std::size_t sweeps = summary.sweepStarts.size();
    for (std::size_t k = 0; k < sweeps; ++k) {
        const std::size_t from = summary.sweepStarts[k];
        const std::size_t to = k + 1 < sweeps ? summary.sweepStarts[k + 1] : summary.curve.size();
        dc.Polyline(summary.curve.data() + from, static_cast<int>(to - from));
    }
    const int last = m_count - 1;
    m_penX = DataToPixelX(PointX(last));
    m_penY = DataToPixelY(m_yValues[last]);
    dc.SelectObject(previousPen);
    pen.DeleteObject();
}

// DrawMarker's two lines at each distinct position, in one colour, so the order of the
// points does not matter; the pen is then left where the last point's marker leaves it.
void CPlotView::DrawSummaryMarkers(const PassSummary& summary, int h)
{
    {
        CClientDC dc(this);
        ApplyPassClip(dc);
        CPen pen(PS_SOLID, 1, m_penColour);
        CPen* previousPen = dc.SelectObject(&pen);
        for (const CPoint& p : summary.pixels) {
            dc.MoveTo(p.x - h, p.y);
            dc.LineTo(p.x + h, p.y);
            dc.MoveTo(p.x, p.y - h);
            dc.LineTo(p.x, p.y + h);
            if (m_dotSize > 1)
                WidenMarker(dc, p, h);
        }
        dc.SelectObject(previousPen);
        pen.DeleteObject();
    }
    const int last = m_count - 1;
    PlotTo(PointX(last), m_yValues[last], 0);
    StepPen(-h, 0, 0);
    StepPen(2 * h, 0, 0);
    StepPen(-h, -h, 0);
    StepPen(0, 2 * h, 0);
}

void CPlotView::DrawSummaryDots(const PassSummary& summary)
{
    DrawDotPixels(summary.pixels.data(), static_cast<int>(summary.pixels.size()));
}

void CPlotView::DrawMarker(float x, float y, int h)
{
    PlotTo(x, y, 0);
    const CPoint centre(m_penX, m_penY);
    StepPen(-h, 0, 0);
    StepPen(2 * h, 0, 1);
    StepPen(-h, -h, 0);
    StepPen(0, 2 * h, 1);
    if (m_dotSize > 1) {
        CClientDC dc(this);
        ApplyPassClip(dc);
        CPen pen(PS_SOLID, 1, m_penColour);
        CPen* previousPen = dc.SelectObject(&pen);
        WidenMarker(dc, centre, h);
        dc.SelectObject(previousPen);
        pen.DeleteObject();
    }
}

void CPlotView::PlotDot(float x, float y, COLORREF colour)
{
    CClientDC dc(this);
    ApplyPassClip(dc);
    dc.SetPixel(DataToPixelX(x), DataToPixelY(y), colour);
}

void CPlotView::OnPaint()
{
    // The paint cycle validates the window whether or not anything is drawn.
    CPaintDC paint(this);
    if (!m_needsPaint)
        return;
    // A picture asked for is this pass's primitives: the clearing and the plot, nothing of
    // what the mouse draws between passes.
    PaintRecording recording(*this, TakePaintRecordRequest());
    m_beforeFirstPaint = 0;
    ClearPlotArea();
    DrawPlot();
    // The clearing wiped the crosshair.
    m_crossX = 0;
    m_crossY = 0;
    m_needsPaint = 0;
}
