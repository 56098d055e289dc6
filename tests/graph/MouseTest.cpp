// The crosshair, the readout, Lock to curve and the drag zoom, through real mouse input.

#include <cmath>

#include "plot/ViewRanges.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using namespace testinput;

class MouseTest : public GraphWindowTest {
protected:
    using Ranges = ViewRanges;
    Ranges CurrentRanges() const
    {
        return {m_graph.m_xMin, m_graph.m_xMax, m_graph.m_yMin, m_graph.m_yMax};
    }
    // The ranges a drag between the two pixels gives, from the mapping before it.
    Ranges DraggedRanges(int x1, int y1, int x2, int y2) const
    {
        return {static_cast<float>(m_graph.PixelToDataX(std::min(x1, x2))),
                static_cast<float>(m_graph.PixelToDataX(std::max(x1, x2))),
                static_cast<float>(m_graph.PixelToDataY(std::max(y1, y2))),
                static_cast<float>(m_graph.PixelToDataY(std::min(y1, y2)))};
    }
};

TEST_F(MouseTest, TheReadoutGivesTheCrosshairsDataPositionInTheCLocale)
{
    const struct {
        float xMin, xScale, yMin, yScale;
        int px, py;
        const char* text;
    } rows[] = {
        // 2 pixels per x unit from 0, 4 per y unit from -1 at the bottom row 454.
        {0, 2, -1, -4, 83, 451, "x =      1.5, y =    -0.25"},
        {1234000, 1, 0, -1000, 647, 453, "x = 1.23e+06, y =    0.001"},
        {-100, 1, 0, -1, 80, 454, "x =     -100, y =        0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        SetMapping(row.xMin, row.xScale, row.yMin, row.yScale);
        MouseMove(m_graph, row.px, row.py);
        EXPECT_EQ(std::string(m_graph.m_readout), row.text);
        EXPECT_EQ(Box(IDC_READOUT), row.text);
        EXPECT_EQ(m_graph.m_crossX, row.px);
        EXPECT_EQ(m_graph.m_crossY, row.py);
    }
}

TEST_F(MouseTest, TheCrosshairIsDottedRedOnBlackAndTheNextMoveErasesIt)
{
    const Screen plot = Shot();
    ASSERT_EQ(Pixel(400, 250), kBlack);

    MouseMove(m_graph, 301, 250);
    Screen expected = plot;
    XorCross(expected, 301, 250);
    EXPECT_TRUE(Shot() == expected);
    // Every 3rd pixel from column 70: 400 is one of them, 401 and 402 are not.
    EXPECT_EQ(Pixel(400, 250), kDotRed);
    EXPECT_EQ(Pixel(401, 250), kBlack);
    EXPECT_EQ(Pixel(402, 250), kBlack);
    EXPECT_EQ(Pixel(301, 60), plot[60 * kClientWidth + 301] ^ 0xF0);

    MouseMove(m_graph, 350, 300);
    expected = plot;
    XorCross(expected, 350, 300);
    EXPECT_TRUE(Shot() == expected);

    // A repaint wipes the crosshair; the first move after it erases nothing.
    Click(IDC_REPLOT);
    EXPECT_EQ(m_graph.m_crossX, 0);
    const Screen replotted = Shot();
    MouseMove(m_graph, 301, 250);
    expected = replotted;
    XorCross(expected, 301, 250);
    EXPECT_TRUE(Shot() == expected);
}

TEST_F(MouseTest, AMoveAboveThePlotStripChangesNothing)
{
    MouseMove(m_graph, 300, 250);
    const Screen before = Shot();
    const std::string readout(m_graph.m_readout);

    // Row 45 is the last row of the control strip; column 715 is clear of the controls.
    MouseMove(m_graph, 715, 45);

    EXPECT_TRUE(Shot() == before);
    EXPECT_EQ(std::string(m_graph.m_readout), readout);
    EXPECT_EQ(m_graph.m_crossX, 300);
    EXPECT_EQ(m_graph.m_crossY, 250);
}

TEST_F(MouseTest, LockToCurveSnapsToTheNearestXAndATieGoesToTheLaterPoint)
{
    Click(IDC_LOCK);
    // Pixel 80 + 2x shows x; y = 0 lies on the bottom row, 4 pixels per unit.
    SetMapping(0, 2, 0, -4);
    const struct {
        int px;  // the pointer's column, at x = (px - 80) / 2
        int point;
    } rows[] = {
        {85, 1},   // 2.5: halfway between points 0 and 1
        {87, 2},   // 3.5: halfway between points 1 and 2
        {86, 1},   // 3: on point 1
        {88, 2},   // 4
        {81, 0},   // 0.5: left of every point
        {300, 6},  // 110: right of every point
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "pointer at column " << row.px);
        MouseMove(m_graph, row.px, 300);
        const float x = kSampleX[row.point];
        const float y = kSampleY[row.point];
        EXPECT_EQ(m_graph.m_cursorX, m_graph.DataToPixelX(x));
        EXPECT_EQ(m_graph.m_cursorY, m_graph.DataToPixelY(y));
        EXPECT_EQ(m_graph.m_crossX, m_graph.m_cursorX);
        // The readout shows the snapped pixel converted back.
        CString text;
        text.Format(kReadoutFormat, m_graph.PixelToDataX(m_graph.m_cursorX),
                    m_graph.PixelToDataY(m_graph.m_cursorY));
        EXPECT_EQ(std::string(m_graph.m_readout), text.str());
    }
}

TEST_F(MouseTest, LockToCurveFollowsThePointsRowNotThePointers)
{
    Click(IDC_LOCK);
    SetMapping(0, 2, 0, -4);
    // The pointer above the plot strip, the nearest point (the last) on row 294 inside it: the
    // crosshair goes there.
    MouseMove(m_graph, 715, 44);
    EXPECT_EQ(m_graph.m_crossY, m_graph.DataToPixelY(kSampleY[6]));

    // The pointer in the strip, the nearest point far above it: nothing is updated.
    m_data.y()[6] = 1000;
    const Screen before = Shot();
    MouseMove(m_graph, 715, 300);
    EXPECT_EQ(m_graph.m_cursorY, m_graph.DataToPixelY(1000));
    EXPECT_FALSE(m_graph.InPlotStrip(m_graph.m_cursorY));
    EXPECT_TRUE(Shot() == before);
}

TEST_F(MouseTest, LockToCurveWithoutPointsLeavesTheCrosshairAtThePointer)
{
    Click(IDC_LOCK);
    m_graph.m_count = 0;
    MouseMove(m_graph, 333, 222);
    EXPECT_EQ(m_graph.m_cursorX, 333);
    EXPECT_EQ(m_graph.m_crossX, 333);
    EXPECT_EQ(m_graph.m_crossY, 222);
}

TEST_F(MouseTest, ASnappedPointFarOutsideIsLimitedToTheMappingsColumns)
{
    Click(IDC_LOCK);
    m_data.x()[0] = 1e30f;
    m_data.y()[0] = 20;
    m_graph.m_count = 1;
    MouseMove(m_graph, 300, 300);
    EXPECT_EQ(m_graph.m_cursorX, static_cast<int>(kMaxPixelColumn));
    EXPECT_EQ(m_graph.m_crossX, static_cast<int>(kMaxPixelColumn));
}

// Up to 1900 client rows a snapped point far below ends on row 2000; in a taller window the
// crosshair reaches the plot's lowest rows where the curve shows them.
TEST_F(MouseTest, ASnappedPointBelowATallPlotKeepsItsRow)
{
    Click(IDC_LOCK);
    const struct {
        int clientHeight;
        float y;  // of the one point, at x = 5
        int row;
    } rows[] = {
        {kClientHeight, -1e6f, 2000},
        {2160, 0.0f, 2130},  // the bottom edge of a plot maximised on a 3840 x 2160 screen
        {2160, -1e6f, 2260},
    };
    m_graph.m_count = 1;
    m_data.x()[0] = 5;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.clientHeight << " rows, y " << row.y);
        m_graph.m_height = row.clientHeight - 100;
        SetMapping(0, 2, 0, -4);
        m_data.y()[0] = row.y;
        MouseMove(m_graph, 300, 300);
        EXPECT_EQ(m_graph.m_cursorY, row.row);
        EXPECT_EQ(m_graph.m_crossY, row.row);
    }
    m_graph.m_height = kPlotHeight;
}

TEST_F(MouseTest, ADragZoomsToTheExactRectangleWhicheverWayItGoes)
{
    const Ranges expected = DraggedRanges(200, 150, 400, 300);

    MouseDrag(m_graph, 200, 150, 400, 300);
    EXPECT_TRUE(CurrentRanges() == expected);
    EXPECT_TRUE(KeepsRanges());
    const double xWidth = static_cast<double>(expected.xMax) - expected.xMin;
    const double yHeight = static_cast<double>(expected.yMax) - expected.yMin;
    EXPECT_EQ(m_graph.m_xScale, static_cast<float>(kPlotWidth / xWidth));
    EXPECT_EQ(m_graph.m_yScale, static_cast<float>(-kPlotHeight / yHeight));
    // Shown in the boxes, and the boxes, left alone, give back the unrounded ranges.
    const struct {
        int id;
        float value;
    } boxes[] = {{IDC_XMIN, expected.xMin},
                 {IDC_XMAX, expected.xMax},
                 {IDC_YMIN, expected.yMin},
                 {IDC_YMAX, expected.yMax}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.id);
        EXPECT_EQ(Box(box.id), FloatToBoxText(box.value));
    }
    ASSERT_TRUE(m_graph.UpdateData(TRUE));
    EXPECT_TRUE(CurrentRanges() == expected);
    // The dragged window's low ends lie on the frame's bottom-left corner.
    EXPECT_EQ(Pixel(80, kPlotBottom), kAxisColour);

    Click(IDC_FULL);
    MouseDrag(m_graph, 400, 300, 200, 150);
    EXPECT_TRUE(CurrentRanges() == expected);
    Click(IDC_FULL);
    MouseDrag(m_graph, 200, 300, 400, 150);
    EXPECT_TRUE(CurrentRanges() == expected);
}

TEST_F(MouseTest, AReleaseOnThePresssRowOrColumnChangesNothing)
{
    const Ranges full = CurrentRanges();
    const struct {
        int toX, toY;
    } rows[] = {{200, 300}, {400, 150}, {200, 150}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "release at (" << row.toX << ", " << row.toY << ")");
        MouseDrag(m_graph, 200, 150, row.toX, row.toY);
        EXPECT_TRUE(CurrentRanges() == full);
        EXPECT_FALSE(KeepsRanges());
    }
}

TEST_F(MouseTest, AReleaseWithoutAPressInThePlotStripDoesNotZoom)
{
    const Ranges full = CurrentRanges();
    // Before any press.
    MouseRelease(m_graph, 400, 300);
    EXPECT_TRUE(CurrentRanges() == full);

    // A press above the strip, clear of the controls, then a release inside it.
    MousePress(m_graph, 715, 30);
    EXPECT_EQ(m_graph.m_downX, 0);
    EXPECT_EQ(m_graph.m_downY, 0);
    MouseRelease(m_graph, 400, 300);
    EXPECT_TRUE(CurrentRanges() == full);
    EXPECT_FALSE(KeepsRanges());

    // The same after a click in the plot that zoomed nothing: the press above the strip
    // forgets where that one was, so the release does not drag from it.
    MouseDrag(m_graph, 200, 150, 200, 150);
    MousePress(m_graph, 715, 30);
    MouseRelease(m_graph, 400, 300);
    EXPECT_TRUE(CurrentRanges() == full);
    EXPECT_FALSE(KeepsRanges());
}

TEST_F(MouseTest, ADragOverColumnsThatShareOneFloatDoesNotZoom)
{
    // A millionth of a unit per pixel at a million: neighbouring columns give the same float.
    SetMapping(1.0e6f, 1.0e6f, 0, -1);
    const Ranges before = CurrentRanges();
    const float xScale = m_graph.m_xScale;
    ASSERT_EQ(static_cast<float>(m_graph.PixelToDataX(200)),
              static_cast<float>(m_graph.PixelToDataX(203)));

    MouseDrag(m_graph, 200, 150, 203, 300);

    EXPECT_TRUE(CurrentRanges() == before);
    EXPECT_EQ(m_graph.m_xScale, xScale);
    EXPECT_FALSE(KeepsRanges());
}

// What reaches the screen, not a fresh rendering: the parts each change shows must leave the
// desktop's picture equal to the surface, crosshair, outline, readout and replot alike.
TEST_F(MouseTest, TheScreenShowsTheSurfaceAfterEveryChange)
{
    ASSERT_EQ(ScreenMismatches(m_graph), 0) << "after the first paint";
    m_graph.m_hoverRect = CRect(600, 10, 721, 46);
    const struct {
        int px, py;
    } moves[] = {{301, 250}, {350, 300}, {71, 453}, {696, 61}, {715, 40}, {400, 200}};
    for (const auto& move : moves) {
        MouseMove(m_graph, move.px, move.py);
        ProcessEvents();
        EXPECT_EQ(ScreenMismatches(m_graph), 0) << "after a move to " << move.px << ", " << move.py;
        // The readout is repainted alone, over a window that is not painted under it.
        EXPECT_EQ(ControlScreenMismatches(m_graph, IDC_READOUT), 0)
            << "after a move to " << move.px << ", " << move.py;
        EXPECT_EQ(SunkenBoxMismatches(m_graph, IDC_READOUT), 0);
    }
    Click(IDC_REPLOT);
    ProcessEvents();
    EXPECT_EQ(ScreenMismatches(m_graph), 0) << "after a replot";
    // Views that move the curve: a replot shows only the tiles that changed, the old curve's
    // and the new one's.
    const auto afterEach = [this](const char* what) {
        ProcessEvents();
        EXPECT_EQ(ScreenMismatches(m_graph), 0) << "after " << what;
    };
    Replot(3.0f, 7.5f, 12.0f, 30.0f);
    afterEach("a replot on typed ranges");
    Click(IDC_ZOOMIN);
    afterEach("Zoom In");
    Wheel(m_graph, 300, 200, -120);
    afterEach("a wheel notch");
    Click(IDC_DOTS);
    afterEach("dots only");
    Click(IDC_LOGY);
    afterEach("a log y axis");
    Click(IDC_FULL);
    afterEach("Full");
    MouseMove(m_graph, 500, 100);
    RepaintWindow(m_graph);
    EXPECT_EQ(ScreenMismatches(m_graph), 0) << "after a repaint of the whole window";
}

// Replot clears the plot strip and draws it whole; when the view stands still those are the
// pixels the screen shows already.
TEST_F(MouseTest, AReplotOfAViewThatStandsStillPaintsNothing)
{
    EXPECT_EQ(PaintedArea(m_graph, [this] { Click(IDC_REPLOT); }), 0);
    EXPECT_GT(PaintedArea(m_graph, [this] { Replot(3.0f, 7.5f, 12.0f, 30.0f); }), 0);
    EXPECT_EQ(ScreenMismatches(m_graph), 0);
}

TEST_F(MouseTest, ThePressMarksTheCornerUntilTheNextRepaint)
{
    const Screen plot = Shot();
    MousePress(m_graph, 250, 200);
    EXPECT_EQ(m_graph.m_downX, 250);
    EXPECT_EQ(m_graph.m_downY, 200);
    Screen expected = plot;
    XorCross(expected, 250, 200);
    EXPECT_TRUE(Shot() == expected);
    MouseRelease(m_graph, 250, 200);
}

TEST_F(MouseTest, TheHoverOutlineGoesOnInsideItsRectangleAndOffOutside)
{
    const Screen plot = Shot();

    // Above the strip, so that no crosshair is drawn: only the outline changes the screen.
    m_graph.m_hoverRect = CRect(600, 10, 721, 46);
    MouseMove(m_graph, 715, 40);
    EXPECT_EQ(m_graph.m_hoverShown, 1);
    Screen expected = plot;
    XorDottedLine(expected, 600, 10, 721, 10);
    XorDottedLine(expected, 721, 10, 721, 46);
    XorDottedLine(expected, 600, 46, 721, 46);
    XorDottedLine(expected, 600, 10, 600, 46);
    EXPECT_TRUE(Shot() == expected);

    MouseMove(m_graph, 715, 8);
    EXPECT_EQ(m_graph.m_hoverShown, 0);
    EXPECT_TRUE(Shot() == plot);
}

// Strictly inside: a pointer on an edge is outside. The rectangle lies right of the controls
// and above the plot strip, so that only the outline changes the screen.
TEST_F(MouseTest, ThePointerOnAnEdgeOfTheHoverRectangleIsOutsideIt)
{
    const Screen plot = Shot();
    const CRect rect(712, 10, 720, 40);
    m_graph.m_hoverRect = rect;
    Screen outlined = plot;
    XorDottedLine(outlined, rect.left, rect.top, rect.right, rect.top);
    XorDottedLine(outlined, rect.right, rect.top, rect.right, rect.bottom);
    XorDottedLine(outlined, rect.left, rect.bottom, rect.right, rect.bottom);
    XorDottedLine(outlined, rect.left, rect.top, rect.left, rect.bottom);
    const struct {
        const char* what;
        int px, py;
        bool shown;
    } rows[] = {
        {"inside", 715, 25, true},      {"on the left edge", 712, 25, false},
        {"right of it", 713, 25, true}, {"on the right edge", 720, 25, false},
        {"left of it", 719, 25, true},  {"on the top edge", 715, 10, false},
        {"below it", 715, 11, true},    {"on the bottom edge", 715, 40, false},
        {"above it", 715, 39, true},    {"outside", 715, 5, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MouseMove(m_graph, row.px, row.py);
        EXPECT_EQ(m_graph.m_hoverShown, row.shown ? 1 : 0);
        EXPECT_TRUE(Shot() == (row.shown ? outlined : plot));
    }
}

}  // namespace
}  // namespace graphtest
