// Moving about the plot through real input: the wheel zoom about the pointer, the middle-button
// drag and the arrow keys, where the keys go, and back and forward through the views.

#include <cmath>
#include <cstdint>
#include <vector>

#include "plot/ViewRanges.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using namespace testinput;

using Ranges = ViewRanges;

Ranges RangesOf(const CGraphDialog& graph)
{
    return {graph.m_xMin, graph.m_xMax, graph.m_yMin, graph.m_yMax};
}

double SpanX(const CGraphDialog& graph) { return static_cast<double>(graph.m_xMax) - graph.m_xMin; }
double SpanY(const CGraphDialog& graph) { return static_cast<double>(graph.m_yMax) - graph.m_yMin; }

class NavigationTest : public GraphWindowTest {
protected:
    // The four boxes show these ranges, as data exchange writes them.
    void ExpectBoxesShow(const Ranges& r)
    {
        EXPECT_EQ(Box(IDC_XMIN), FloatToBoxText(r.xMin));
        EXPECT_EQ(Box(IDC_XMAX), FloatToBoxText(r.xMax));
        EXPECT_EQ(Box(IDC_YMIN), FloatToBoxText(r.yMin));
        EXPECT_EQ(Box(IDC_YMAX), FloatToBoxText(r.yMax));
    }
    bool ABoxHasTheFocus() const
    {
        for (int id : {IDC_XMIN, IDC_XMAX, IDC_YMIN, IDC_YMAX}) {
            if (HasFocus(m_graph, id))
                return true;
        }
        return false;
    }
};

TEST_F(NavigationTest, TheWheelScalesTheSpanPerNotchAboutThePointUnderThePointer)
{
    const struct Row {
        const char* name;
        int px, py;
        std::vector<int> turns;
        BYTE modifiers;
        int xNotches, yNotches;  // in: positive
    } rows[] = {
        {"one notch in", 400, 250, {120}, 0, 1, 1},
        {"three in near the bottom left", 90, 440, {120, 120, 120}, 0, 3, 3},
        {"one out near the top right", 700, 80, {-120}, 0, -1, -1},
        {"two notches in one turn, out", 300, 300, {-240}, 0, -2, -2},
        {"on the frame's corner", 80, 454, {120}, 0, 1, 1},
        // The frame's own lines belong to the plot area, on every side.
        {"on the frame's right column", 707, 250, {120}, 0, 1, 1},
        {"on the frame's top row", 400, 70, {-120}, 0, -1, -1},
        {"just left of the frame", 79, 250, {120}, 0, 0, 0},
        {"just right of the frame", 708, 250, {120}, 0, 0, 0},
        {"just above the frame", 400, 69, {120}, 0, 0, 0},
        {"just below the frame", 400, 455, {120}, 0, 0, 0},
        {"Ctrl: x only", 400, 250, {120, 120}, FCONTROL, 2, 0},
        {"Shift: y only", 200, 150, {-120}, FSHIFT, 0, -1},
        {"fine wheel: thirds add up", 500, 200, {40, 40, 40}, 0, 1, 1},
        {"fine wheel: two thirds do nothing yet", 500, 200, {40, 40}, 0, 0, 0},
        {"fine wheel: a turn back starts afresh", 500, 200, {80, -80, -40}, 0, -1, -1},
        {"below the plot area", 400, 470, {120}, 0, 0, 0},
        {"right of the plot area", 712, 250, {120}, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Click(IDC_FULL);
        m_graph.m_moving.wheelRemainder = 0;
        const Ranges before = RangesOf(m_graph);
        const double spanX = SpanX(m_graph);
        const double spanY = SpanY(m_graph);
        const float x = static_cast<float>(m_graph.PixelToDataX(row.px));
        const float y = static_cast<float>(m_graph.PixelToDataY(row.py));

        for (int turn : row.turns)
            Wheel(m_graph, row.px, row.py, turn, row.modifiers);

        const Ranges after = RangesOf(m_graph);
        EXPECT_NEAR(SpanX(m_graph) / spanX, std::pow(1.25, -row.xNotches), 1e-5);
        EXPECT_NEAR(SpanY(m_graph) / spanY, std::pow(1.25, -row.yNotches), 1e-5);
        if (row.xNotches == 0) {
            EXPECT_EQ(after.xMin, before.xMin);
            EXPECT_EQ(after.xMax, before.xMax);
        }
        if (row.yNotches == 0) {
            EXPECT_EQ(after.yMin, before.yMin);
            EXPECT_EQ(after.yMax, before.yMax);
        }
        EXPECT_NEAR(m_graph.DataToPixelX(x), row.px, 1);
        EXPECT_NEAR(m_graph.DataToPixelY(y), row.py, 1);
        ExpectBoxesShow(after);
        EXPECT_EQ(KeepsRanges(), row.xNotches != 0 || row.yNotches != 0);
    }
}

// Turns that the desktop stamped while the window was still handling the one before (as it
// keeps them while a notch over millions of points is drawn) come as one step, once the
// desktop has handed them all over; the view ends where the notches one by one take it.
TEST_F(NavigationTest, TurnsThatCameWhileOneWasHandledMergeIntoOneStep)
{
    const struct Row {
        const char* name;
        bool stamped;
        std::vector<int> after;  // the times of the turns after the first, from its time
        int px, py;
        std::size_t steps;  // views the history gains
    } rows[] = {
        {"three at once", true, {0, 0, 0}, 400, 250, 2},
        {"unstamped turns are each a step", false, {0, 0, 0}, 400, 250, 4},
        {"one from before the first", true, {-1, 0}, 90, 440, 2},
    };
    std::uint64_t base = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Far apart, so that no row's turns came while the last row's were handled.
        base += 100000;
        Click(IDC_FULL);
        m_graph.m_moving.wheelRemainder = 0;
        const double spanX = SpanX(m_graph);
        const float x = static_cast<float>(m_graph.PixelToDataX(row.px));
        const std::size_t before = m_graph.m_history.Size();
        Wheel(m_graph, row.px, row.py, 120, 0, row.stamped ? base : 0);
        const Ranges first = RangesOf(m_graph);
        for (const int after : row.after)
            Wheel(m_graph, row.px, row.py, 120, 0, row.stamped ? base + after : 0);
        if (row.stamped) {
            EXPECT_EQ(RangesOf(m_graph), first) << "a merged turn was handled at once";
        }
        const int notches = 1 + static_cast<int>(row.after.size());
        ASSERT_TRUE(WaitUntil(
            [&] { return std::abs(SpanX(m_graph) / spanX - std::pow(1.25, -notches)) < 1e-5; }));
        EXPECT_NEAR(m_graph.DataToPixelX(x), row.px, 1);
        EXPECT_EQ(m_graph.m_history.Size() - before, row.steps);
    }
    // A turn elsewhere, or with other keys, is not part of the one before: each is its own.
    base += 100000;
    Click(IDC_FULL);
    const double spanY = SpanY(m_graph);
    Wheel(m_graph, 400, 250, 120, 0, base);
    Wheel(m_graph, 400, 250, 120, FCONTROL, base);
    EXPECT_NEAR(SpanY(m_graph) / spanY, 1 / 1.25, 1e-5);
    Wheel(m_graph, 300, 250, 120, 0, base);
    EXPECT_NEAR(SpanY(m_graph) / spanY, 1 / (1.25 * 1.25), 1e-5);
}

// The arrays hold logarithms, and so do the ranges: the zoom is even in decades.
TEST_F(NavigationTest, OnALogAxisTheWheelZoomsInDecades)
{
    Click(IDC_LOGY);
    Click(IDC_FULL);
    const double spanY = SpanY(m_graph);
    const float y = static_cast<float>(m_graph.PixelToDataY(120));
    Wheel(m_graph, 300, 120, 120);
    EXPECT_NEAR(SpanY(m_graph) / spanY, 0.8, 1e-5);
    EXPECT_NEAR(m_graph.DataToPixelY(y), 120, 1);
    EXPECT_TRUE(m_graph.m_logY);
}

TEST_F(NavigationTest, AMiddleDragCarriesTheGrabbedPointAlongAndMakesOneStepBack)
{
    Click(IDC_FULL);
    const Ranges start = RangesOf(m_graph);
    const float xScale = m_graph.m_xScale;
    const float yScale = m_graph.m_yScale;
    const float grabbedX = static_cast<float>(m_graph.PixelToDataX(300));
    const float grabbedY = static_cast<float>(m_graph.PixelToDataY(200));

    MousePress(m_graph, 300, 200, Button::Middle);
    MouseMove(m_graph, 320, 210);
    MouseMove(m_graph, 340, 230);
    EXPECT_NEAR(m_graph.DataToPixelX(grabbedX), 340, 1);
    EXPECT_NEAR(m_graph.DataToPixelY(grabbedY), 230, 1);
    MouseRelease(m_graph, 350, 260, Button::Middle);

    // 50 pixels right and 60 down: the ranges go 50 / xScale left and 60 / |yScale| up.
    const Ranges end = RangesOf(m_graph);
    EXPECT_NEAR(end.xMin, start.xMin - 50.0 / xScale, 1e-5);
    EXPECT_NEAR(end.xMax, start.xMax - 50.0 / xScale, 1e-5);
    EXPECT_NEAR(end.yMin, start.yMin - 60.0 / yScale, 1e-5);
    EXPECT_NEAR(end.yMax, start.yMax - 60.0 / yScale, 1e-5);
    ExpectBoxesShow(end);
    EXPECT_TRUE(KeepsRanges());

    // A move afterwards without the button moves nothing.
    MouseMove(m_graph, 100, 100);
    EXPECT_EQ(RangesOf(m_graph), end);

    PressKey(m_graph, Key::Left, FALT);
    EXPECT_EQ(RangesOf(m_graph), start);
    EXPECT_FALSE(m_graph.m_history.CanGoBack());
}

TEST_F(NavigationTest, ArrowsMoveTheViewByATenthOfItsSpan)
{
    const struct {
        Key key;
        int xTenths, yTenths;
    } rows[] = {{Key::Left, -1, 0}, {Key::Right, 1, 0}, {Key::Up, 0, 1}, {Key::Down, 0, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.xTenths * 10 + row.yTenths);
        Click(IDC_FULL);
        const Ranges before = RangesOf(m_graph);
        const double dx = row.xTenths * SpanX(m_graph) / 10;
        const double dy = row.yTenths * SpanY(m_graph) / 10;
        PressKey(m_graph, row.key);
        const Ranges after = RangesOf(m_graph);
        EXPECT_FLOAT_EQ(after.xMin, static_cast<float>(before.xMin + dx));
        EXPECT_FLOAT_EQ(after.xMax, static_cast<float>(before.xMax + dx));
        EXPECT_FLOAT_EQ(after.yMin, static_cast<float>(before.yMin + dy));
        EXPECT_FLOAT_EQ(after.yMax, static_cast<float>(before.yMax + dy));
        ExpectBoxesShow(after);
    }
}

// Typing in a box is never a command; a click or a wheel turn on the plot hands the keys to it.
TEST_F(NavigationTest, KeysWithoutCtrlOrAltStayWithARangeBox)
{
    Click(IDC_FULL);
    const Ranges full = RangesOf(m_graph);
    Replot(3, 7, 10, 40);
    const Ranges typed = RangesOf(m_graph);

    Type(IDC_XMAX, "123");
    ASSERT_TRUE(HasFocus(m_graph, IDC_XMAX));
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Backspace})
        PressKey(m_graph, key);
    EXPECT_EQ(RangesOf(m_graph), typed);
    // The box took them: the cursor went left and right, and Backspace ate the last digit.
    EXPECT_EQ(Box(IDC_XMAX), "12");
    EXPECT_TRUE(HasFocus(m_graph, IDC_XMAX));

    // With Alt the key is the window's, from the box too.
    PressKey(m_graph, Key::Left, FALT);
    EXPECT_EQ(RangesOf(m_graph), full);
    ExpectBoxesShow(full);
    PressKey(m_graph, Key::Right, FALT);
    EXPECT_EQ(RangesOf(m_graph), typed);

    // A click on the plot takes the focus off the box; then the arrows move the view.
    Type(IDC_YMIN, "5");
    MousePress(m_graph, 300, 200);
    MouseRelease(m_graph, 300, 200);
    EXPECT_FALSE(ABoxHasTheFocus());
    PressKey(m_graph, Key::Right);
    EXPECT_GT(m_graph.m_xMin, typed.xMin);

    // So does a wheel turn over the plot, even one too small to zoom.
    Type(IDC_YMAX, "6");
    const Ranges shown = RangesOf(m_graph);
    Wheel(m_graph, 300, 200, 30);
    EXPECT_FALSE(ABoxHasTheFocus());
    EXPECT_EQ(RangesOf(m_graph), shown);
    PressKey(m_graph, Key::Backspace);
    EXPECT_EQ(RangesOf(m_graph), typed);
}

TEST_F(NavigationTest, BackAndForwardRestoreEachViewWithItsCheckBoxes)
{
    Click(IDC_FULL);
    const Screen fullPicture = Shot();
    const Ranges full = RangesOf(m_graph);
    Replot(3, 7, 12, 30);
    const Ranges typed = RangesOf(m_graph);
    Click(IDC_ZOOMIN);
    const Ranges zoomed = RangesOf(m_graph);
    Click(IDC_LOGY);
    const Ranges logRanges = RangesOf(m_graph);
    Click(IDC_ORIGIN);
    const Ranges origin = RangesOf(m_graph);
    ASSERT_TRUE(m_graph.m_logY && m_graph.m_includeOrigin);

    // Back, from a button with the focus: Backspace and Alt+Left alike.
    PressKey(m_graph, Key::Backspace);
    EXPECT_EQ(RangesOf(m_graph), logRanges);
    EXPECT_FALSE(m_graph.m_includeOrigin);
    EXPECT_FALSE(IsChecked(m_graph, IDC_ORIGIN));
    PressKey(m_graph, Key::Left, FALT);
    EXPECT_EQ(RangesOf(m_graph), zoomed);
    EXPECT_FALSE(m_graph.m_logY);
    EXPECT_FALSE(IsChecked(m_graph, IDC_LOGY));
    EXPECT_FLOAT_EQ(m_data.y()[0], kSampleY[0]);  // the values are back from logarithms
    ExpectBoxesShow(zoomed);
    PressKey(m_graph, Key::Left, FALT);
    EXPECT_EQ(RangesOf(m_graph), typed);
    PressKey(m_graph, Key::Left, FALT);
    EXPECT_EQ(RangesOf(m_graph), full);
    EXPECT_TRUE(Shot() == fullPicture);
    PressKey(m_graph, Key::Left, FALT);  // nothing further back
    EXPECT_EQ(RangesOf(m_graph), full);

    for (const Ranges& next : {typed, zoomed, logRanges, origin}) {
        PressKey(m_graph, Key::Right, FALT);
        EXPECT_EQ(RangesOf(m_graph), next);
        ExpectBoxesShow(next);
    }
    EXPECT_TRUE(m_graph.m_logY && m_graph.m_includeOrigin);
    EXPECT_TRUE(IsChecked(m_graph, IDC_LOGY) && IsChecked(m_graph, IDC_ORIGIN));

    // A new change after going back drops the views ahead.
    PressKey(m_graph, Key::Left, FALT);
    PressKey(m_graph, Key::Left, FALT);
    PressKey(m_graph, Key::Left, FALT);
    EXPECT_EQ(RangesOf(m_graph), typed);
    MouseDrag(m_graph, 200, 150, 400, 350);
    const Ranges dragged = RangesOf(m_graph);
    PressKey(m_graph, Key::Right, FALT);
    EXPECT_EQ(RangesOf(m_graph), dragged);
    PressKey(m_graph, Key::Left, FALT);
    EXPECT_EQ(RangesOf(m_graph), typed);
}

// A resize fits the chosen view to the new size; it is not a view of its own.
// Going back over a log click rewrites the arrays in place; a pass that draws from its kept
// summary of the points must not show the values from before.
TEST_F(NavigationTest, BackOverALogClickRedrawsTheValuesAsTheyAreNow)
{
    m_graph.m_summaryFrom = 1;
    Click(IDC_FULL);
    const Screen linear = Shot();
    Click(IDC_LOGY);
    ASSERT_FALSE(Shot() == linear);
    PressKey(m_graph, Key::Left, FALT);
    ASSERT_FALSE(m_graph.m_logY);
    EXPECT_TRUE(Shot() == linear);
    m_graph.m_summaryFrom = kSummaryFromPoints;
}

TEST_F(NavigationTest, ACommandThatChangesNothingAddsNoStepAndAResizeNone)
{
    Click(IDC_FULL);
    Click(IDC_FULL);
    EXPECT_FALSE(m_graph.m_history.CanGoBack());
    Replot(3, 7, 12, 30);
    EXPECT_EQ(m_graph.m_history.Size(), 1u);
    m_graph.SetClientSize(kClientWidth + 40, kClientHeight + 20);
    m_graph.SetClientSize(kClientWidth, kClientHeight);
    EXPECT_EQ(m_graph.m_history.Size(), 1u);
}

TEST_F(NavigationTest, TheHistoryKeepsTheLatestHundredViews)
{
    Click(IDC_FULL);
    MousePress(m_graph, 300, 200);
    MouseRelease(m_graph, 300, 200);
    std::vector<Ranges> shown = {RangesOf(m_graph)};
    for (int i = 0; i < 105; ++i) {
        PressKey(m_graph, Key::Right);
        shown.push_back(RangesOf(m_graph));
    }
    EXPECT_EQ(m_graph.m_history.Size(), 100u);
    for (int i = 0; i < 110; ++i)
        PressKey(m_graph, Key::Backspace);
    // Views 0 to 4 are gone; the oldest kept is the one the sixth press left.
    EXPECT_EQ(RangesOf(m_graph), shown[5]);
    EXPECT_EQ(m_graph.m_history.Size(), 100u);
}

}  // namespace
}  // namespace graphtest
