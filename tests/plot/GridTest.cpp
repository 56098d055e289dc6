// The grid: dotted lines at the labelled ticks inside the frame, under the axes, the curve and
// the dots, in the pass's own primitives; and no trace of it while it is off.

#include <algorithm>
#include <vector>

#include "tests/plot/PlotTestSupport.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

using Screen = std::vector<COLORREF>;

// Eleven points of y = x * x / 10 for x 0 ... 10: both axes tick at every unit and label every
// other one (0, 2, ..., 10), so the grid's lines lie at 2, 4, 6 and 8 inside the frame. The
// curve crosses the vertical ones at its points, where the dots lie, and the horizontal ones
// between its points.
class GridTest : public PlotSurfaceTest {
protected:
    void SetUp() override
    {
        PlotSurfaceTest::SetUp();
        for (int i = 0; i <= 10; ++i) {
            m_xs.push_back(static_cast<float>(i));
            m_ys.push_back(static_cast<float>(i * i) / 10.0f);
        }
        m_view.m_xValues = m_xs.data();
        m_view.m_yValues = m_ys.data();
        m_view.m_count = static_cast<int>(m_ys.size());
        SetOptions("ajd");
    }

    Screen PaintedScreen()
    {
        Paint();
        const Framebuffer& surface = m_view.ClientFramebuffer();
        return Screen(surface.Pixels(), surface.Pixels() + kClientWidth * kClientHeight);
    }

    std::vector<float> m_xs;
    std::vector<float> m_ys;
};

TEST_F(GridTest, DotsEveryOtherPixelAtTheLabelledTicksOnlyWhereNothingElseIsDrawn)
{
    const Screen plain = PaintedScreen();
    m_view.m_showGrid = 1;
    const Screen gridded = PaintedScreen();
    ASSERT_EQ(m_view.m_xMin, 0.0f);
    ASSERT_EQ(m_view.m_xMax, 10.0f);
    ASSERT_EQ(m_view.m_yMax, 10.0f);

    const int left = m_view.DataToPixelX(0.0f);
    const int right = m_view.DataToPixelX(10.0f);
    const int top = m_view.DataToPixelY(10.0f);
    const int bottom = m_view.DataToPixelY(0.0f);
    // The plain picture with a dot of the grid's colour wherever a dot falls on background.
    Screen expected = plain;
    int underCurve = 0;
    int underDots = 0;
    const auto dot = [&](int px, int py) {
        COLORREF& pixel = expected[py * kClientWidth + px];
        if (pixel == kBlack)
            pixel = kGridColour;
        underCurve += pixel == kCurveColour;
        underDots += pixel == kDotColour;
    };
    for (const float tick : {2.0f, 4.0f, 6.0f, 8.0f}) {
        const int column = m_view.DataToPixelX(tick);
        for (int row = top; row <= bottom; row += 2)
            dot(column, row);
        const int row = m_view.DataToPixelY(tick);
        for (int px = left; px <= right; px += 2)
            dot(px, row);
    }
    EXPECT_TRUE(gridded == expected) << "the grid differs from dotted lines at 2, 4, 6 and 8";
    // The crossings were there to be lost: the curve and the dots kept their colours on them.
    EXPECT_GT(underCurve, 0);
    EXPECT_GT(underDots, 0);
    // Spot checks of the same, half-way down, clear of the tick marks: the labelled tick's line
    // dotted, the unlabelled one's absent; and nothing of the grid above the frame.
    const int column4 = m_view.DataToPixelX(4.0f);
    const int column3 = m_view.DataToPixelX(3.0f);
    const int middle = top + 2 * ((bottom - top) / 4);
    EXPECT_EQ(gridded[middle * kClientWidth + column4], kGridColour);
    EXPECT_EQ(gridded[(middle + 1) * kClientWidth + column4], kBlack);
    EXPECT_EQ(gridded[middle * kClientWidth + column3], kBlack);
    EXPECT_EQ(gridded[(top - 2) * kClientWidth + column4], kBlack);
}

TEST_F(GridTest, OffAgainGivesThePlainPictureAndTheTickStateIsTheAxes)
{
    const Screen plain = PaintedScreen();
    const float step = m_view.m_tickStep;
    const float first = m_view.m_firstTick;
    const float last = m_view.m_lastTick;
    const int digits = m_view.m_labelDigits;

    m_view.m_showGrid = 1;
    EXPECT_FALSE(PaintedScreen() == plain);
    // What the pass leaves behind for later handlers is the axes' state, grid or not.
    EXPECT_EQ(m_view.m_tickStep, step);
    EXPECT_EQ(m_view.m_firstTick, first);
    EXPECT_EQ(m_view.m_lastTick, last);
    EXPECT_EQ(m_view.m_labelDigits, digits);

    m_view.m_showGrid = 0;
    EXPECT_TRUE(PaintedScreen() == plain);
}

// The grid walks the ticks of both axes before the axes do; it leaves the tick state as it
// found it, since the axes' walk of a 0 to 0 range (kept ranges set through the members) moves
// on from whatever state it finds. Here the pass before left the ticks of y 0 ... 10; the kept
// y range 1000 ... 1020 ticks in other steps and digits, and x 0 to 0 then ticks from 1 by
// ones with two decimals, grid or not.
TEST_F(GridTest, TheGridLeavesTheTickStateAsItFoundIt)
{
    const auto zeroWidePass = [this](int grid) {
        m_view.m_showGrid = 0;
        SetOptions("ajd");
        Paint();
        m_view.m_showGrid = grid;
        SetOptions("&ajd");
        m_view.m_xMin = 0.0f;
        m_view.m_xMax = 0.0f;
        m_view.m_xScale = static_cast<float>(kPlotWidth / 100.0);
        m_view.m_yMin = 1000.0f;
        m_view.m_yMax = 1020.0f;
        m_view.m_yScale = static_cast<float>(-kPlotHeight / 20.0);
        return PaintedScreen();
    };
    const Screen plain = zeroWidePass(0);
    const Screen gridded = zeroWidePass(1);
    // The grid adds its dots on the background, and nothing else changes.
    int differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
        differing += gridded[i] != plain[i] && !(plain[i] == kBlack && gridded[i] == kGridColour);
    EXPECT_EQ(differing, 0);

    // And called on its own, on state that no walk of these ranges gives.
    m_view.m_tickStep = 0.5f;
    m_view.m_firstTick = 2.0f;
    m_view.m_lastTick = 8.0f;
    m_view.m_labelDigits = 5;
    m_view.DrawGrid();
    EXPECT_EQ(m_view.m_tickStep, 0.5f);
    EXPECT_EQ(m_view.m_firstTick, 2.0f);
    EXPECT_EQ(m_view.m_lastTick, 8.0f);
    EXPECT_EQ(m_view.m_labelDigits, 5);
}

TEST_F(GridTest, WithoutAxesThereIsNoGrid)
{
    SetOptions("jd");
    const Screen plain = PaintedScreen();
    m_view.m_showGrid = 1;
    EXPECT_TRUE(PaintedScreen() == plain);
}

TEST_F(GridTest, ARecordedPassHoldsTheGridsDotsBeforeTheAxesAndTheCurve)
{
    m_view.m_showGrid = 1;
    m_view.RecordNextPaint();
    Paint();
    const std::vector<PaintRecord>& records = m_view.RecordedPaint();
    std::size_t firstGrid = records.size();
    std::size_t lastGrid = 0;
    std::size_t firstLine = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PaintRecord& record = records[i];
        if (record.kind == PaintRecord::Kind::Pixel && record.colour == kGridColour) {
            firstGrid = std::min(firstGrid, i);
            lastGrid = i;
        }
        if (record.kind == PaintRecord::Kind::Line)
            firstLine = std::min(firstLine, i);
    }
    ASSERT_LT(firstGrid, records.size()) << "no dot of the grid was recorded";
    EXPECT_LT(lastGrid, firstLine);
}

}  // namespace
