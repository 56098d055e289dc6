// The window's reading aids through real input: Ctrl+G's grid and F1's key list.

#include <string>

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

TEST_F(ViewAidsTest, F1ListsEveryKeyAndMouseActionOfTheWindow)
{
    ModalRecord record;
    AnswerNextModal("", &record);
    PressFunctionKey(m_graph, 1);
    EXPECT_TRUE(AllAnswered());
    EXPECT_EQ(record.kind, ModalWindow::Kind::MessageBox);
    EXPECT_EQ(record.title, kKeyListCaption);
    EXPECT_EQ(record.text, KeyListText());
    // One line a row, and the keys of every command the window has.
    std::size_t lines = 1;
    for (const char c : record.text)
        lines += c == '\n';
    EXPECT_EQ(lines, kGraphKeyList.size());
    for (const char* keys :
         {"Ctrl+G", "Ctrl+C", "Ctrl+S", "F1", "Escape", "Mouse wheel", "Ctrl+wheel", "Shift+wheel",
          "Middle-button drag", "Arrow keys", "Alt+Left, Backspace", "Alt+Right",
          "Left-button drag", "Right button"}) {
        EXPECT_NE(record.text.find(std::string(keys) + ": "), std::string::npos) << keys;
    }
    // The window is as it was.
    EXPECT_TRUE(IsShown(m_graph));
}

}  // namespace
}  // namespace graphtest
