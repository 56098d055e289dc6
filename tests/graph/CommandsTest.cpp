// The zoom buttons and the check boxes, clicked as a user clicks them.

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "platform/WindowHost.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using CommandsTest = GraphWindowTest;

void ExpectRanges(const CGraphDialog& graph, float xMin, float xMax, float yMin, float yMax)
{
    EXPECT_EQ(graph.m_xMin, xMin);
    EXPECT_EQ(graph.m_xMax, xMax);
    EXPECT_EQ(graph.m_yMin, yMin);
    EXPECT_EQ(graph.m_yMax, yMax);
}

// Every step rounds the ranges to ticks again, so out and in do not come back to 2..8, 9..42.
TEST_F(CommandsTest, ZoomOutThenInRoundsAtEveryStep)
{
    Click(IDC_ZOOMOUT);
    // 0.757 .. 9.243 snaps to 0 and rounds to steps of 1; 2.17 .. 48.8 to 0 .. 50 in fives.
    ExpectRanges(m_graph, 0, 10, 0, 50);
    EXPECT_TRUE(KeepsRanges());
    EXPECT_EQ(Box(IDC_YMAX), FloatToBoxText(50.0f));

    Click(IDC_ZOOMIN);
    // 2.5 .. 7.5 in halves; 12.5 .. 37.5 in threes.
    ExpectRanges(m_graph, 2.5f, 7.5f, 12, 39);
    EXPECT_EQ(Box(IDC_YMIN), FloatToBoxText(12.0f));
}

TEST_F(CommandsTest, ZoomTakesReversedRangesInOrder)
{
    Click(IDC_ZOOMOUT);
    const float expected[] = {m_graph.m_xMin, m_graph.m_xMax, m_graph.m_yMin, m_graph.m_yMax};
    Click(IDC_FULL);

    // Only the members are reversed here; Replot would have put typed boxes in order.
    m_graph.m_xMin = 8;
    m_graph.m_xMax = 2;
    m_graph.m_yMin = 42;
    m_graph.m_yMax = 9;
    m_graph.OnZoomOut();

    ExpectRanges(m_graph, expected[0], expected[1], expected[2], expected[3]);
}

TEST_F(CommandsTest, IncludeOriginPullsARangeBelowZeroUpToZero)
{
    Type(IDC_YMIN, "-8");
    Type(IDC_YMAX, "-2");
    Click(IDC_ORIGIN);

    EXPECT_EQ(m_graph.m_includeOrigin, 1);
    EXPECT_TRUE(testinput::IsChecked(m_graph, IDC_ORIGIN));
    ExpectRanges(m_graph, 0, 8, -8, 0);

    Click(IDC_ORIGIN);
    EXPECT_EQ(m_graph.m_includeOrigin, 0);
    EXPECT_FALSE(testinput::IsChecked(m_graph, IDC_ORIGIN));
    ExpectRanges(m_graph, 0, 8, -8, 0);
}

TEST_F(CommandsTest, DotsHidesTheCurveButNotTheDots)
{
    // Points 1 and 2, (3, 20) and (4, 20), are joined by a level line.
    const int row = m_graph.DataToPixelY(20.0f);
    const int from = m_graph.DataToPixelX(3.0f);
    const int to = m_graph.DataToPixelX(4.0f);
    const int middle = (from + to) / 2;
    ASSERT_EQ(Pixel(middle, row), kCurveColour);
    ASSERT_EQ(Pixel(from, row), kDotColour);

    Click(IDC_DOTS);
    EXPECT_EQ(m_graph.m_linesOff, 1);
    EXPECT_TRUE(testinput::IsChecked(m_graph, IDC_DOTS));
    EXPECT_EQ(Pixel(middle, row), kBlack);
    EXPECT_EQ(Pixel(from, row), kDotColour);
    EXPECT_EQ(Pixel(to, row), kDotColour);

    Click(IDC_DOTS);
    EXPECT_EQ(m_graph.m_linesOff, 0);
    EXPECT_EQ(Pixel(middle, row), kCurveColour);
}

TEST_F(CommandsTest, LogYTakesNonPositiveValuesToMinusTenAndBackToTenToTheMinusTen)
{
    const std::vector<float> ys = {0.0f, -5.0f, 100.0f, 1000.0f, 0.1f, 1.0f, std::nanf("")};
    for (std::size_t i = 0; i < ys.size(); ++i)
        m_data.y()[i] = ys[i];
    const float xMin = m_graph.m_xMin;
    const float yMax = m_graph.m_yMax;

    Click(IDC_LOGY);
    EXPECT_EQ(m_graph.m_logY, 1);
    EXPECT_TRUE(testinput::IsChecked(m_graph, IDC_LOGY));
    const float logs[] = {-10, -10, 2, 3, -1, 0, -10};
    for (std::size_t i = 0; i < ys.size(); ++i)
        EXPECT_FLOAT_EQ(m_data.y()[i], logs[i]) << "point " << i;
    // The ranges in force stay; only the values under them changed.
    EXPECT_EQ(m_graph.m_xMin, xMin);
    EXPECT_EQ(m_graph.m_yMax, yMax);
    EXPECT_TRUE(KeepsRanges());

    Click(IDC_LOGY);
    EXPECT_EQ(m_graph.m_logY, 0);
    const float tenToTheMinusTen = static_cast<float>(1e-10);
    const float back[] = {tenToTheMinusTen, tenToTheMinusTen, 100, 1000, 0.1f, 1, tenToTheMinusTen};
    for (std::size_t i = 0; i < ys.size(); ++i)
        EXPECT_FLOAT_EQ(m_data.y()[i], back[i]) << "point " << i;
    EXPECT_EQ(m_data.y()[0], tenToTheMinusTen);
}

TEST_F(CommandsTest, LogXTransformsTheXValuesAndNotTheY)
{
    Click(IDC_LOGX);
    EXPECT_EQ(m_graph.m_logX, 1);
    EXPECT_FLOAT_EQ(m_data.x()[0], std::log10(2.0f));
    EXPECT_FLOAT_EQ(m_data.x()[6], std::log10(8.0f));
    EXPECT_EQ(m_data.y()[0], kSampleY[0]);
}

TEST_F(CommandsTest, LogXWithoutAnXArrayChangesNothing)
{
    m_graph.m_xValues = nullptr;
    const Screen picture = Shot();

    Click(IDC_LOGX);

    EXPECT_EQ(m_graph.m_logX, 0);
    EXPECT_EQ(m_graph.m_xValues, nullptr);
    // The box flipped itself when clicked and is put back to say what the flag says.
    EXPECT_FALSE(testinput::IsChecked(m_graph, IDC_LOGX));
    EXPECT_FALSE(KeepsRanges());
    EXPECT_TRUE(Shot() == picture);
    for (std::size_t i = 0; i < kSampleY.size(); ++i)
        EXPECT_EQ(m_data.y()[i], kSampleY[i]);
}

TEST_F(CommandsTest, LockToCurveFlipsItsFlagAndDrawsNothing)
{
    const Screen picture = Shot();
    Click(IDC_LOCK);
    EXPECT_EQ(m_graph.m_lockToCurve, 1);
    EXPECT_TRUE(testinput::IsChecked(m_graph, IDC_LOCK));
    EXPECT_TRUE(Shot() == picture);
    EXPECT_FALSE(KeepsRanges());
    Click(IDC_LOCK);
    EXPECT_EQ(m_graph.m_lockToCurve, 0);
}

// A file of many points, dropped on the window and read into its own arrays: a pass over it
// draws from the kept summary, and Lock to curve searches it through the kept index. The log
// boxes rewrite those arrays in place, so what was kept for the old values must not be used
// for the new ones.
class BigFileTest : public GraphWindowTest {
protected:
    static constexpr int kBigCount = kSummaryFromPoints + 4464;  // 70,000

    // Drops a file of kBigCount points, point i at `point(i)`, and waits for it to show.
    void DropBigFile(const std::function<std::string(int)>& point)
    {
        std::string lines;
        for (int i = 0; i < kBigCount; ++i)
            lines += point(i) + "\n";
        m_graph.m_maxPoints = 0;
        ASSERT_TRUE(testinput::DropAt(m_graph, 300, 250,
                                      {{testinput::FileUrl(m_files.Write("big.dat", lines))}, ""}));
        ASSERT_EQ(m_graph.m_count, kBigCount);
        ASSERT_EQ(m_graph.m_xValues, m_graph.m_ownedX.data());
    }
    // The pass drawn again without its summary, every segment mapped anew: what the points as
    // they are now give.
    Screen PlainPass()
    {
        m_graph.m_summaryFrom = INT_MAX;
        m_graph.m_needsPaint = 1;
        m_graph.OnPaint();
        m_graph.m_summaryFrom = kSummaryFromPoints;
        return Shot();
    }

    TempFolder m_files;
};

// The diagonal y = x + 1 from 1 to 70,000: log y, on the ranges kept, lays the curve along the
// bottom of the plot, and unchecking it brings the diagonal back.
TEST_F(BigFileTest, LogYDrawsTheValuesAsTheyAreNowOnABigFile)
{
    DropBigFile([](int i) { return std::to_string(i) + " " + std::to_string(i + 1); });
    const int middleX = m_graph.DataToPixelX(35000.0f);
    const int middleY = m_graph.DataToPixelY(35001.0f);
    ASSERT_NE(Pixel(middleX, middleY), kBlack);
    const Screen linear = Shot();

    Click(IDC_LOGY);
    ASSERT_EQ(m_graph.m_logY, 1);
    EXPECT_EQ(Pixel(middleX, middleY), kBlack) << "the linear curve is still shown";
    const Screen logged = Shot();
    EXPECT_TRUE(logged == PlainPass()) << "log y does not show the logarithms";

    Click(IDC_LOGY);
    ASSERT_EQ(m_graph.m_logY, 0);
    EXPECT_NE(Pixel(middleX, middleY), kBlack);
    EXPECT_TRUE(Shot() == linear);
}

// x from 1,000 up by one a point, except one stray value of a million early on, where a walk
// of every 64th point never looks. After log x and Full, the pointer over the middle of the
// ramp locks onto the ramp's point under it, as it does before the log: the index kept from
// the linear values would send the search to the stray point instead.
TEST_F(BigFileTest, LockToCurveAfterLogXSnapsToThePointUnderThePointer)
{
    DropBigFile([](int i) {
        return std::to_string(i == 16 ? 1000000 : 1000 + i) + " " + std::to_string(i % 50);
    });
    Click(IDC_LOCK);
    testinput::MouseMove(m_graph, 100, 250);
    ASSERT_NEAR(m_graph.m_cursorX, 100, 1) << "before the log";

    Click(IDC_LOGX);
    ASSERT_EQ(m_graph.m_logX, 1);
    Click(IDC_FULL);
    ASSERT_LT(m_graph.m_xMax, 7.0f) << "Full did not range the logarithms";
    // The middle of the ramp, log10 of about 10,000.
    const int px = m_graph.DataToPixelX(4.0f);
    testinput::MouseMove(m_graph, px, 250);

    // The nearest x to the pointer's, among all points (the later one of a tie).
    const float x = static_cast<float>(m_graph.PixelToDataX(px));
    int nearest = 0;
    for (int i = 1; i < kBigCount; ++i) {
        if (std::fabs(static_cast<double>(m_graph.m_xValues[i]) - x) <=
            std::fabs(static_cast<double>(m_graph.m_xValues[nearest]) - x))
            nearest = i;
    }
    EXPECT_NEAR(m_graph.m_cursorX, px, 1);
    const std::string tip = m_graph.GetSafeHwnd()->ToolTipText();
    EXPECT_EQ(tip.rfind("point " + std::to_string(nearest) + ":", 0), 0u) << tip;
}

}  // namespace
}  // namespace graphtest
