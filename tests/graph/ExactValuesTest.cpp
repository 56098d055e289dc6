// Values that floats cannot hold, through the window: epoch seconds, yyyymmdd dates, 1e12 +
// 0.2, values beyond the float range. Each is drawn, boxed, told in the tooltip and switched
// to logarithms and back as the file states it.

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/WindowHost.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

class ExactValuesTest : public GraphWindowTest {
protected:
    void Load(const std::string& name, const std::string& text)
    {
        const std::string path = m_files.Write(name, text);
        AnswerNextModal(path);
        AnswerNextModal("");
        Click(IDC_DATA);
        testinput::ClearAnswers();
    }
    static std::string Lines(int count, const std::function<std::string(int)>& line)
    {
        std::string text = "x y\n";
        for (int i = 0; i < count; ++i)
            text += line(i) + "\n";
        return text;
    }
    std::string ToolTipOver(int i)
    {
        if (!m_graph.m_lockToCurve)
            Click(IDC_LOCK);
        testinput::MouseMove(m_graph, m_graph.DataToPixelX(m_graph.m_xValues[i]), 250);
        return m_graph.GetSafeHwnd()->ToolTipText();
    }
    double BoxValue(int id)
    {
        double value = 0.0;
        EXPECT_TRUE(BoxTextToDouble(Box(id), value)) << Box(id);
        return value;
    }

    TempFolder m_files;
};

TEST_F(ExactValuesTest, EpochSecondsAMinuteApartAreDrawnAMinuteApart)
{
    Load("epoch.dat", Lines(100, [](int i) {
             return std::to_string(1700000000 + 60 * i) + " " + std::to_string(i);
         }));
    ASSERT_EQ(m_graph.m_count, 100);
    EXPECT_EQ(m_graph.m_xOffset.base, 1700000000.0);
    // Every step the same, in floats and in pixels: no staircase.
    for (int i = 1; i < 100; ++i) {
        EXPECT_EQ(m_graph.m_xValues[i] - m_graph.m_xValues[i - 1], 60.0f) << i;
        EXPECT_GT(m_graph.DataToPixelX(m_graph.m_xValues[i]),
                  m_graph.DataToPixelX(m_graph.m_xValues[i - 1]))
            << i;
    }
    // The boxes and the tooltip state the file's values.
    EXPECT_LE(BoxValue(IDC_XMIN), 1700000000.0);
    EXPECT_GE(BoxValue(IDC_XMAX), 1700005940.0);
    EXPECT_LT(BoxValue(IDC_XMAX) - BoxValue(IDC_XMIN), 20000.0);
    EXPECT_EQ(ToolTipOver(9), "point 9: x = 1700000540, y = 9");

    // Typed ends are taken in every digit, and rounded out to the ticks as any typed range.
    Type(IDC_XMIN, "1700000120");
    Type(IDC_XMAX, "1700000600");
    Click(IDC_REPLOT);
    EXPECT_EQ(Box(IDC_XMIN), "1700000100");
    EXPECT_EQ(Box(IDC_XMAX), "1700000600");
    EXPECT_EQ(m_graph.m_xMin, 100.0f);
    EXPECT_EQ(m_graph.m_xMax, 600.0f);
}

TEST_F(ExactValuesTest, DatesAsNumbersKeepEveryDay)
{
    Load("days.dat", Lines(30, [](int i) {
             return std::to_string(19580301 + i) + " " + std::to_string(300 + i % 7);
         }));
    ASSERT_EQ(m_graph.m_count, 30);
    EXPECT_NE(m_graph.DataToPixelX(m_graph.m_xValues[8]),
              m_graph.DataToPixelX(m_graph.m_xValues[9]));
    EXPECT_EQ(ToolTipOver(8), "point 8: x = 19580309, y = 301");
}

TEST_F(ExactValuesTest, ValuesTooCloseForFloatsAndBeyondThemAreDrawnApart)
{
    // NIST's SmLs09: y = 1e12 + 0.2 ... 0.6, a flat line in floats.
    Load("smls.dat", "x y\n1 1000000000000.4\n2 1000000000000.3\n3 1000000000000.5\n"
                     "4 1000000000000.2\n5 1000000000000.6\n");
    ASSERT_EQ(m_graph.m_count, 5);
    EXPECT_EQ(m_graph.m_yOffset.base, 1e12);
    EXPECT_GT(m_graph.DataToPixelY(m_graph.m_yValues[3]),
              m_graph.DataToPixelY(m_graph.m_yValues[1]));
    EXPECT_GT(m_graph.DataToPixelY(m_graph.m_yValues[1]),
              m_graph.DataToPixelY(m_graph.m_yValues[0]));
    EXPECT_EQ(ToolTipOver(4), "point 4: x = 5, y = 1000000000000.6");
    EXPECT_LE(BoxValue(IDC_YMIN), 1000000000000.2);
    EXPECT_GE(BoxValue(IDC_YMAX), 1000000000000.6);

    // 1e39 is no infinity and 1e-40 no zero.
    Load("huge.dat", "1e39 1e-40\n2e39 3e-40\n3e39 2e-40\n");
    ASSERT_EQ(m_graph.m_count, 3);
    EXPECT_EQ(m_graph.m_xOffset.exponent, 39);
    EXPECT_EQ(m_graph.m_yOffset.exponent, -42);
    EXPECT_TRUE(RangesUsable(m_graph));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(m_graph.m_xValues[i]));
        EXPECT_GT(m_graph.m_yValues[i], 0.0f);
    }
    EXPECT_EQ(ToolTipOver(1), "point 1: x = 2e+39, y = 3e-40");
    EXPECT_GE(BoxValue(IDC_XMAX), 3e39);
}

TEST_F(ExactValuesTest, TheLogAxesGiveBackTheValuesAsRead)
{
    // Ten to the power of a float's logarithm is often not the float: the values come back
    // from the file's own, bit for bit.
    Load("many.dat", Lines(500, [](int i) {
             return std::to_string(0.1234 + 0.0171 * i) + " " + std::to_string(3.3 + 7.77 * i);
         }));
    ASSERT_EQ(m_graph.m_count, 500);
    const std::vector<float> xs(m_graph.m_xValues, m_graph.m_xValues + 500);
    const std::vector<float> ys(m_graph.m_yValues, m_graph.m_yValues + 500);
    EXPECT_TRUE(m_graph.m_xOffset.Identity());
    Click(IDC_LOGX);
    Click(IDC_LOGY);
    EXPECT_FLOAT_EQ(m_graph.m_yValues[0], std::log10(3.3f));
    Click(IDC_LOGX);
    Click(IDC_LOGY);
    EXPECT_EQ(std::vector<float>(m_graph.m_xValues, m_graph.m_xValues + 500), xs);
    EXPECT_EQ(std::vector<float>(m_graph.m_yValues, m_graph.m_yValues + 500), ys);

    // An offset axis goes to logarithms of its values and back to its offset.
    Load("epoch.dat", "1700000000 1\n1700000060 2\n1700000120 3\n");
    Click(IDC_LOGX);
    EXPECT_TRUE(m_graph.m_xOffset.Identity());
    EXPECT_FLOAT_EQ(m_graph.m_xValues[1], static_cast<float>(std::log10(1700000060.0)));
    Click(IDC_LOGX);
    EXPECT_EQ(m_graph.m_xOffset.base, 1700000000.0);
    EXPECT_EQ(m_graph.m_xValues[1], 60.0f);
}

// The start read's values go with its points into the window; arrays a caller gives through
// SetData hold the caller's floats, whatever a read left in them before.
TEST(ExactStartTest, OnlyTheStartReadsPointsKeepTheirValues)
{
    UseGraphTemplate();
    TempFolder files;
    const std::string path = files.Write("epoch.dat", "1700000000 1\n1700000060 2\n");
    for (const bool startRead : {true, false}) {
        SCOPED_TRACE(startRead ? "the start read's points" : "a caller's arrays");
        DataBuffer data;
        CGraphDialog graph;
        std::string error;
        const DataFileRead read = graph.ReadStartFile(path.c_str(), data.x(), data.y(), error);
        ASSERT_EQ(read.stored, 2);
        AxisOffset shown;
        float second = 0.0f;
        testinput::WhenModalShown([&](testinput::ModalWindow& window) {
            shown = graph.m_xOffset;
            second = graph.m_xValues[1];
            window.Cancel();
        });
        if (startRead) {
            graph.RunOnStartPoints(data.x(), data.y(), 2, "ajd");
            EXPECT_EQ(shown.base, 1700000000.0);
            EXPECT_EQ(second, 60.0f);
        } else {
            data.Set({1, 2}, {3, 4});
            graph.SetData(data.x(), data.y(), 2, "ajd");
            EXPECT_TRUE(shown.Identity());
            EXPECT_EQ(second, 2.0f);
        }
        testinput::ClearAnswers();
    }
}

}  // namespace
}  // namespace graphtest
