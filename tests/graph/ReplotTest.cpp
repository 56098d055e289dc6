// Replot and Full through the window's own boxes and buttons.

#include <algorithm>
#include <optional>
#include <ostream>

#include "plot/ViewRanges.h"
#include "tests/graph/GraphWindow.h"

// How a failing comparison shows the ranges; beside the type, where the printer looks for it.
static std::ostream& operator<<(std::ostream& out, const ViewRanges& r)
{
    return out << "x " << r.xMin << " .. " << r.xMax << ", y " << r.yMin << " .. " << r.yMax;
}

namespace graphtest {
namespace {

using Ranges = ViewRanges;

Ranges RangesOf(const CGraphDialog& graph)
{
    return {graph.m_xMin, graph.m_xMax, graph.m_yMin, graph.m_yMax};
}

using ReplotTest = GraphWindowTest;

TEST_F(ReplotTest, TypedRangesAreRoundedShownKeptAndFramed)
{
    Replot(-2.0f, 7.3f, -37.0f, 512.0f);

    // x steps of 1, y steps of 50.
    EXPECT_EQ(RangesOf(m_graph), (Ranges{-2, 8, -50, 550}));
    EXPECT_EQ(Box(IDC_XMIN), FloatToBoxText(-2.0f));
    EXPECT_EQ(Box(IDC_XMAX), FloatToBoxText(8.0f));
    EXPECT_EQ(Box(IDC_YMIN), FloatToBoxText(-50.0f));
    EXPECT_EQ(Box(IDC_YMAX), FloatToBoxText(550.0f));
    EXPECT_TRUE(KeepsRanges());
    EXPECT_EQ(std::string(m_graph.m_options), "ajd&");

    // 62.7 pixels per x unit and 0.64 per y unit: the frame spans the plot area, x = 0 lies
    // at column 205 and y = 0 at row 422.
    const struct {
        int px, py;
        COLORREF colour;
    } rows[] = {
        {80, 70, kAxisColour},
        {80, kPlotBottom, kAxisColour},
        {707, kPlotBottom, kAxisColour},
        {707, 70, kAxisColour},
        {205, 300, kAxisColour},
        {400, 422, kAxisColour},
        {79, 300, kBlack},
        {708, 300, kBlack},
        {400, 300, kBlack},
        {204, 300, kBlack},
        {400, 421, kBlack},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "pixel (" << row.px << ", " << row.py << ")");
        EXPECT_EQ(Pixel(row.px, row.py), row.colour);
    }
}

// A box left alone gives back the very float it shows, however its six digits round, so a
// Replot with untouched boxes hands SetAxisRanges exactly the ranges it had. Ranges that are
// their own ticks' ends then stay as they are.
TEST_F(ReplotTest, UntouchedBoxesReplotToTheSameRangesAndPicture)
{
    // Both y ends show as "1e+06"; read from their text they would be one number.
    Replot(0.15f, 0.75f, 1000000.0f, 1000000.5f);
    const Ranges ranges = RangesOf(m_graph);
    EXPECT_EQ(ranges, (Ranges{0.15f, 0.75f, 1000000.0f, 1000000.5f}));
    EXPECT_EQ(Box(IDC_YMIN), "1e+06");
    EXPECT_EQ(Box(IDC_YMAX), "1e+06");
    const Screen picture = Shot();

    Click(IDC_REPLOT);

    EXPECT_EQ(RangesOf(m_graph), ranges);
    EXPECT_EQ(Box(IDC_XMIN), "0.15");
    EXPECT_TRUE(Shot() == picture);

    // A box whose text the user has changed is read from its text; the others keep theirs.
    Type(IDC_YMAX, "1000000.0");
    ASSERT_TRUE(m_graph.UpdateData(TRUE));
    EXPECT_EQ(RangesOf(m_graph), (Ranges{0.15f, 0.75f, 1000000.0f, 1000000.0f}));

    // Rounding can still widen ranges that are not their own ticks' ends: -50 .. 550 has a
    // step of 50, but 600 wide it is rounded in hundreds.
    Replot(-2.0f, 7.3f, -37.0f, 512.0f);
    Click(IDC_REPLOT);
    EXPECT_EQ(RangesOf(m_graph), (Ranges{-2, 8, -100, 600}));
}

TEST_F(ReplotTest, FullDropsTheKeptRangesAndRangesFromTheData)
{
    Replot(-2.0f, 7.3f, -37.0f, 512.0f);
    Click(IDC_FULL);

    EXPECT_FALSE(KeepsRanges());
    EXPECT_EQ(std::string(m_graph.m_options), "ajd");
    EXPECT_EQ(RangesOf(m_graph), (Ranges{2, 8, 9, 42}));
    EXPECT_EQ(Box(IDC_XMIN), FloatToBoxText(2.0f));
    EXPECT_EQ(Box(IDC_YMAX), FloatToBoxText(42.0f));

    // Full again changes nothing; a second Replot adds one "&" only.
    Click(IDC_FULL);
    Click(IDC_REPLOT);
    Click(IDC_REPLOT);
    EXPECT_EQ(std::string(m_graph.m_options), "ajd&");
}

TEST_F(ReplotTest, PairsTypedTheWrongWayRoundPlotAsTypedInOrder)
{
    const struct {
        const char* what;
        Ranges inOrder;
        Ranges reversed;
    } rows[] = {
        {"both pairs", {-2, 7.3f, -37, 512}, {7.3f, -2, 512, -37}},
        // The low end near zero snaps onto zero either way: 0 .. 5.
        {"y near zero", {2, 8, 0.5f, 5}, {2, 8, 5, 0.5f}},
        {"x near zero", {0.5f, 5, 9, 42}, {5, 0.5f, 9, 42}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Replot(row.inOrder.xMin, row.inOrder.xMax, row.inOrder.yMin, row.inOrder.yMax);
        const Ranges ranges = RangesOf(m_graph);
        const std::string boxes[] = {Box(IDC_XMIN), Box(IDC_XMAX), Box(IDC_YMIN), Box(IDC_YMAX)};
        const Screen picture = Shot();
        Click(IDC_FULL);

        Replot(row.reversed.xMin, row.reversed.xMax, row.reversed.yMin, row.reversed.yMax);

        EXPECT_EQ(RangesOf(m_graph), ranges);
        EXPECT_EQ(Box(IDC_XMIN), boxes[0]);
        EXPECT_EQ(Box(IDC_XMAX), boxes[1]);
        EXPECT_EQ(Box(IDC_YMIN), boxes[2]);
        EXPECT_EQ(Box(IDC_YMAX), boxes[3]);
        EXPECT_TRUE(Shot() == picture);
        Click(IDC_FULL);
    }
    // The snap onto zero is part of both.
    Replot(2, 8, 5, 0.5f);
    EXPECT_EQ(m_graph.m_yMin, 0.0f);
    EXPECT_EQ(m_graph.m_yMax, 5.0f);
}

// No pass clears the control strip or column 0, so no pass may draw there: however far the
// curve runs outside the plot, those pixels keep the window's face colour, whatever replots.
TEST_F(ReplotTest, NoPassLeavesAnythingInTheControlStripOrColumnZero)
{
    const int stripTop = m_graph.m_top - kPlotStripOffset;  // the first row a pass clears
    auto uncleared = [&](const Screen& screen) {
        std::vector<COLORREF> pixels;
        for (int py = 0; py < kClientHeight; ++py)
            for (int px = 0; px < (py < stripTop ? kClientWidth : 1); ++px)
                pixels.push_back(screen[static_cast<std::size_t>(py) * kClientWidth + px]);
        return pixels;
    };
    const std::vector<COLORREF> before = uncleared(Shot());
    ASSERT_TRUE(std::all_of(before.begin(), before.end(),
                            [](COLORREF c) { return c == CWnd::kFaceColour; }));

    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        // Points 0 and 1 lie far left of the plot, the higher ones far above it.
        {"typed Replot", [this] { Replot(4, 8, 0, 15); }},
        {"zoom in", [this] { Click(IDC_ZOOMIN); }},
        {"zoom out", [this] { Click(IDC_ZOOMOUT); }},
        {"drag zoom", [this] { testinput::MouseDrag(m_graph, 300, 420, 400, 450); }},
        {"Full", [this] { Click(IDC_FULL); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(uncleared(Shot()) == before);
    }
}

// The box's text is refused with the layer's message and the box keeps the focus; it and the
// boxes after it keep their members, and the plot goes on with those.
TEST_F(ReplotTest, TextThatIsNotAFiniteFloatIsReportedAndChangesNoRange)
{
    const Ranges full = RangesOf(m_graph);
    const char* const texts[] = {"abc", "1e39", "-1e39", "nan", "inf", " ", "1,5", "2 3", "0x10"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::Message() << "x max \"" << text << "\"");
        Type(IDC_XMAX, text);
        Type(IDC_YMIN, "3");  // after the bad box: not taken
        ModalRecord shown;
        AnswerNextModal("", &shown);
        Click(IDC_REPLOT);

        ASSERT_TRUE(testinput::AllAnswered());
        EXPECT_EQ(shown.kind, testinput::ModalWindow::Kind::MessageBox);
        EXPECT_EQ(shown.text, kNotANumberMessage);
        EXPECT_TRUE(testinput::HasFocus(m_graph, IDC_XMAX));
        EXPECT_EQ(RangesOf(m_graph), full);
        EXPECT_EQ(Box(IDC_XMAX), FloatToBoxText(full.xMax));
        EXPECT_EQ(Box(IDC_YMIN), FloatToBoxText(full.yMin));
        EXPECT_TRUE(KeepsRanges());
        testinput::ClearAnswers();
    }
}

TEST_F(ReplotTest, RangesAtTheEdgeOfTheFloatRangeStayUsable)
{
    const struct {
        const char* what;
        Ranges typed;
        int zoomOuts;
        int zoomIns;
        std::optional<Ranges> after;  // the ranges at the end, where they are known exactly
    } rows[] = {
        {"both ends near the limits", {-3.0e38f, 3.0e38f, -1.0e38f, 3.4e38f}, 3, 1, {}},
        // Widened, x 0 .. 3e38 would end beyond the float range at the top only, and
        // -3.3e38 .. 0 (the ticks typed -3.1e38 rounds to) at the bottom only: the x axis
        // stays as it is, the y axis widens as ever.
        {"one end would overflow", {0, 3.0e38f, 9, 42}, 1, 0, Ranges{0, 3.0e38f, 0, 50}},
        {"the low end would overflow",
         {-3.1e38f, 0, 9, 42},
         1,
         0,
         Ranges{-3.30000017e38f, 0, 0, 50}},
        {"the narrowest ranges a float can hold",
         {1.0f, 1.0000001f, -1.0e-45f, 1.0e-45f},
         0,
         0,
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Replot(row.typed.xMin, row.typed.xMax, row.typed.yMin, row.typed.yMax);
        EXPECT_TRUE(RangesUsable(m_graph));
        for (int i = 0; i < row.zoomOuts; ++i) {
            Click(IDC_ZOOMOUT);
            EXPECT_TRUE(RangesUsable(m_graph)) << "after zoom out " << i + 1;
        }
        for (int i = 0; i < row.zoomIns; ++i) {
            Click(IDC_ZOOMIN);
            EXPECT_TRUE(RangesUsable(m_graph)) << "after zoom in " << i + 1;
        }
        if (row.after) {
            EXPECT_EQ(RangesOf(m_graph), *row.after);
        }
    }
}

}  // namespace
}  // namespace graphtest
