// The paint pass on the graph window's client area: clearing, frame and zero lines, tick
// marks and labels, the curve with its pen-up rule, markers, dots and the range mode.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "plot/TickLabelFormat.h"
#include "tests/plot/PlotTestSupport.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class PaintPassTest : public PlotSurfaceTest {
protected:
    void SetPoints(std::vector<float> xs, std::vector<float> ys)
    {
        m_xs = std::move(xs);
        m_ys = std::move(ys);
        m_view.m_xValues = m_xs.empty() ? nullptr : m_xs.data();
        m_view.m_yValues = m_ys.data();
        m_view.m_count = static_cast<int>(m_ys.size());
    }

    int Column(float x) const { return m_view.DataToPixelX(x); }
    int Row(float y) const { return m_view.DataToPixelY(y); }
    COLORREF At(float x, float y) const { return Pixel(Column(x), Row(y)); }

    bool AnyInBox(int left, int top, int right, int bottom, COLORREF colour) const
    {
        for (int py = top; py < bottom; ++py)
            for (int px = left; px < right; ++px)
                if (Pixel(px, py) == colour)
                    return true;
        return false;
    }

    std::vector<float> m_xs;
    std::vector<float> m_ys;
};

TEST_F(PaintPassTest, ClearingCoversThePlotStripToTheEdgesAndNothingElse)
{
    m_view.ClearPlotArea();
    EXPECT_EQ(Pixel(1, kPlotTop - kPlotStripOffset), kBlack);
    EXPECT_EQ(Pixel(kClientWidth - 1, kClientHeight - 1), kBlack);
    EXPECT_EQ(Pixel(0, 200), CWnd::kFaceColour);
    EXPECT_EQ(Pixel(1, kPlotTop - kPlotStripOffset - 1), CWnd::kFaceColour);
}

TEST_F(PaintPassTest, FrameCornersAndZeroLinesInTheAxisColour)
{
    SetPoints({-5.0f, 5.0f}, {-5.0f, 5.0f});
    SetOptions("a");
    Paint();
    ASSERT_EQ(m_view.m_xMin, -5.0f);
    ASSERT_EQ(m_view.m_yMax, 5.0f);
    const float xs[] = {m_view.m_xMin, m_view.m_xMax};
    const float ys[] = {m_view.m_yMin, m_view.m_yMax};
    for (float x : xs)
        for (float y : ys)
            EXPECT_EQ(At(x, y), kAxisColour) << x << ", " << y;
    // Halfway between ticks, away from every mark.
    EXPECT_EQ(At(0.0f, 2.5f), kAxisColour);
    EXPECT_EQ(At(0.0f, -2.5f), kAxisColour);
    EXPECT_EQ(At(2.5f, 0.0f), kAxisColour);
    EXPECT_EQ(At(2.5f, 2.5f), kBlack);
}

TEST_F(PaintPassTest, TickMarksLabelsAndMirrorMarks)
{
    SetPoints({10.0f, 20.0f}, {10.0f, 20.0f});
    SetOptions("a");
    Paint();
    ASSERT_EQ(m_view.m_xMin, 10.0f);
    ASSERT_EQ(m_view.m_xMax, 20.0f);
    const int bottom = Row(10.0f);
    const int top = Row(20.0f);
    const int left = Column(10.0f);
    const int right = Column(20.0f);

    struct Mark {
        float tick;
        int length;  // 8 on labelled ticks (every 2nd from the first), else 4
    };
    const Mark marks[] = {{11.0f, 4}, {12.0f, 8}, {13.0f, 4}, {14.0f, 8}};
    for (const Mark& mark : marks) {
        SCOPED_TRACE(mark.tick);
        const int column = Column(mark.tick);
        const int row = Row(mark.tick);
        for (int i = 0; i < mark.length; ++i) {
            EXPECT_EQ(Pixel(column, bottom - i), kAxisColour) << "x mark " << i;
            EXPECT_EQ(Pixel(left + i, row), kAxisColour) << "y mark " << i;
        }
        EXPECT_EQ(Pixel(column, bottom - mark.length), kBlack);
        EXPECT_EQ(Pixel(left + mark.length, row), kBlack);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Pixel(column, top + i), kAxisColour) << "x mirror " << i;
            EXPECT_EQ(Pixel(right - i, row), kAxisColour) << "y mirror " << i;
        }
        EXPECT_EQ(Pixel(column, top + 4), kBlack);
        EXPECT_EQ(Pixel(right - 4, row), kBlack);
    }
    // Labels: x below the bottom edge from 6 left of the tick, y ending 4 left of the frame.
    const int labelled = Column(12.0f);
    EXPECT_TRUE(AnyInBox(labelled - 6, bottom + 4, labelled + 20, bottom + 20, kLabelColour));
    const int unlabelled = Column(13.0f);
    EXPECT_FALSE(AnyInBox(unlabelled - 6, bottom + 4, unlabelled + 20, bottom + 20, kLabelColour));
    EXPECT_TRUE(AnyInBox(left - 30, Row(12.0f) - 7, left - 4, Row(12.0f) + 9, kLabelColour));
    EXPECT_FALSE(AnyInBox(left - 3, top, left, bottom, kLabelColour));
}

TEST_F(PaintPassTest, YLabelPeriodFollowsThePlotHeight)
{
    struct Case {
        int plotHeight;
        int labelledLength;  // of the mark on the 3rd tick
    };
    const Case rows[] = {{100, 4}, {101, 8}};
    for (const Case& row : rows) {
        SCOPED_TRACE(row.plotHeight);
        ResetPlotArea(row.plotHeight);
        SetPoints({10.0f, 20.0f}, {10.0f, 20.0f});
        SetOptions("a");
        Paint();
        const int tickRow = Row(12.0f);
        const int left = Column(10.0f);
        EXPECT_EQ(Pixel(left + row.labelledLength - 1, tickRow), kAxisColour);
        EXPECT_EQ(Pixel(left + row.labelledLength, tickRow), kBlack);
        EXPECT_EQ(Pixel(left + 7, Row(14.0f)), kAxisColour);  // the 5th tick: labelled
    }
}

TEST_F(PaintPassTest, NoTickOrLabelIsDrawnPastTheFrame)
{
    // Kept ranges whose high ends are no multiple of the step, as a drag zoom leaves them: the
    // last tick, 20 on both axes, covers the end and lies beyond the frame.
    m_view.m_xMin = 10.0f;
    m_view.m_xMax = 19.9f;
    m_view.m_yMin = 10.0f;
    m_view.m_yMax = 19.9f;
    m_view.m_xScale = static_cast<float>(kPlotWidth / (static_cast<double>(19.9f) - 10.0));
    m_view.m_yScale = static_cast<float>(-kPlotHeight / (static_cast<double>(19.9f) - 10.0));
    SetPoints({10.0f}, {10.0f});
    SetOptions("a&");
    Paint();
    const int right = Column(19.9f);
    const int top = Row(19.9f);
    ASSERT_GT(Column(20.0f), right);
    ASSERT_LT(Row(20.0f), top);
    // Nothing right of the frame but its own right margin's black, nothing above its top.
    EXPECT_FALSE(AnyInBox(right + 1, 0, kClientWidth, kClientHeight, kAxisColour));
    EXPECT_FALSE(AnyInBox(right + 1, 0, kClientWidth, kClientHeight, kLabelColour));
    EXPECT_FALSE(AnyInBox(0, 0, kClientWidth, top, kAxisColour));
    EXPECT_FALSE(AnyInBox(0, 0, kClientWidth, top, kLabelColour));
}

TEST(TickAdvanceTest, AccumulatesAndSnapsTheResidueNearZero)
{
    EXPECT_EQ(CPlotView::NextTick(-0.1f, 0.1f), 0.0f);
    EXPECT_EQ(CPlotView::NextTick(-0.2f, 0.1f), -0.1f);
    EXPECT_EQ(CPlotView::NextTick(0.1f, 0.1f), 0.2f);
    EXPECT_EQ(CPlotView::NextTick(1e7f, 0.1f), 1e7f);  // the loop stops on this

    // A long walk gathers a residue: 14 float additions of 0.1 from -1.4 leave about 1.9e-7,
    // which a label would show as such; the tick at zero is a true, positive zero instead.
    float t = -1.4f;
    for (int k = 0; k < 14; ++k)
        t = CPlotView::NextTick(t, 0.1f);
    EXPECT_EQ(t, 0.0f);
    EXPECT_FALSE(std::signbit(t));
    const TickLabelText label = FormatTickLabel(t, 3);
    EXPECT_EQ(label.mantissa, "0");
    EXPECT_EQ(label.exponent, 0);
    EXPECT_EQ(CPlotView::NextTick(t, 0.1f), 0.1f);
}

TEST_F(PaintPassTest, CurveLiftsThePenOnALongStepBack)
{
    struct Case {
        const char* what;
        float startX;  // x of the first 4 points: startX ... startX + 3
        float backX;   // x of the 5th point
        const char* options;
        int includeOrigin;
        bool joined;  // the step back is drawn
    };
    const Case rows[] = {
        {"0.5 after 3 starts a new stroke", 0.0f, 0.5f, "j", 0, false},
        {"2 after 3 doubles back", 0.0f, 2.0f, "j", 0, true},
        {"10.5 after 13, extent 10 .. 13: a new stroke", 10.0f, 10.5f, "j", 0, false},
        // The origin widens the extent to 0 .. 13: the threshold is -6.5, and -2.5 is joined.
        {"10.5 after 13 with Include Origin", 10.0f, 10.5f, "j", 1, true},
        {"10.5 after 13 with the origin letter", 10.0f, 10.5f, "j0", 0, true},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(row.what);
        ResetPlotArea(kPlotHeight);
        const float x0 = row.startX;
        SetPoints({x0, x0 + 1.0f, x0 + 2.0f, x0 + 3.0f, row.backX, row.backX + 1.0f},
                  {1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f});
        SetOptions(row.options);
        m_view.m_includeOrigin = row.includeOrigin;
        Paint();
        EXPECT_EQ(At(x0 + 1.5f, 1.0f), kCurveColour);
        EXPECT_EQ(At(row.backX + 0.5f, 2.0f), kCurveColour);
        const int midX = (Column(x0 + 3.0f) + Column(row.backX)) / 2;
        const int midY = (Row(1.0f) + Row(2.0f)) / 2;
        EXPECT_EQ(AnyInBox(midX - 1, midY - 1, midX + 2, midY + 2, kCurveColour), row.joined);
    }
    m_view.m_includeOrigin = 0;
}

// The sweeps are found four steps at a time: wherever a step back falls among the points,
// and whatever the x values hold (repeats, NaN, infinities), the curve is the polylines that
// the rule gives point by point, for a threshold below, at and (as no pass gives it) above
// zero, and for NaN.
TEST_F(PaintPassTest, CurveStartsASweepAtEveryLongStepBackWhereverItFalls)
{
    std::mt19937 random(20261222);
    std::uniform_real_distribution<float> step(0.0f, 1.0f);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    const float specials[] = {kNaN, kInf, -kInf, 0.0f};
    for (int run = 0; run < 200; ++run) {
        const int count = run < 100 ? 2 + run % 40 : 64 + run % 200;
        std::vector<float> xs(static_cast<std::size_t>(count));
        std::vector<float> ys(xs.size());
        float x = 0.0f;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const unsigned kind = random() % 16;
            x = kind == 0 ? x - 4.0f * step(random) : kind == 1 ? x : x + step(random);
            xs[i] = kind == 2 ? specials[random() % 4] : x;
            ys[i] = value(random);
        }
        SetPoints(xs, ys);
        SetOptions("j");
        Paint();  // for the ranges
        for (const double extent : {-6.0, -0.5, 0.0, 3.0, static_cast<double>(kNaN)}) {
            SCOPED_TRACE(testing::Message() << "run " << run << ", extent " << extent);
            const double threshold = extent * 0.5;
            m_view.m_pass.clip = m_view.PlotStripRect();
            m_view.ClearPlotArea();
            m_view.MapPoints(count);
            m_view.DrawCurve(extent);
            const std::vector<COLORREF> drawn(m_view.ClientFramebuffer().Pixels(),
                                              m_view.ClientFramebuffer().Pixels() +
                                                  kClientWidth * kClientHeight);

            m_view.ClearPlotArea();
            {
                CClientDC dc(&m_view);
                m_view.ApplyPassClip(dc);
                CPen pen(PS_SOLID, 1, m_view.m_curveColour);
                CPen* old = dc.SelectObject(&pen);
                const CPoint* mapped = m_view.m_pass.mappedPoints.data();
                int start = 0;
                for (int i = 1; i < count; ++i) {
                    if (static_cast<double>(xs[i]) - xs[i - 1] < threshold) {
                        dc.Polyline(mapped + start, i - start);
                        start = i;
                    }
                }
                dc.Polyline(mapped + start, count - start);
                dc.SelectObject(old);
                pen.DeleteObject();
            }
            m_view.m_pass.clip.reset();
            const COLORREF* expected = m_view.ClientFramebuffer().Pixels();
            ASSERT_TRUE(std::equal(drawn.begin(), drawn.end(), expected));
        }
    }
}

// A curve that leaves the plot strip (above it, left of it, below the window) is drawn only
// inside the strip, pixel for pixel as without the limit; the control strip and column 0,
// which no pass clears, keep their colour.
TEST_F(PaintPassTest, WhatThePassDrawsStaysInsideTheRectangleItClears)
{
    m_view.m_xMin = 0.0f;
    m_view.m_xMax = 10.0f;
    m_view.m_yMin = 0.0f;
    m_view.m_yMax = 10.0f;
    m_view.m_xScale = static_cast<float>(kPlotWidth / 10.0);
    m_view.m_yScale = static_cast<float>(-kPlotHeight / 10.0);
    // Far left, far above, on the top row that is cleared (its marker reaches 3 rows above),
    // far below.
    SetPoints({-50.0f, 3.0f, 5.0f, 8.0f}, {5.0f, 100.0f, 10.625f, -1e6f});
    ASSERT_EQ(Row(10.625f), kPlotTop - kPlotStripOffset);
    SetOptions("jbd&");
    Paint();
    const Framebuffer painted = m_view.ClientFramebuffer();

    // The same picture drawn with no limit but the window's edges.
    ResetPlotArea(kPlotHeight);
    const CRect strip = m_view.PlotStripRect();
    {
        CClientDC dc(&m_view);
        dc.FillSolidRect(strip, kBlack);
        CPen pen(PS_SOLID, 1, kCurveColour);
        CPen* previous = dc.SelectObject(&pen);
        dc.MoveTo(Column(m_xs[0]), Row(m_ys[0]));
        for (std::size_t i = 1; i < m_xs.size(); ++i)
            dc.LineTo(Column(m_xs[i]), Row(m_ys[i]));
        for (std::size_t i = 0; i < m_xs.size(); ++i) {
            const int px = Column(m_xs[i]);
            const int py = Row(m_ys[i]);
            dc.MoveTo(px - 3, py);
            dc.LineTo(px + 3, py);
            dc.MoveTo(px, py - 3);
            dc.LineTo(px, py + 3);
        }
        dc.SelectObject(previous);
        for (std::size_t i = 0; i < m_xs.size(); ++i)
            dc.SetPixel(Column(m_xs[i]), Row(m_ys[i]), kDotColour);
    }
    int outsideDrawn = 0;
    for (int py = 0; py < kClientHeight; ++py)
        for (int px = 0; px < kClientWidth; ++px) {
            const bool inside =
                px >= strip.left && px < strip.right && py >= strip.top && py < strip.bottom;
            const COLORREF unlimited = Pixel(px, py);
            outsideDrawn += !inside && unlimited != CWnd::kFaceColour ? 1 : 0;
            ASSERT_EQ(painted.GetPixel(px, py), inside ? unlimited : CWnd::kFaceColour)
                << px << ", " << py;
        }
    // The unlimited curve does cross the control strip and column 0.
    EXPECT_GT(outsideDrawn, 0);
}

// Up to 1900 client rows the rows of points end at 2000; a taller client area would have its
// lowest plot rows drawn flat on row 2000, so there the limit lies 100 rows below its bottom.
TEST_F(PaintPassTest, ATallWindowDrawsItsLowestRowsWhereTheyAre)
{
    constexpr int kTallHeight = 2160;
    constexpr int kTallPlotHeight = kTallHeight - kPlotTop - kPlotBottomMargin;
    m_view.ClientFramebuffer().Resize(kClientWidth, kTallHeight, CWnd::kFaceColour);
    m_view.m_height = kTallPlotHeight;
    // y = 0 maps to row 2150: 20 rows below the plot's bottom edge at row 2130.
    m_view.m_xMin = 0.0f;
    m_view.m_xMax = 10.0f;
    m_view.m_yMin = 0.1f;
    m_view.m_yMax = 10.4f;
    m_view.m_xScale = static_cast<float>(kPlotWidth / 10.0);
    m_view.m_yScale = -200.0f;
    ASSERT_EQ(Row(0.0f), 2150);
    SetPoints({5.0f, 5.0f}, {5.0f, -1e6f});
    SetOptions("aj&");
    Paint();
    const int column = Column(5.0f);
    EXPECT_EQ(Pixel(column, 2001), kCurveColour);
    EXPECT_EQ(Pixel(column, kTallHeight - 1), kCurveColour);
    EXPECT_EQ(Pixel(column + 20, 2150), kAxisColour);  // the zero line
    EXPECT_EQ(Pixel(column + 20, 2000), kBlack);
}

TEST_F(PaintPassTest, DotsGoOnTopOfCurveAndAxes)
{
    SetPoints({}, {1.0f, 1.0f, 2.0f, 2.0f});
    SetOptions("ajd");
    Paint();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At(static_cast<float>(i), m_ys[i]), kDotColour) << i;
    EXPECT_EQ(At(0.5f, 1.0f), kCurveColour);  // halfway along the first segment
}

TEST_F(PaintPassTest, MarkersTakeThePenColourAsThePassLeavesIt)
{
    struct Case {
        const char* options;
        int halfSize;
        COLORREF colour;
    };
    const Case rows[] = {
        {"p", 1, kAxisColour},  // nothing set the pen yet: it starts as the axis colour
        {"b", 3, kAxisColour},   {"pb", 3, kAxisColour},  {"ab", 3, kAxisColour},
        {"jp", 1, kCurveColour}, {"jb", 3, kCurveColour},
    };
    // The rows run in order on the one window, the first on its fresh state.
    float xs[] = {1.0f, 3.0f, 5.0f};
    float ys[] = {3.0f, 3.0f, 3.0f};  // a level curve: it shares the marker's row only
    for (const Case& row : rows) {
        SCOPED_TRACE(row.options);
        ResetPlotArea(kPlotHeight);
        SetPoints({xs, xs + 3}, {ys, ys + 3});
        SetOptions(row.options);
        Paint();
        const int px = Column(3.0f);
        const int py = Row(3.0f);
        const int h = row.halfSize;
        // Bars from -h up to, not including, +h.
        EXPECT_EQ(Pixel(px, py - h), row.colour);
        EXPECT_EQ(Pixel(px, py + h - 1), row.colour);
        EXPECT_NE(Pixel(px, py - h - 1), row.colour);
        EXPECT_NE(Pixel(px, py + h), row.colour);
        EXPECT_NE(Pixel(px + 1, py + 1), row.colour);
        if (row.colour != kCurveColour) {
            EXPECT_EQ(Pixel(px - h, py), row.colour);
            EXPECT_EQ(Pixel(px + h - 1, py), row.colour);
            EXPECT_NE(Pixel(px - h - 1, py), row.colour);
            EXPECT_NE(Pixel(px + h, py), row.colour);
        }
        // The last marker leaves the pen at the lower end of its vertical bar.
        EXPECT_EQ(m_view.m_penX, Column(5.0f));
        EXPECT_EQ(m_view.m_penY, py + h);
    }
}

TEST_F(PaintPassTest, KeptRangesAreNotTouchedAndTheBoxesNotExchanged)
{
    m_view.m_xMin = -1.0f;
    m_view.m_xMax = 9.0f;
    m_view.m_yMin = -2.0f;
    m_view.m_yMax = 8.0f;
    m_view.m_xScale = static_cast<float>(kPlotWidth / 10.0);
    m_view.m_yScale = static_cast<float>(-kPlotHeight / 10.0);
    SetPoints({1.0f, 2.0f}, {1.0f, 1.0f});
    SetOptions("j&");
    const int exchangesBefore = m_view.m_exchanges;  // the window's initialisation made one
    Paint();
    EXPECT_EQ(m_view.m_exchanges, exchangesBefore);
    EXPECT_EQ(m_view.m_xMin, -1.0f);
    EXPECT_EQ(m_view.m_xMax, 9.0f);
    EXPECT_EQ(m_view.m_yMin, -2.0f);
    EXPECT_EQ(m_view.m_yMax, 8.0f);
    EXPECT_EQ(At(1.5f, 1.0f), kCurveColour);

    SetOptions("j");
    Paint();
    EXPECT_EQ(m_view.m_exchanges, exchangesBefore + 1);
    EXPECT_EQ(m_view.m_xMin, 1.0f);
}

TEST_F(PaintPassTest, OriginLetterWidensTheAutoRangedExtent)
{
    SetPoints({3.0f, 7.0f}, {3.0f, 7.0f});
    SetOptions("0");
    Paint();
    EXPECT_EQ(m_view.m_xMin, 0.0f);
    EXPECT_EQ(m_view.m_yMin, 0.0f);
    EXPECT_EQ(m_view.m_includeOrigin, 0);
}

TEST_F(PaintPassTest, APaintThatIsNotAskedForDrawsNothingButValidates)
{
    SetPoints({}, {1.0f, 2.0f});
    SetOptions("ajd");
    m_view.m_needsPaint = 0;
    m_view.m_beforeFirstPaint = 1;
    m_view.m_crossX = 5;
    m_view.m_crossY = 6;
    m_view.InvalidateClient();
    m_view.OnPaint();
    EXPECT_FALSE(m_view.NeedsValidation());
    for (int py = 0; py < kClientHeight; py += 7)
        for (int px = 0; px < kClientWidth; px += 7)
            ASSERT_EQ(Pixel(px, py), CWnd::kFaceColour) << px << ", " << py;
    EXPECT_EQ(m_view.m_beforeFirstPaint, 1);
    EXPECT_EQ(m_view.m_crossX, 5);
    EXPECT_EQ(m_view.m_crossY, 6);

    Paint();
    EXPECT_EQ(m_view.m_beforeFirstPaint, 0);
    EXPECT_EQ(m_view.m_crossX, 0);
    EXPECT_EQ(m_view.m_crossY, 0);
    EXPECT_EQ(m_view.m_needsPaint, 0);
}

TEST_F(PaintPassTest, PointsThatAreNotFiniteAreSafeAndLeftOutOfTheRanges)
{
    SetPoints({0.0f, kInf, kNaN, 2.0f, -kInf, 1.0f}, {1.0f, kNaN, 3.0f, kInf, 2.0f, -kInf});
    SetOptions("ajbd");
    Paint();
    EXPECT_EQ(m_view.m_xMin, 0.0f);
    EXPECT_EQ(m_view.m_xMax, 2.0f);
    EXPECT_EQ(m_view.m_yMin, 1.0f);
    EXPECT_EQ(m_view.m_yMax, 3.0f);
    EXPECT_EQ(At(0.0f, 1.0f), kDotColour);
}

TEST_F(PaintPassTest, NoPointsDrawsTheAxesOnly)
{
    SetPoints({}, {});
    m_view.m_yValues = nullptr;
    SetOptions("ajpbd");
    Paint();
    EXPECT_EQ(m_view.m_xMin, 0.0f);
    EXPECT_EQ(m_view.m_xMax, 1.0f);
    EXPECT_EQ(At(0.0f, 0.0f), kAxisColour);
    EXPECT_FALSE(AnyInBox(0, 0, kClientWidth, kClientHeight, kCurveColour));
    EXPECT_FALSE(AnyInBox(0, 0, kClientWidth, kClientHeight, kDotColour));
}

}  // namespace
