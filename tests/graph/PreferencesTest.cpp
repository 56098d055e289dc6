// The user's preferences as the graph window meets them: the data clipped to the frame, the
// light plot, bigger dots, the precise readout, and Enter and Escape that leave the window
// open. Each is off by default; the rest of the suite holds the window to that.

#include <algorithm>
#include <string>

#include "app/Preferences.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using namespace testinput;

class PreferencesPixelTest : public GraphWindowTest {
protected:
    // The pass drawn anew on the window as it is set now.
    Screen Repaint()
    {
        m_graph.m_needsPaint = 1;
        m_graph.SendMessage(WM_PAINT);
        return Shot();
    }
    // How many pixels of the screen hold `colour`, inside `rect` or outside it.
    static int Count(const Screen& screen, COLORREF colour, const CRect& rect, bool inside)
    {
        int count = 0;
        for (int py = 0; py < kClientHeight; ++py) {
            for (int px = 0; px < kClientWidth; ++px) {
                const bool in =
                    px >= rect.left && px < rect.right && py >= rect.top && py < rect.bottom;
                if (in == inside &&
                    screen[static_cast<std::size_t>(py * kClientWidth + px)] == colour)
                    ++count;
            }
        }
        return count;
    }
};

TEST_F(PreferencesPixelTest, ClipToFrameKeepsTheZoomedCurveInsideTheFrameAndNothingElse)
{
    // Zoomed into the middle: the curve runs on past every side of the frame.
    Replot(3.5f, 6.5f, 18.0f, 30.0f);
    const CRect frame = m_graph.FrameRect();
    const Screen unclipped = Repaint();
    m_graph.m_clipToFrame = true;
    const Screen clipped = Repaint();

    EXPECT_GT(Count(unclipped, kCurveColour, frame, false), 0) << "the curve over the labels";
    EXPECT_EQ(Count(clipped, kCurveColour, frame, false), 0);
    EXPECT_EQ(Count(clipped, kDotColour, frame, false), 0);
    // Inside the frame, and everywhere but the curve's way out of it, the picture is the same.
    EXPECT_EQ(Count(clipped, kCurveColour, frame, true),
              Count(unclipped, kCurveColour, frame, true));
    // The labels the curve ran over are whole again.
    EXPECT_GE(Count(clipped, kLabelColour, frame, false),
              Count(unclipped, kLabelColour, frame, false));
}

TEST_F(PreferencesPixelTest, LightPlotIsWhiteWithADarkFrameCurveAndDots)
{
    Preferences light;
    light.light = true;
    ApplyPreferences(m_graph, light);
    const Screen screen = Repaint();
    const CRect frame = m_graph.FrameRect();
    const auto at = [&screen](int px, int py) {
        return screen[static_cast<std::size_t>(py * kClientWidth + px)];
    };

    EXPECT_EQ(at(frame.left + 3, frame.top + 3), kLightBackground) << "inside the plot area";
    EXPECT_EQ(at(kClientWidth - 2, kClientHeight - 2), kLightBackground) << "the margin";
    EXPECT_EQ(at(frame.left, frame.top + 40), kLightAxis) << "the frame's left edge";
    EXPECT_GT(Count(screen, kLightCurve, frame, true), 100);
    EXPECT_EQ(Count(screen, kLightDot, frame, true), static_cast<int>(kSampleX.size()));
    // The crosshair shows dark on the white plot area, and goes again without a trace.
    const COLORREF crossOnWhite = RGB(200, 0, 0);
    EXPECT_EQ(Count(screen, crossOnWhite, frame, true), 0);
    m_graph.XorCross(frame.left + 31, frame.top + 23);
    EXPECT_GT(Count(Shot(), crossOnWhite, frame, true), 100);
    m_graph.XorCross(frame.left + 31, frame.top + 23);
    EXPECT_TRUE(Shot() == screen);
    // Nothing of the dark plot's lines is left.
    for (const COLORREF dark : {kCurveColour, kAxisColour, kGridColour}) {
        SCOPED_TRACE(dark);
        EXPECT_EQ(Count(screen, dark, frame, true), 0);
    }

    // And back: the default picture, pixel for pixel.
    const Screen before = Shot();
    ApplyPreferences(m_graph, Preferences{});
    const Screen dark = Repaint();
    EXPECT_NE(dark, before);
    EXPECT_EQ(dark[static_cast<std::size_t>((frame.top + 3) * kClientWidth + frame.left + 3)],
              kPlotBackground);
}

TEST_F(PreferencesPixelTest, DotsAndMarkersGrowWithTheDotSize)
{
    const Screen plain = Repaint();
    const CRect all(0, 0, kClientWidth, kClientHeight);
    const int points = static_cast<int>(kSampleX.size());
    ASSERT_EQ(Count(plain, kDotColour, all, true), points);
    struct Case {
        int size;
        int pixelsADot;
        // A small marker is two two-pixel lines that share a pixel; thicker, its lines are
        // doubled or tripled beside them.
        int pixelsAMarker;
    };
    const Case cases[] = {{1, 1, 3}, {2, 4, 7}, {3, 9, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        m_graph.m_dotSize = c.size;
        std::snprintf(m_graph.m_options, sizeof m_graph.m_options, "%s", "ajd");
        const Screen dots = Repaint();
        EXPECT_EQ(Count(dots, kDotColour, all, true), points * c.pixelsADot);
        // Each dot's block lies about its own pixel, the pixel itself included.
        const int px = m_graph.DataToPixelX(kSampleX[3]);
        const int py = m_graph.DataToPixelY(kSampleY[3]);
        EXPECT_EQ(dots[static_cast<std::size_t>(py * kClientWidth + px)], kDotColour);

        // Markers alone, in the axis colour of a pen the frame left: their lines as thick.
        std::snprintf(m_graph.m_options, sizeof m_graph.m_options, "%s", "p");
        const Screen markers = Repaint();
        EXPECT_EQ(Count(markers, m_graph.m_penColour, all, true), points * c.pixelsAMarker)
            << "markers";
    }
}

TEST_F(PreferencesPixelTest, PreciseReadoutTellsNeighbouringPixelsApart)
{
    // A hundredth a pixel around 1828: the usual three digits show every pixel as 1.83e+03.
    SetMapping(1828.0f, 100.0f, 0.5f, 1000.0f);
    const int py = kPlotBottom - 200;
    struct Case {
        bool precise;
        const char* atFirst;
        bool pixelsApart;
    };
    const Case cases[] = {
        {false, "x = 1.83e+03, y =      0.3", false},
        {true, "x =  1828.51, y =    0.300", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.precise);
        m_graph.m_preciseReadout = c.precise;
        MouseMove(m_graph, 131, py);
        const std::string first = Box(IDC_READOUT);
        MouseMove(m_graph, 132, py);
        const std::string next = Box(IDC_READOUT);
        EXPECT_EQ(first, c.atFirst);
        EXPECT_EQ(first != next, c.pixelsApart) << first << " / " << next;
    }
}

TEST(PreciseReadoutText, HasTheFewestDigitsThatTellTheNeighboursApartUpTo17)
{
    struct Case {
        double value, before, after;
        const char* text;
    };
    const Case cases[] = {
        // Coarse pixels keep the usual three digits.
        {2.5, 2.4, 2.6, "x =     2.50, y =     2.50"},
        {1828.0, 1827.99, 1828.01, "x =  1828.00, y =  1828.00"},
        {-0.000123456, -0.000123457, -0.000123455, "x = -0.000123456, y = -0.000123456"},
        // Neighbours no digits tell apart: all 17.
        {1.0, 1.0, 1.0, "x = 1.0000000000000000, y = 1.0000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PreciseReadoutText(c.value, c.before, c.after, c.value, c.before, c.after),
                  c.text);
    }
}

// A window of the fixture's points, opened modeless and shown, with or without the preference.
class KeepOpenWindow {
public:
    explicit KeepOpenWindow(bool keepOpen)
    {
        UseGraphTemplate();
        graph.m_count = m_data.Set({2, 3, 4, 5, 6, 7, 8}, {10, 20, 20, 35, 15, 30, 40});
        graph.m_xValues = m_data.x();
        graph.m_yValues = m_data.y();
        std::snprintf(graph.m_options, sizeof graph.m_options, "%s", "ajd");
        graph.m_keepOpen = keepOpen;
        opened = graph.Create(IDD_GRAPH, nullptr) && WaitForFirstPaint(graph);
    }
    ~KeepOpenWindow() { graph.DestroyWindow(); }

    DataBuffer m_data;
    CGraphDialog graph;
    bool opened = false;
};

// Enter in a range box and Escape, with the preference off and on; the close box ends the
// window either way.
TEST(KeepOpen, EnterReplotsAndEscapeStaysOnlyWithThePreference)
{
    struct Case {
        bool keepOpen;
        Key key;
        bool stays;
    };
    const Case cases[] = {
        {false, Key::Enter, false},
        {false, Key::Escape, false},
        {true, Key::Enter, true},
        {true, Key::Escape, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keepOpen << " " << static_cast<int>(c.key));
        KeepOpenWindow window(c.keepOpen);
        ASSERT_TRUE(window.opened);
        CGraphDialog& graph = window.graph;
        TypeInto(graph, IDC_XMAX, "12.5");
        PressKey(graph, c.key);
        ProcessEvents(20);
        EXPECT_EQ(IsShown(graph), c.stays);
        // Enter takes the typed box, as Replot does, whether it then ends the window or not.
        if (c.key == Key::Escape)
            EXPECT_EQ(graph.m_xMax, 8.0f);
        else if (c.stays)
            EXPECT_GE(graph.m_xMax, 12.5f) << "replotted, on the ticks about 12.5";
        else
            EXPECT_EQ(graph.m_xMax, 12.5f);
        if (c.stays) {
            EXPECT_EQ(graph.HasOption('&'), c.key == Key::Enter) << "Enter replots";
            CloseWindow(graph);
            ProcessEvents(20);
            EXPECT_FALSE(IsShown(graph)) << "the close box";
        }
    }
}

TEST(KeepOpen, EscapeForgetsAZoomRectangleBegun)
{
    UseGraphTemplate();
    DataBuffer data;
    CGraphDialog graph;
    graph.m_count = data.Set({2, 3, 4, 5, 6, 7, 8}, {10, 20, 20, 35, 15, 30, 40});
    graph.m_xValues = data.x();
    graph.m_yValues = data.y();
    std::snprintf(graph.m_options, sizeof graph.m_options, "%s", "ajd");
    graph.m_keepOpen = true;
    ASSERT_TRUE(graph.Create(IDD_GRAPH, nullptr));
    ASSERT_TRUE(WaitForFirstPaint(graph));
    const float xMax = graph.m_xMax;

    MousePress(graph, 200, 200);
    PressKey(graph, Key::Escape);
    MouseMove(graph, 400, 300);
    MouseRelease(graph, 400, 300);

    EXPECT_TRUE(IsShown(graph));
    EXPECT_EQ(graph.m_xMax, xMax) << "no zoom";
    graph.DestroyWindow();
}

}  // namespace
}  // namespace graphtest
