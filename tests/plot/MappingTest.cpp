// Data <-> pixel mapping and the pen.

#include <limits>
#include <random>
#include <vector>

#include "tests/plot/PlotTestSupport.h"

namespace {

// Checks the mapping between data and pixels in both directions, and the pen moves built on it,
// mostly against pixel numbers worked out by hand. One table of points, limits and NaN included,
// feeds two tests: the first pins the single mapping to its numbers, the second compares the bulk
// mapping with the single one. The second therefore proves agreement only and relies on the first
// for the right values. The mapping tests write a local view's members directly, while the drawing
// tests read pixels back from the fixture's window.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The plot area from (80, 70), 300 pixels high, 10 pixels per unit on both axes.
void UseTenPixelsPerUnit(CPlotView& view)
{
    // The bottom edge becomes row 70 + 300 = 370, the row of y = 0. The maxima stay unset, because
    // the mapping needs only the minimum and the scale.
    view.m_height = 300;
    view.m_xMin = 0.0f;
    view.m_yMin = 0.0f;
    view.m_xScale = 10.0f;
    // Negative because rows grow downwards while y grows upwards.
    view.m_yScale = -10.0f;
}

struct MapRow {
    const char* what;
    float x, y;
    int px, py;
};

// Expected pixels follow 80 + 10x and 370 - 10y, then truncation towards zero, then the limits.
// For x = -8.07 that is -0.7, so column 0, where rounding down would give -1. Columns are limited
// only at plus and minus 1e9, which still fits an int. NaN takes the upper row limit but the left
// column limit.
const MapRow kMapRows[] = {
    {"inside", 2.5f, 1.0f, 105, 360},
    {"px 99.9 truncates to 99", 1.99f, 0.0f, 99, 370},
    {"px -0.7 truncates to 0", -8.07f, 0.0f, 0, 370},
    {"far above: row -100", 0.0f, 1e6f, 80, -100},
    {"far below: row 2000", 0.0f, -1e6f, 80, 2000},
    {"NaN y: row -100", 0.0f, kNaN, 80, -100},
    {"column far outside, not clamped to the window", 100000.0f, 0.0f, 1000080, 370},
    {"column beyond int", 1e30f, 0.0f, 1000000000, 370},
    {"column beyond int, left", -1e30f, 0.0f, -1000000000, 370},
    {"infinite x", kInf, kInf, 1000000000, -100},
    {"minus infinite x", -kInf, -kInf, -1000000000, 2000},
    {"NaN x", kNaN, 0.0f, -1000000000, 370},
};

TEST(MappingTest, PlotToMovesThePenToThePixel)
{
    for (const MapRow& row : kMapRows) {
        SCOPED_TRACE(row.what);
        CountingPlotView view;
        UseTenPixelsPerUnit(view);
        view.PlotTo(row.x, row.y, 0);
        EXPECT_EQ(view.m_penX, row.px);
        EXPECT_EQ(view.m_penY, row.py);
        EXPECT_EQ(view.DataToPixelX(row.x), row.px);
        EXPECT_EQ(view.DataToPixelY(row.y), row.py);
    }
}

TEST(MappingTest, TheLowestRowIs2000UpTo1900ClientRowsAndThen100BelowTheClientArea)
{
    struct Case {
        int clientHeight;
        float y;
        int py;
    };
    const Case rows[] = {
        {484, 0.0f, 454},                         // the template's window: the plot's bottom edge
        {484, -1e6f, 2000},                       // far below
        {1900, -1e6f, 2000},                      // the tallest client area with the fixed limit
        {1901, -1e6f, 2001}, {2160, 0.0f, 2130},  // maximised on a 3840 x 2160 screen
        {2160, -0.5f, 2135}, {2160, -1e6f, 2260}, {2160, kNaN, -100},  // the top limit stays
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(testing::Message() << row.clientHeight << " rows, y " << row.y);
        CountingPlotView view;
        // Puts the bottom edge at the client height less the bottom margin: row 454 for 484 rows,
        // 2130 for 2160. There y = -0.5 lands 5 rows lower, on 2135.
        view.m_height = row.clientHeight - kPlotTop - kPlotBottomMargin;
        view.m_yMin = 0.0f;
        view.m_yScale = -10.0f;
        EXPECT_EQ(view.DataToPixelY(row.y), row.py);
        view.PlotTo(0.0f, row.y, 0);
        EXPECT_EQ(view.m_penY, row.py);
    }
}

// The pass maps all points at once, four at a time where the processor can: every point of
// every count, with and without an x array, lands on the pixel the single mapping gives,
// limits, NaN and a tall client area's lowest row included.
TEST(MappingTest, MappingAllPointsGivesEachPointThePixelOfTheSingleMapping)
{
    std::vector<float> xs;
    std::vector<float> ys;
    for (const MapRow& row : kMapRows) {
        xs.push_back(row.x);
        ys.push_back(row.y);
    }
    // A fixed seed repeats the same points on every run. Values up to 200 either way reach about
    // 2000 rows from the bottom edge, so ordinary points and limited ones mix within a group of
    // four.
    std::mt19937 random(20261222);
    std::uniform_real_distribution<float> wide(-200.0f, 200.0f);
    for (int i = 0; i < 61; ++i) {
        xs.push_back(wide(random));
        ys.push_back(wide(random));
    }
    for (const int clientHeight : {484, 2160}) {
        for (const bool withX : {true, false}) {
            // Counts 0 to 12 cover zero to three full groups of four with every possible
            // remainder; after that, steps of 7 keep changing the remainder up to 68 of the 73
            // points.
            for (std::size_t count = 0; count <= xs.size(); count += count < 12 ? 1 : 7) {
                SCOPED_TRACE(testing::Message()
                             << clientHeight << " rows, " << count << " points, x array " << withX);
                CountingPlotView view;
                UseTenPixelsPerUnit(view);
                // Must follow the helper, which sets the height to 300.
                view.m_height = clientHeight - kPlotTop - kPlotBottomMargin;
                view.m_xValues = withX ? xs.data() : nullptr;
                view.m_yValues = ys.data();
                view.MapPoints(static_cast<int>(count));
                ASSERT_EQ(view.m_pass.mappedPoints.size(), count);
                for (std::size_t i = 0; i < count; ++i) {
                    const int index = static_cast<int>(i);
                    // PointX supplies the index when there is no x array, so both cases share this
                    // check.
                    ASSERT_EQ(view.m_pass.mappedPoints[i].x, view.DataToPixelX(view.PointX(index)))
                        << "point " << i;
                    ASSERT_EQ(view.m_pass.mappedPoints[i].y, view.DataToPixelY(ys[i]))
                        << "point " << i;
                }
            }
        }
    }
}

TEST(MappingTest, PixelToDataIsTheInverseWithoutClamping)
{
    CountingPlotView view;
    UseTenPixelsPerUnit(view);
    EXPECT_EQ(view.PixelToDataX(105), 2.5);
    EXPECT_EQ(view.PixelToDataY(360), 1.0);
    EXPECT_EQ(view.PixelToDataX(view.m_left), view.m_xMin);
    EXPECT_EQ(view.PixelToDataY(view.m_top + view.m_height), view.m_yMin);
    // (370 + 1000) / 10 = 137, although mapping 137 forward would stop at row -100.
    EXPECT_EQ(view.PixelToDataY(-1000), 137.0);

    view.m_yMax = 30.0f;
    // -300 / 30 gives -10 again, so the top edge, row 70, must read back as the maximum.
    view.m_yScale = static_cast<float>(-view.m_height / (static_cast<double>(view.m_yMax) - 0.0));
    EXPECT_FLOAT_EQ(static_cast<float>(view.PixelToDataY(view.m_top)), view.m_yMax);
}

TEST(MappingTest, PointIndexIsTheXWithoutAnXArray)
{
    CountingPlotView view;
    EXPECT_EQ(view.PointX(7), 7.0f);
    float xs[] = {0.5f, 1.5f};
    view.m_xValues = xs;
    EXPECT_EQ(view.PointX(1), 1.5f);
}

TEST_F(PlotSurfaceTest, StepPenDrawsFromTheOldPositionUpToTheNew)
{
    m_view.m_penColour = kCurveColour;
    m_view.m_penX = 100;
    m_view.m_penY = 370;
    // The offsets are in pixels, and the last argument chooses between drawing and only moving.
    // The line covers rows 370 to 367 and leaves out its end, row 366.
    m_view.StepPen(0, -4, 1);
    EXPECT_EQ(m_view.m_penX, 100);
    EXPECT_EQ(m_view.m_penY, 366);
    for (int py = 367; py <= 370; ++py)
        EXPECT_EQ(Pixel(100, py), kCurveColour) << py;
    EXPECT_EQ(Pixel(100, 366), CWnd::kFaceColour);
    EXPECT_EQ(Pixel(100, 371), CWnd::kFaceColour);

    m_view.StepPen(5, 0, 0);  // moves without drawing
    EXPECT_EQ(m_view.m_penX, 105);
    EXPECT_EQ(Pixel(101, 366), CWnd::kFaceColour);
}

TEST_F(PlotSurfaceTest, PlotToDrawsInThePenColourAndChainsWithoutGaps)
{
    UseTenPixelsPerUnit(m_view);
    m_view.m_penColour = kAxisColour;
    m_view.PlotTo(0.0f, 1.0f, 0);
    m_view.PlotTo(2.0f, 1.0f, 1);
    // Starts at the pen's place, (100, 360), and so fills the corner pixel that the previous line
    // left out.
    m_view.PlotTo(2.0f, 3.0f, 1);
    for (int px = 80; px < 100; ++px)
        EXPECT_EQ(Pixel(px, 360), kAxisColour) << px;
    for (int py = 360; py > 340; --py)
        EXPECT_EQ(Pixel(100, py), kAxisColour) << py;
    EXPECT_EQ(Pixel(100, 340), CWnd::kFaceColour);  // the end pixel is the next line's start

    // A line to a point beyond int range stays a finite line along its row.
    m_view.PlotTo(0.0f, 5.0f, 0);
    // The column stops at 1e9, so the line runs along row 320 through the window's last column.
    m_view.PlotTo(kInf, 5.0f, 1);
    EXPECT_EQ(Pixel(kClientWidth - 1, 320), kAxisColour);
}

}  // namespace
