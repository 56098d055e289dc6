// With the log boxes keeping the view, a click turns the ranges shown into the axis's new
// units, so the same data stays in view, and the log axis states values in its labels.

#include <cmath>

#include "plot/LabelLayout.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

class LogViewTest : public GraphWindowTest {
protected:
    // The points of the fixture that the ranges shown hold.
    int PointsInView() const
    {
        int inside = 0;
        for (int i = 0; i < m_graph.m_count; ++i) {
            const float x = m_graph.m_xValues[i];
            const float y = m_graph.m_yValues[i];
            inside += x >= m_graph.m_xMin && x <= m_graph.m_xMax && y >= m_graph.m_yMin &&
                      y <= m_graph.m_yMax;
        }
        return inside;
    }
};

TEST_F(LogViewTest, ALogClickKeepsTheDataInViewWhenAskedTo)
{
    // As it always was: the ranges stay in the old units and the curve leaves the view.
    Click(IDC_LOGY);
    EXPECT_EQ(PointsInView(), 0);
    Click(IDC_LOGY);

    m_graph.m_logKeepsView = true;
    m_graph.m_logValueLabels = true;
    Click(IDC_FULL);
    const int all = PointsInView();
    ASSERT_EQ(all, m_graph.m_count);
    Click(IDC_LOGY);
    EXPECT_EQ(PointsInView(), all);
    EXPECT_LE(m_graph.m_yMin, std::log10(10.0f));
    EXPECT_GE(m_graph.m_yMax, std::log10(40.0f));
    Click(IDC_LOGX);
    EXPECT_EQ(PointsInView(), all);
    // And back, to the linear units, the view as it was but for the ticks' rounding.
    Click(IDC_LOGX);
    Click(IDC_LOGY);
    EXPECT_EQ(PointsInView(), all);
    EXPECT_LE(m_graph.m_yMin, 10.0f);
    EXPECT_GE(m_graph.m_yMax, 40.0f);
    EXPECT_LT(m_graph.m_yMax - m_graph.m_yMin, 100.0f);
}

TEST_F(LogViewTest, LogAxesStateTheirValuesWhenAskedTo)
{
    Click(IDC_LOGY);
    EXPECT_EQ(m_graph.TickLabelFor(1.0f, false).mantissa,
              AxisTickLabelText(1.0f, m_graph.m_yOffset, m_graph.m_labelDigits).mantissa);
    m_graph.m_logValueLabels = true;
    EXPECT_EQ(m_graph.TickLabelFor(1.0f, false).mantissa, "10");
    EXPECT_EQ(m_graph.TickLabelFor(1.5f, false).mantissa, "31.6");
    // The linear x axis keeps its labels.
    EXPECT_EQ(m_graph.TickLabelFor(4.0f, true).mantissa,
              AxisTickLabelText(4.0f, m_graph.m_xOffset, m_graph.m_labelDigits).mantissa);
}

}  // namespace
}  // namespace graphtest
