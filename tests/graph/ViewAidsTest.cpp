// The window's reading aids: Ctrl+G's grid, the locked point's tooltip and F1's key list,
// through real input; and the tooltip's text as a function of the point.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/WindowHost.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using namespace testinput;

TEST(LockedPointTextTest, IndexAndShortestFloatTextsWithTheLogAxesPowers)
{
    const struct {
        int index;
        float x, y;
        bool logX, logY;
        const char* text;
    } rows[] = {
        {1234, 0.512f, 3.25e-05f, false, false, "point 1234: x = 0.512, y = 3.25e-05"},
        // Every digit a float needs and no more: 0.1f is not 0.1, yet reads back from "0.1".
        {0, 0.1f, 16777216.0f, false, false, "point 0: x = 0.1, y = 16777216"},
        {7, 1.0f / 3.0f, -0.0f, false, false, "point 7: x = 0.33333334, y = -0"},
        {9999, 1e-45f, std::numeric_limits<float>::max(), false, false,
         "point 9999: x = 1e-45, y = 3.4028235e+38"},
        // A log axis holds log10 of the value; ten to that power follows it.
        {3, -0.29f, 2.0f, true, false, "point 3: x = -0.29 (0.5128614), y = 2"},
        {3, 2.0f, -3.0f, false, true, "point 3: x = 2, y = -3 (0.001)"},
        {12, 0.0f, 1.0f, true, true, "point 12: x = 0 (1), y = 1 (10)"},
        // What the log of zero is stored as, shown as what it stands for.
        {5, -10.0f, 2.0f, true, false, "point 5: x = -10 (1e-10), y = 2"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LockedPointText(row.index, row.x, row.y, row.logX, row.logY), row.text);
    }
}

class ViewAidsTest : public GraphWindowTest {
protected:
    std::string ToolTip() const { return m_graph.GetSafeHwnd()->ToolTipText(); }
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

TEST_F(ViewAidsTest, TheLockedPointsValuesFollowThePointerAndGoWithTheLock)
{
    // Over point 3 (x 5, y 35), without the lock: the crosshair only.
    const int px = m_graph.DataToPixelX(5.0f);
    MouseMove(m_graph, px, 250);
    EXPECT_EQ(ToolTip(), "");

    Click(IDC_LOCK);
    MouseMove(m_graph, px, 250);
    EXPECT_EQ(ToolTip(), "point 3: x = 5, y = 35");
    // The readout keeps its own text.
    CString readout;
    readout.Format(kReadoutFormat, m_graph.PixelToDataX(m_graph.m_cursorX),
                   m_graph.PixelToDataY(m_graph.m_cursorY));
    EXPECT_EQ(std::string(m_graph.m_readout), readout.str());
    MouseMove(m_graph, m_graph.DataToPixelX(8.0f), 250);
    EXPECT_EQ(ToolTip(), "point 6: x = 8, y = 40");

    // Off the plot area (the left margin), and back.
    MouseMove(m_graph, 40, 250);
    EXPECT_EQ(ToolTip(), "");
    MouseMove(m_graph, px, 250);
    EXPECT_EQ(ToolTip(), "point 3: x = 5, y = 35");

    // log y: the array holds log10(35), and the tooltip gives both.
    Click(IDC_LOGY);
    MouseMove(m_graph, px, 250);
    EXPECT_EQ(ToolTip(), LockedPointText(3, 5.0f, m_data.y()[3], false, true));
    EXPECT_NE(ToolTip().find(" (35"), std::string::npos) << ToolTip();

    Click(IDC_LOCK);
    EXPECT_EQ(ToolTip(), "");
    MouseMove(m_graph, px, 250);
    EXPECT_EQ(ToolTip(), "");
}

TEST_F(ViewAidsTest, TheToolTipGoesWithTheWindow)
{
    Click(IDC_LOCK);
    MouseMove(m_graph, m_graph.DataToPixelX(5.0f), 250);
    ASSERT_NE(ToolTip(), "");
    m_graph.ShowWindow(SW_HIDE);
    EXPECT_EQ(ToolTip(), "");
}

// The F1 box wraps a line longer than kKeyListLineLength, and a row wrapped at the box's edge
// left its last word on a line of its own. No line is that long; a row that goes on does so in
// indented lines of more than one word, and read together they are the row.
TEST(KeyListTextTest, EveryLineFitsTheBoxAndNoWordIsLeftAlone)
{
    const std::string text = KeyListText();
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        SCOPED_TRACE(line);
        EXPECT_LE(line.size(), kKeyListLineLength);
        if (!line.starts_with(kKeyListIndent)) {
            rows.push_back(line);
            continue;
        }
        const std::string rest = line.substr(std::strlen(kKeyListIndent));
        EXPECT_NE(rest.find(' '), std::string::npos) << "a word alone";
        ASSERT_FALSE(rows.empty());
        rows.back() += " " + rest;
    }
    ASSERT_EQ(rows.size(), kGraphKeyList.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], std::string(kGraphKeyList[i].keys) + ": " + kGraphKeyList[i].action);
}

// Enter and Escape end the window only while Keep Open is off; the list says what they do
// either way.
TEST(KeyListTextTest, EnterAndEscapeSayWhatKeepOpenMakesOfThem)
{
    int rows = 0;
    for (const KeyListRow& row : kGraphKeyList) {
        const std::string keys = row.keys;
        if (keys.find("Enter") == std::string::npos && keys.find("Escape") == std::string::npos)
            continue;
        ++rows;
        SCOPED_TRACE(keys);
        const std::string action = row.action;
        EXPECT_NE(action.find("end the window"), std::string::npos);
        EXPECT_NE(action.find("with Keep Open, Enter replots"), std::string::npos);
        EXPECT_NE(action.find("Escape ends a drag"), std::string::npos);
    }
    EXPECT_EQ(rows, 1) << "one row for both keys";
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
    // A row a line and the lines it goes on in, and the keys of every command the window has.
    std::size_t rows = 1;
    for (std::size_t at = record.text.find('\n'); at != std::string::npos;
         at = record.text.find('\n', at + 1))
        rows += record.text.compare(at + 1, std::strlen(kKeyListIndent), kKeyListIndent) != 0;
    EXPECT_EQ(rows, kGraphKeyList.size());
    for (const char* keys :
         {"Ctrl+G", "Ctrl+C", "Ctrl+S", "F1", "Escape", "Mouse wheel", "Ctrl+wheel", "Shift+wheel",
          "Middle-button drag", "Arrow keys", "Alt+Left, Backspace", "Alt+Right",
          "Left-button drag", "Right button"}) {
        EXPECT_NE(record.text.find(std::string(keys) + ": "), std::string::npos) << keys;
    }
    // The window is as it was.
    EXPECT_TRUE(IsShown(m_graph));

    // A function key types nothing, so F1 acts from a range box with the focus as well.
    m_graph.GetDlgItem(IDC_XMAX)->SetFocus();
    ModalRecord fromBox;
    AnswerNextModal("", &fromBox);
    PressFunctionKey(m_graph, 1);
    EXPECT_TRUE(AllAnswered());
    EXPECT_EQ(fromBox.text, KeyListText());
}

}  // namespace
}  // namespace graphtest
