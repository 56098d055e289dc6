// The zoom buttons and the check boxes, clicked as a user clicks them.

#include <cmath>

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

}  // namespace
}  // namespace graphtest
