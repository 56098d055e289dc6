// The window's reading aids through real input: Ctrl+G's grid.

#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using namespace testinput;

class ViewAidsTest : public GraphWindowTest {
protected:
    int CountPixels(COLORREF colour) const
    {
        int count = 0;
        for (const COLORREF pixel : Shot())
            count += pixel == colour;
        return count;
    }
};

TEST_F(ViewAidsTest, CtrlGDrawsTheGridAndAgainTakesItAway)
{
    const Screen plain = Shot();
    EXPECT_EQ(CountPixels(kGridColour), 0);
    PressCtrlKey(m_graph, 'G');
    EXPECT_EQ(m_graph.m_showGrid, 1);
    // x labels every other tick of 2 ... 8: at 2, 4, 6 and 8, so the lines inside are 4 and 6.
    const int column = m_graph.DataToPixelX(4.0f);
    // Dots every other row from the frame's top, away from the tick marks there.
    const int top = m_graph.DataToPixelY(m_graph.m_yMax);
    EXPECT_EQ(Pixel(column, top + 20), kGridColour);
    EXPECT_EQ(Pixel(column, top + 21), kBlack);
    EXPECT_GT(CountPixels(kGridColour), 0);
    PressCtrlKey(m_graph, 'G');
    EXPECT_EQ(m_graph.m_showGrid, 0);
    EXPECT_TRUE(Shot() == plain);
}

}  // namespace
}  // namespace graphtest
