#pragma once
// The plot engine: the graph window's plot state, the mapping between data and pixels, axis
// ranges and ticks, tick labels, the axes, the curve and the paint pass. Every member is public
// and plain, so that the window's handlers and the tests drive them directly.
//
// Spaces are in the names: px/py are client pixels (y grows downward), x/y are data values.
// Ranges, steps, ticks and scales are stored as 32-bit floats and computed in double between
// stores; where the code rounds to float, a float variable or a named cast shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Gdi.h"
#include "platform/Types.h"
#include "plot/AxisOffset.h"
#include "plot/PixelSummary.h"
#include "plot/TickLabelFormat.h"
#include "plot/ViewRanges.h"

// Layout of the client area, in pixels.
inline constexpr int kPlotLeft = 80;
inline constexpr int kPlotTop = 70;
inline constexpr int kPlotRightMargin = 15;
inline constexpr int kPlotBottomMargin = 30;
// The plot strip starts this far above the plot area's top edge.
inline constexpr int kPlotStripOffset = 25;

inline constexpr COLORREF kAxisColour = RGB(0, 200, 0);
inline constexpr COLORREF kCurveColour = RGB(255, 255, 0);
inline constexpr COLORREF kDotColour = RGB(255, 255, 255);
inline constexpr COLORREF kLabelColour = RGB(0, 255, 0);
// Dim, so that the grid stays behind everything the plot says.
inline constexpr COLORREF kGridColour = RGB(60, 60, 60);
inline constexpr COLORREF kPlotBackground = RGB(0, 0, 0);

struct PlacedLabel;

inline constexpr int kOptionsSize = 20;  // m_options with its NUL

// Pixel rows of mapped points are limited to this band; columns to the wider one, which keeps
// every line's end a finite int whose differences fit an int. A client area taller than
// kTallClientHeight would have rows of the plot below kMaxPixelRow, so there the lowest row
// becomes kRowsBelowTallClient below the client area's bottom edge instead.
inline constexpr double kMinPixelRow = -100.0;
inline constexpr double kMaxPixelRow = 2000.0;
inline constexpr double kTallClientHeight = 1900.0;
inline constexpr double kRowsBelowTallClient = 100.0;
inline constexpr double kMinPixelColumn = -1.0e9;
inline constexpr double kMaxPixelColumn = 1.0e9;

// A tick loop stops after this many ticks, which no sane plot reaches, or sooner where adding
// the step no longer moves a float tick.
inline constexpr int kMaxTicks = 10000;

// From this many points on, a pass that is not being recorded draws from its summary (see
// PassSummary): below it the summary would cost more than it saves.
inline constexpr int kSummaryFromPoints = 1 << 16;
// A summary of many points is built on several threads, a stretch of this many points at a
// time (see CPlotView::Summary): a stretch is worth far more than handing it to a thread.
inline constexpr int kSummaryStretchPoints = 1 << 17;

// The most curves one plot draws: the first and the ones after it.
inline constexpr int kMostCurves = 64;

// The colour of curve `index` (0 the first) when a plot draws several: the first keeps
// `firstColour` (the curve colour of the plot's scheme), the others go round a palette chosen
// to read on the plot's background, the dark one or the light one.
COLORREF CurveColourFor(int index, COLORREF firstColour, COLORREF background);

class CPlotView : public CDialog {
public:
    CPlotView(UINT templateId, CWnd* parent);

    // Mapping. Pixel to data, without limits: the int difference (taken in 64 bits, the
    // same value wherever the int one fits), then the division and the addition in double.
    double PixelToDataX(int px) const
    {
        const std::int64_t fromLeft = static_cast<std::int64_t>(px) - m_left;
        return static_cast<double>(fromLeft) / m_xScale + m_xMin;
    }
    // Measured from the plot area's bottom edge, where m_yMin lies.
    double PixelToDataY(int py) const
    {
        const std::int64_t fromBottom = static_cast<std::int64_t>(py) - m_height - m_top;
        return static_cast<double>(fromBottom) / m_yScale + m_yMin;
    }
    // The pixel a data point maps to, as PlotTo, PlotDot and the snapped cursor use it: in
    // double from the float members, limited (which also catches NaN), truncated toward zero.
    int DataToPixelX(float x) const
    {
        const double px = (static_cast<double>(x) - m_xMin) * m_xScale + m_left;
        return LimitAndTruncate(px, kMinPixelColumn, kMaxPixelColumn);
    }
    int DataToPixelY(float y) const
    {
        const int bottom = m_top + m_height;  // the int sum first
        const double py = (static_cast<double>(y) - m_yMin) * m_yScale + bottom;
        return LimitAndTruncate(py, kMinPixelRow, MaxPixelRow());
    }
    // The lowest row a point may map to, for the client height that the plot area was laid
    // out for (in double: the members may hold anything).
    double MaxPixelRow() const
    {
        const double clientHeight = static_cast<double>(m_top) + m_height + kPlotBottomMargin;
        return clientHeight > kTallClientHeight ? clientHeight + kRowsBelowTallClient
                                                : kMaxPixelRow;
    }
    // NaN fails `>= low` and so takes the low limit; the int conversion is then always in range.
    static int LimitAndTruncate(double pixel, double low, double high)
    {
        if (!(pixel >= low))
            pixel = low;
        if (pixel > high)
            pixel = high;
        return static_cast<int>(pixel);
    }
    // DataToPixelX and DataToPixelY with the members read once, for a loop over many points
    // that draws between the reads: the same arithmetic, so the same pixels.
    struct PixelMapping {
        double xMin, xScale, left;
        double yMin, yScale, bottom, maxRow;
        int Column(float x) const
        {
            return LimitAndTruncate((static_cast<double>(x) - xMin) * xScale + left,
                                    kMinPixelColumn, kMaxPixelColumn);
        }
        int Row(float y) const
        {
            return LimitAndTruncate((static_cast<double>(y) - yMin) * yScale + bottom, kMinPixelRow,
                                    maxRow);
        }
    };
    PixelMapping CurrentMapping() const
    {
        return {m_xMin,       m_xScale, static_cast<double>(m_left),
                m_yMin,       m_yScale, static_cast<double>(m_top + m_height),
                MaxPixelRow()};
    }
    void PlotTo(float x, float y, int draw);
    void StepPen(int dx, int dy, int draw);
    // Point i's x: m_xValues[i], or i itself without an x array.
    float PointX(int i) const { return m_xValues ? m_xValues[i] : static_cast<float>(i); }
    // Moves the pen to (px, py); with `draw` a one-pixel line in m_penColour joins the old
    // position to the new one. PlotTo and StepPen both end here.
    void MovePen(int px, int py, int draw);

    // Ranges and ticks.
    void FindDataRange(const float* values, int count, float* min, float* max);
    float ComputeTicks(float low, float high);
    void SetAxisRanges(float xLow, float xHigh, float yLow, float yHigh);
    // The both-zero case of ComputeTicks: the first tick moves on by the previous step.
    float AdvanceFirstTick();
    // log10(ratio) truncated toward zero, decided on the exact value of the ratio:
    // ComputeTicks's label digits are this plus 3. A ratio that is not a finite positive
    // number gives 0.
    static int TruncatedLog10(double ratio);

    // Tick labels.
    int DrawTickLabel(float value, int digits, int alignRight);
    // A label laid out as DrawTickLabel lays its text out: the mantissa, then for an exponent
    // "x10" and the exponent in smaller figures raised above the line. The exponent.
    int DrawLabel(const TickLabelText& label, int alignRight);
    // The label of tick t of an axis: DrawTickLabel's where the axis has no offset; with one,
    // what is left of the value once the base is taken off, with the offset's exponent.
    int DrawAxisTickLabel(float t, const AxisOffset& offset, int digits, int alignRight);
    // The text of tick t's label on an axis, with the digits ComputeTicks left: the value
    // through the axis's offset, or on a log axis with m_logValueLabels the value it stands for.
    TickLabelText TickLabelFor(float t, bool isX) const;
    // The base of each axis that has one, written once above the plot area: the y axis's at
    // its top-left corner, the x axis's at its top-right.
    void DrawAxisOffsets();
    // A label whose texts are already placed (plot/LabelLayout.h), leaving the pen and the
    // alignment as DrawLabel leaves them.
    void DrawPlacedLabel(const PlacedLabel& label);
    void DrawLabelText(const char* text);
    int LabelTextWidth(const char* text) const;

    // Axes.
    void DrawFrame();
    void DrawXTicks();
    void DrawYTicks();
    enum class TickAxis { X, Y };
    // The tick loop shared by DrawXTicks and DrawYTicks; the number of ticks drawn.
    int DrawTicks(TickAxis axis);
    // The tick after t: added in double, rounded to float, and exactly 0 where it lies
    // within a thousandth of a step of zero.
    static float NextTick(float t, float step);
    // The grid: dotted lines across the plot area at the labelled ticks of both axes, in
    // m_gridColour. The tick state is as it was before.
    void DrawGrid();

    // Curve and paint pass.
    // What ClearPlotArea fills: the plot strip from column 1 to the client area's right and
    // bottom edges, as the plot area's size gives them (right and bottom exclusive).
    CRect PlotStripRect() const;
    void ClearPlotArea();
    void DrawPlot();
    // The joined curve over all points, with the pen lifted where x steps back by more than
    // half of `extent` (the data's x range, low minus high); the pen ends on the last point.
    void DrawCurve(double extent);
    // The dots of the mapped points.
    void DrawDots();
    // What a pass over many points draws from, built once for the data, the mapping and the
    // plot strip that it is keyed by: the curve's sweeps reduced to the points that set the
    // same pixels (SweepReducer), and the distinct pixel positions near the strip, which are
    // all the dots and markers need. A recorded pass draws every segment and dot instead, so
    // that a picture made from the record holds each of them.
    struct DataKey {
        const float* x = nullptr;
        const float* y = nullptr;
        int count = 0;
        std::uint64_t generation = 0;
        bool operator==(const DataKey&) const = default;
    };
    struct PassSummary {
        bool built = false;
        DataKey data;
        PixelMapping mapping{};
        CRect strip;
        double threshold = 0.0;
        // Whether the reduced curve pays; where it does not, the pass maps and draws all.
        bool curveReduced = false;
        std::vector<CPoint> curve;
        std::vector<std::size_t> sweepStarts;  // into curve, one per sweep
        std::vector<CPoint> pixels;            // distinct, within the strip and a marker of it
    };
    // The data's extents as FindDataRange gives them, kept for the data they were found on.
    struct DataExtent {
        bool found = false;
        DataKey data;
        ViewRanges ranges{0.0f, 0.0f, 0.0f, 0.0f};
    };
    DataKey CurrentData() const { return {m_xValues, m_yValues, m_count, m_dataGeneration}; }
    // The summary for the data shown, the current mapping and the pass clip, built if the one
    // kept is for anything else; `extent` as for DrawCurve.
    const PassSummary& Summary(double extent);
    void DrawSummaryCurve(const PassSummary& summary);
    void DrawSweep(CDC& dc, const CPoint* mapped, int from, int to, bool gaps);
    void DrawPieces(CDC& dc, const CPoint* mapped, int from, int to, bool gaps);
    // Whether point i is a gap: its x or y is not a number. The curve lifts its pen there and
    // draws nothing to it.
    bool IsGap(int i) const
    {
        return m_yValues[i] != m_yValues[i] || (m_xValues && m_xValues[i] != m_xValues[i]);
    }
    // Whether any point of the data shown is a gap, found once for the data; never while
    // m_gapsAtNaN is off.
    bool HasGaps();
    // Whether a NaN x or y is a gap in the curve: on when the reads leave gaps at missing
    // values (--gaps); off, a NaN is drawn as any other value is mapped.
    bool m_gapsAtNaN = false;
    // Points that begin a sweep of their own whatever their x (the start of each block of a
    // file read block by block), in rising order: the curve lifts its pen before each. Those
    // who change it note the data changed.
    std::vector<std::size_t> m_sweepBreaks;
    // The curves after the first, over the same axes, each in its own colour: the window's
    // other series as the plot draws them. The first curve is m_xValues, m_yValues and
    // m_count; while a pass draws one of these, it is swapped in for them (SwapCurve), with
    // what the pass keeps for it, so that every curve is drawn by the same code.
    struct MoreCurve {
        float* x = nullptr;  // nullptr: x is the point's index
        float* y = nullptr;
        int count = 0;
        // Moved by whoever writes the arrays, as m_dataGeneration is for the first curve.
        std::uint64_t generation = 0;
        std::vector<std::size_t> sweepBreaks;
        COLORREF colour = kCurveColour;
        bool shown = true;
        std::string name;
        PassSummary summary;
        DataExtent extent;
        DataKey gapsFoundFor;
        bool gapsFound = false;
        bool hasGaps = false;
    };
    std::vector<MoreCurve> m_moreCurves;
    // The first curve's name in the legend, and whether it is drawn; with no curve after it
    // the plot has no legend and draws the first curve always.
    std::string m_firstName;
    bool m_firstShown = true;
    // The x field's name from the header, written below the x axis beside its labels where
    // they leave room, while there are several curves (whose own names are in the legend).
    std::string m_xName;
    // The y field's name, and whether the axes are named with one curve too (a user's
    // preference): then x as above, and y above the plot area at its left where room is left.
    std::string m_yName;
    bool m_axisNames = false;
    void DrawYName();
    // Writes `text` in the label colour at row `top`, in the first box from `from` toward
    // `to` (by `step` pixels) that holds nothing but the plot's background; whether it could.
    bool WriteNameWhereClear(const std::string& text, int top, int from, int to, int step);
    // The x axis's name, right-aligned at the frame's right end in the row of the x labels or
    // as near it as pixels of the plot's background alone leave room; nowhere without room.
    void DrawXName();
    // The legend, in a corner of the plot area, while there are several curves: L shows and
    // hides it. Where the last pass put each entry, for a click to find the curve it names
    // (0 the first); empty while no legend is drawn.
    bool m_showLegend = true;
    struct LegendEntry {
        CRect rect;
        int curve = 0;
    };
    std::vector<LegendEntry> m_legendEntries;
    CRect m_legendRect{0, 0, 0, 0};
    int CurveCount() const { return 1 + static_cast<int>(m_moreCurves.size()); }
    bool CurveShown(int curve) const
    {
        return curve == 0 ? m_firstShown || m_moreCurves.empty()
                          : m_moreCurves[static_cast<std::size_t>(curve - 1)].shown;
    }
    // Exchanges curve `index` (1 and on) with the first for the drawing code: its arrays,
    // count, generation, breaks, colour and what the pass keeps. A second call undoes it.
    void SwapCurve(std::size_t index);
    // The data extents of the curve swapped in, as the pass finds them (kept for many points).
    ViewRanges CurveExtent(bool summarised);
    // The curve swapped in, its markers and its dots, as the options ask.
    void DrawShownCurve(double extent, bool summarised, bool drawsCurve, BOOL markers, BOOL dots,
                        int markerSize);
    // The legend (plot/Legend.cpp): the corner of the frame where the curves set the fewest
    // pixels, each curve's colour and name, a hidden one's name dimmed.
    void DrawLegend();
    void DrawSummaryMarkers(const PassSummary& summary, int h);
    void DrawSummaryDots(const PassSummary& summary);
    // The dots of `points`, each m_dotSize pixels across, through one context.
    void DrawDotPixels(const CPoint* points, int count);
    // A marker's lines beside its one-pixel cross, for a marker m_dotSize pixels thick.
    void WidenMarker(CDC& dc, CPoint centre, int h) const;
    // The places that write the arrays in place (a file read into them, the log switches)
    // call this, so that what was kept for the old values is not used for the new ones.
    void NoteDataChanged() { ++m_dataGeneration; }
    // Maps the first `count` points into m_pass.mappedPoints, as DataToPixelX and DataToPixelY do.
    void MapPoints(int count);
    void DrawMarker(float x, float y, int h);
    void PlotDot(float x, float y, COLORREF colour);
    void OnPaint();
    BOOL HasOption(char letter) const;
    // Every context the plot view draws through takes the pass's clip while one is set.
    void ApplyPassClip(CDC& dc) const
    {
        if (m_pass.clip)
            dc.IntersectClipRect(*m_pass.clip);
    }

    // How the floats of each axis stand for the values of the file (plot/AxisOffset.h): none
    // unless the window has found that floats would misstate them. The zero of an axis, for
    // the zero lines and Include Origin, is where the value 0 lies in its floats.
    AxisOffset m_xOffset;
    AxisOffset m_yOffset;
    // The x values are seconds since 1970-01-01 (plot/TimeAxis.h): the x axis ticks on the
    // calendar and writes the date its labels leave out where the offset would stand, with
    // " UTC" after it where m_xTimeUtc says the file's times were given as UTC. A log x axis
    // ticks as numbers.
    bool m_xTime = false;
    bool m_xTimeUtc = false;
    float ZeroX() const { return m_xOffset.Identity() ? 0.0f : m_xOffset.ToView(0.0); }
    float ZeroY() const { return m_yOffset.Identity() ? 0.0f : m_yOffset.ToView(0.0); }
    // A pixel's value on each axis as the file states it.
    double PixelToValueX(int px) const { return m_xOffset.ToData(PixelToDataX(px)); }
    double PixelToValueY(int py) const { return m_yOffset.ToData(PixelToDataY(py)); }

    // Data, borrowed from the caller of SetData, who owns the arrays.
    float* m_xValues = nullptr;
    float* m_yValues = nullptr;
    int m_count = 0;

    // Plot options: each letter counts by its presence alone.
    char m_options[kOptionsSize] = {};

    // Tick state of the axis that ComputeTicks handled last.
    float m_tickStep = 0.0f;
    float m_firstTick = 0.0f;
    float m_lastTick = 0.0f;
    int m_labelDigits = 3;

    // Layout: the plot area's top-left corner and size, in pixels.
    int m_left = kPlotLeft;
    int m_top = kPlotTop;
    int m_width = 0;
    int m_height = 0;

    // Scales: pixels per data unit.
    float m_xScale = 1.0f;
    float m_yScale = 1.0f;

    // Pen: where the next line starts and the colour it is drawn in.
    int m_penX = 0;
    int m_penY = 0;
    // Markers drawn before anything else set the pen take the axis colour.
    COLORREF m_penColour = kAxisColour;

    // Colours that the axes, the curve and the dots copy into the pen.
    COLORREF m_axisColour = kAxisColour;
    COLORREF m_curveColour = kCurveColour;
    COLORREF m_dotColour = kDotColour;
    COLORREF m_gridColour = kGridColour;
    COLORREF m_labelColour = kLabelColour;
    // What the pass clears the plot strip to.
    COLORREF m_backgroundColour = kPlotBackground;
    // Preferences of the user's (app/Preferences.h). The curve, dots and markers clipped to
    // the frame instead of the plot strip; dots and markers this many pixels across (1-3).
    bool m_clipToFrame = false;
    int m_dotSize = 1;
    // The rectangle the frame encloses, its lines included (right and bottom exclusive).
    CRect FrameRect() const;

    // Label text settings: the font height, right alignment at the pen, the raise above it.
    int m_fontHeight = 16;
    int m_alignRight = 0;
    int m_textRaise = 0;

    // Overlay records, in pixels: the crosshair shown, the hover outline, the press, the cursor.
    int m_crossX = 0;
    int m_crossY = 0;
    // Empty, so the hover outline is never drawn.
    CRect m_hoverRect{0, 0, 0, 0};
    int m_hoverShown = 0;
    int m_downX = 0;
    int m_downY = 0;
    int m_cursorX = 0;
    int m_cursorY = 0;

    // Flags, 0 or 1: the log axes, the paint state and the check boxes.
    int m_logX = 0;
    int m_logY = 0;
    // A log axis's labels give the values (1, 10, 100, 3.16 ...) rather than their logarithms.
    bool m_logValueLabels = false;
    int m_beforeFirstPaint = 1;
    int m_includeOrigin = 0;
    int m_lockToCurve = 0;
    int m_linesOff = 0;
    // The grid under the plot; off, so that the picture is the plain one unless asked for.
    int m_showGrid = 0;
    int m_needsPaint = 1;

    // Ranges shown, exchanged with the four range boxes.
    float m_xMax = 1.0f;
    float m_xMin = 0.0f;
    float m_yMax = 1.0f;
    float m_yMin = 0.0f;

    // From this many points on a pass draws from its summary; the tests move it to compare
    // the two ways of drawing.
    int m_summaryFrom = kSummaryFromPoints;
    std::uint64_t m_dataGeneration = 0;
    // What the paint pass keeps (plot/PaintPass.cpp), each for the reason it gives.
    struct PassState {
        // The clip of the pass now running, set while DrawPlot runs: what the pass draws lands
        // only where its clearing has just wiped the earlier picture, never between the
        // controls above the plot strip.
        std::optional<CRect> clip;
        // The pass's points in pixels, kept between passes so that a pass allocates nothing.
        std::vector<CPoint> mappedPoints;
        // The grid's dots, kept for the same reason.
        std::vector<CPoint> gridPoints;
        // The summary of many points and the data's extent, kept for the data and mapping
        // they were made for (their keys say which).
        PassSummary summary;
        DataExtent extent;
        // Whether the data holds a gap (a NaN x or y, which a read leaves for a missing value
        // when asked to), for the data it was found for.
        DataKey gapsFoundFor;
        bool gapsFound = false;
        bool hasGaps = false;
    };
    PassState m_pass;
    // The threads that build a summary: 0 for one per hardware thread, at most one per
    // stretch; 1 builds it on the calling thread, all in one stretch. And the points of a
    // stretch, which the tests make tiny so that the stretches' edges fall everywhere.
    unsigned m_summaryThreads = 0;
    int m_summaryStretch = kSummaryStretchPoints;
    // Whether a build takes a run of points in one column as a whole where it may; without,
    // every point goes through one by one, which the tests hold the other way to.
    bool m_summaryRuns = true;
    // The pool and what its builds keep, shared by every curve (their builds never overlap).
    SummaryWork m_summaryWork;
};
