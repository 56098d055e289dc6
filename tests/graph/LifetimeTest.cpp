// The window's run through SetData, ended as a user ends it; its creation; its size changes.

#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using namespace testinput;

const std::vector<float> kRunX = {2, 3, 4, 5, 6, 7, 8};
const std::vector<float> kRunY = {10, 20, 20, 35, 15, 30, 40};

class ModalRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseGraphTemplate();
        m_count = m_data.Set(kRunX, kRunY);
    }
    void TearDown() override { ClearAnswers(); }

    // Runs the window through SetData and gives `answer` the window once it has painted.
    int Run(CGraphDialog& graph, std::function<void(CGraphDialog&)> answer,
            const char* options = "ajd", int count = -1)
    {
        WhenModalShown([&graph, answer](ModalWindow& window) {
            if (window.Dialog() != &graph || !WaitForFirstPaint(graph)) {
                ADD_FAILURE() << "the graph window did not show and paint";
                window.Cancel();
                return;
            }
            answer(graph);
        });
        return graph.SetData(m_data.x(), m_data.y(), count < 0 ? m_count : count, options);
    }

    DataBuffer m_data;
    int m_count = 0;
    CGraphDialog m_graph;
};

TEST_F(ModalRunTest, EscapeEndsTheRunWithCancel)
{
    const int result = Run(m_graph, [](CGraphDialog& graph) { PressKey(graph, Key::Escape); });

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(AllAnswered());
    EXPECT_FALSE(m_graph.IsWindow());
    EXPECT_EQ(m_graph.m_xValues, m_data.x());
    EXPECT_EQ(m_graph.m_yValues, m_data.y());
    EXPECT_EQ(m_graph.m_count, m_count);
    EXPECT_EQ(std::string(m_graph.m_options), "ajd");
}

TEST_F(ModalRunTest, EnterInARangeBoxReadsTheBoxesAndEndsWithOK)
{
    const int result = Run(m_graph, [](CGraphDialog& graph) {
        TypeInto(graph, IDC_XMAX, "12.5");
        PressKey(graph, Key::Enter);
    });

    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_graph.m_xMax, 12.5f);
    EXPECT_EQ(m_graph.m_xMin, 2.0f);
    // Enter ends the run; it does not replot.
    EXPECT_FALSE(m_graph.HasOption('&'));
}

// A run that Enter had ended would still show its window until its loop's next turn, and an
// Escape in the same turn would end it with Cancel all the same; so the window is looked at in
// that next turn, where it must still be open, and only then does Escape end the run.
TEST_F(ModalRunTest, EnterWithABoxThatHoldsNoNumberKeepsTheRunGoing)
{
    ModalRecord message;
    bool shownAfterEnter = false;
    bool lookedAgain = false;
    bool openAfterEnter = false;
    const int result = Run(m_graph, [&](CGraphDialog& graph) {
        TypeInto(graph, IDC_YMIN, "twelve");
        AnswerNextModal("", &message);
        PressKey(graph, Key::Enter);
        shownAfterEnter = IsShown(graph) && HasFocus(graph, IDC_YMIN);
        After(0, [&graph, &lookedAgain, &openAfterEnter] {
            lookedAgain = true;
            openAfterEnter = graph.IsWindow() && IsShown(graph);
            if (openAfterEnter)
                PressKey(graph, Key::Escape);
        });
    });
    // A run that Enter ended has returned before that turn came.
    EXPECT_TRUE(WaitUntil([&lookedAgain] { return lookedAgain; }));

    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(message.text, kNotANumberMessage);
    EXPECT_TRUE(shownAfterEnter);
    EXPECT_TRUE(openAfterEnter);
}

TEST_F(ModalRunTest, OptionsUpToEighteenCharactersAreTakenAndLongerOnesRefused)
{
    const struct {
        const char* options;
        int count;
        bool replot;  // Replot is clicked before the window is closed
        int result;
        const char* after;  // the options when the run has ended
    } rows[] = {
        {"ajd", -1, false, IDCANCEL, "ajd"},
        {"ajd", 0, false, IDCANCEL, "ajd"},  // no points: the window runs all the same
        {"ajdpb0ajdpb0ajdpb0", -1, false, IDCANCEL, "ajdpb0ajdpb0ajdpb0"},
        // The longest options still have room for the "&" of the kept ranges.
        {"ajdpb0ajdpb0ajdpb0", -1, true, IDCANCEL, "ajdpb0ajdpb0ajdpb0&"},
        {"ajdpb0ajdpb0ajdpb0a", -1, false, -1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "options \"" << row.options << "\", count " << row.count
                                        << (row.replot ? ", Replot" : ""));
        CGraphDialog graph;
        const bool replot = row.replot;
        const int result = Run(
            graph,
            [replot](CGraphDialog& g) {
                if (replot)
                    ClickControl(g, IDC_REPLOT);
                PressKey(g, Key::Escape);
            },
            row.options, row.count);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(std::string(graph.m_options), row.after);
        if (row.result == -1) {
            EXPECT_FALSE(AllAnswered()) << "the window opened";
            EXPECT_EQ(graph.m_xValues, nullptr);
        }
        ClearAnswers();
    }
}

// The object lives on between runs (the main dialog's Graph run again); each new window
// starts as the first did: no replot from its still empty boxes while it is being made, and
// the same first picture.
TEST_F(ModalRunTest, ASecondRunOnTheSameObjectStartsAsTheFirst)
{
    Screen pictures[2];
    std::vector<std::string> messages;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        Screen& picture = pictures[run];
        // A message box before the window takes the first answer; the second then still
        // closes the window.
        auto answer = [this, &picture, &messages](ModalWindow& window) {
            if (window.GetKind() == ModalWindow::Kind::MessageBox) {
                messages.push_back(window.Text());
                window.PressButton("OK");
                return;
            }
            if (window.Dialog() == &m_graph && WaitForFirstPaint(m_graph)) {
                const Framebuffer& surface = m_graph.ClientFramebuffer();
                picture.assign(surface.Pixels(),
                               surface.Pixels() + surface.Width() * surface.Height());
            }
            PressKey(*window.Dialog(), Key::Escape);
        };
        WhenModalShown(answer);
        WhenModalShown(answer);
        EXPECT_EQ(m_graph.SetData(m_data.x(), m_data.y(), m_count, "ajd"), IDCANCEL);
        ClearAnswers();
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[1] == pictures[0]);
    EXPECT_EQ(std::string(m_graph.m_options), "ajd");
}

TEST(GraphWindowCreateTest, TheGeneralCreateCallMakesTheWindowFromItsTemplate)
{
    UseGraphTemplate();
    CGraphDialog graph;
    CWnd& window = graph;
    ASSERT_TRUE(window.Create("ignored", "ignored", 0, CRect(1, 2, 3, 4), nullptr, 77, nullptr));

    CRect client;
    graph.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, kClientWidth, kClientHeight));
    EXPECT_EQ(graph.m_width, kPlotWidth);
    EXPECT_EQ(graph.m_height, kPlotHeight);
    EXPECT_NE(graph.GetDlgItem(IDC_READOUT), nullptr);
    EXPECT_TRUE(graph.m_dataButton.IsWindow());
    graph.DestroyWindow();
}

TEST(GraphWindowCreateTest, SizeChangesBeforeTheFirstPaintOnlyRecordTheSize)
{
    UseGraphTemplate();
    DataBuffer data;
    CGraphDialog graph;
    graph.m_count = data.Set(kRunX, kRunY);
    graph.m_xValues = data.x();
    graph.m_yValues = data.y();
    std::snprintf(graph.m_options, sizeof graph.m_options, "%s", "ajd");

    graph.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
    EXPECT_EQ(graph.m_width, 505);
    EXPECT_EQ(graph.m_height, 300);
    EXPECT_EQ(graph.m_beforeFirstPaint, 1);
    EXPECT_FALSE(graph.HasOption('&'));

    // Creating the window sends its own size message before the first paint: it records the
    // template's size and does not replot, so the first paint ranges from the data.
    ASSERT_TRUE(graph.Create(IDD_GRAPH, nullptr));
    ASSERT_TRUE(WaitForFirstPaint(graph));
    EXPECT_EQ(graph.m_width, kPlotWidth);
    EXPECT_EQ(graph.m_height, kPlotHeight);
    EXPECT_FALSE(graph.HasOption('&'));
    EXPECT_EQ(graph.m_xMin, 2.0f);
    EXPECT_EQ(graph.m_yMax, 42.0f);
    graph.DestroyWindow();
}

using SizeTest = GraphWindowTest;

TEST_F(SizeTest, SizeMessagesAfterTheFirstPaintReplotAtTheNewSize)
{
    const struct {
        UINT type;
        int cx, cy;
    } rows[] = {
        {SIZE_MINIMIZED, 0, 0},
        {SIZE_RESTORED, 600, 400},
        {SIZE_MAXIMIZED, 1000, 700},
        {SIZE_RESTORED, kClientWidth, kClientHeight},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.cx << " x " << row.cy);
        m_graph.SendMessage(WM_SIZE, row.type, MAKELPARAM(row.cx, row.cy));
        EXPECT_EQ(m_graph.m_width, row.cx - 95);
        EXPECT_EQ(m_graph.m_height, row.cy - 100);
        EXPECT_TRUE(KeepsRanges());
        EXPECT_TRUE(RangesUsable(m_graph));
        EXPECT_EQ(m_graph.m_xScale, static_cast<float>((row.cx - 95) / 6.0));
        // The ranges in the boxes are kept: 2 .. 8 and 9 .. 42 are their own ticks' ends.
        EXPECT_EQ(m_graph.m_xMin, 2.0f);
        EXPECT_EQ(m_graph.m_yMax, 42.0f);
    }
    EXPECT_EQ(Pixel(80, kPlotBottom), kAxisColour);
}

TEST_F(SizeTest, MinimiseRestoreAndMaximiseFromTheWindowMenuReplot)
{
    m_graph.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    ASSERT_TRUE(WaitUntil([this] { return m_graph.m_width == -95; }))
        << "width " << m_graph.m_width;
    EXPECT_EQ(m_graph.m_height, -100);
    EXPECT_TRUE(KeepsRanges());

    m_graph.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    ASSERT_TRUE(WaitUntil([this] { return m_graph.m_width == kPlotWidth; }))
        << "width " << m_graph.m_width;
    EXPECT_EQ(m_graph.m_height, kPlotHeight);
    EXPECT_EQ(Pixel(80, kPlotBottom), kAxisColour);
    EXPECT_EQ(m_graph.m_yMax, 42.0f);

    m_graph.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    ASSERT_TRUE(WaitUntil([this] { return m_graph.m_width != kPlotWidth; }))
        << "width " << m_graph.m_width;
    CRect client;
    m_graph.GetClientRect(&client);
    EXPECT_EQ(m_graph.m_width, client.Width() - 95);
    EXPECT_EQ(m_graph.m_height, client.Height() - 100);
    EXPECT_EQ(Pixel(80, client.Height() - 30), kAxisColour);
    // The plot strip is cleared out to the new edges.
    EXPECT_EQ(Pixel(client.Width() - 1, client.Height() - 1), kBlack);
}

}  // namespace
}  // namespace graphtest
