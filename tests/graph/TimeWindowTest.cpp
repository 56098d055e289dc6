// A file whose x column holds dates and times, through the window: the readout, the locked
// point's tooltip and the x range boxes in time, log x refused, Include Origin on y alone.

#include <string>

#include "platform/WindowHost.h"
#include "plot/TimeAxis.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

class TimeWindowTest : public GraphWindowTest {
protected:
    void SetUp() override
    {
        GraphWindowTest::SetUp();
        std::string text = "time,value\n";
        // Every 5 minutes from 2003-02-01 09:00 for a day, and one with seconds and a fraction.
        for (int i = 0; i < 288; ++i) {
            const int minutes = 9 * 60 + 5 * i;
            const int day = 1 + minutes / (24 * 60);
            char line[64];
            std::snprintf(line, sizeof line, "2003-02-%02dT%02d:%02d:00,%d\n", day,
                          minutes / 60 % 24, minutes % 60, i % 37);
            text += line;
        }
        text += "2003-02-02T09:00:05.25,1\n";
        const std::string path = m_files.Write("times.csv", text);
        AnswerNextModal(path);
        AnswerNextModal("");
        Click(IDC_DATA);
        testinput::ClearAnswers();
    }
    double Seconds(const char* text)
    {
        double seconds = 0.0;
        EXPECT_TRUE(TimeFromText(text, seconds)) << text;
        return seconds;
    }

    TempFolder m_files;
};

TEST_F(TimeWindowTest, TheReadoutTooltipAndBoxesSpeakInTime)
{
    ASSERT_EQ(m_graph.m_count, 289);
    EXPECT_TRUE(m_graph.m_xTime);
    EXPECT_FALSE(m_graph.m_xTimeUtc);
    EXPECT_EQ(m_graph.m_exact.x[0], Seconds("2003-02-01T09:00"));

    // The boxes hold the view's ends as dates and times that read back to them.
    double low = 0.0;
    double high = 0.0;
    ASSERT_TRUE(TimeFromText(Box(IDC_XMIN), low)) << Box(IDC_XMIN);
    ASSERT_TRUE(TimeFromText(Box(IDC_XMAX), high)) << Box(IDC_XMAX);
    EXPECT_LE(low, Seconds("2003-02-01T09:00"));
    EXPECT_GE(high, Seconds("2003-02-02T09:00:05.25"));
    EXPECT_LT(high - low, 2 * 86400.0);

    // The readout's x is the time under the pointer, to the minute a pixel of a day's view tells.
    testinput::MouseMove(m_graph, m_graph.DataToPixelX(m_graph.m_xValues[36]), 250);
    const std::string readout = m_graph.m_readout.str();
    EXPECT_EQ(readout.rfind("x = 2003-02-01 1", 0), 0u) << readout;
    EXPECT_NE(readout.find(", y = "), std::string::npos) << readout;

    // The tooltip states the point's time in every digit it has.
    Click(IDC_LOCK);
    testinput::MouseMove(m_graph, m_graph.DataToPixelX(m_graph.m_xValues[288]), 250);
    EXPECT_EQ(m_graph.GetSafeHwnd()->ToolTipText(), "point 288: x = 2003-02-02 09:00:05.25, y = 1");

    // Typed times are taken, and rounded out to the axis's ticks as any typed range.
    Type(IDC_XMIN, "2003-02-01 12:00");
    Type(IDC_XMAX, "2003-02-01T18:00:00");
    Click(IDC_REPLOT);
    EXPECT_EQ(Box(IDC_XMIN), "2003-02-01 12:00");
    EXPECT_EQ(Box(IDC_XMAX), "2003-02-01 18:00");
    // Nonsense is refused as a number box refuses it, and the ends stay.
    const float before = m_graph.m_xMin;
    AnswerNextModal("");
    Type(IDC_XMIN, "half past nine");
    Click(IDC_REPLOT);
    EXPECT_TRUE(testinput::AllAnswered());
    EXPECT_EQ(m_graph.m_xMin, before);
}

TEST_F(TimeWindowTest, LogXIsNotOfferedAndTheOriginIsYsAlone)
{
    const float first = m_graph.m_xValues[0];
    Click(IDC_LOGX);
    EXPECT_EQ(m_graph.m_logX, 0);
    EXPECT_FALSE(testinput::IsChecked(m_graph, IDC_LOGX));
    EXPECT_EQ(m_graph.m_xValues[0], first);

    Click(IDC_ORIGIN);
    EXPECT_LE(m_graph.m_yMin, 0.0f);
    double low = 0.0;
    ASSERT_TRUE(TimeFromText(Box(IDC_XMIN), low)) << Box(IDC_XMIN);
    EXPECT_GT(low, Seconds("2003-01-01"));
}

}  // namespace
}  // namespace graphtest
