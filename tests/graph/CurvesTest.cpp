// Several curves in one window: the fields after the first y, and other files, each in its
// colour, named in a legend that takes the corner with the least data; hiding them, the lock
// among them, and the limit on how many a plot draws.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/WindowHost.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

// The second curve's colour on the black plot.
constexpr COLORREF kSecondColour = RGB(0, 220, 255);

class CurvesTest : public GraphWindowTest {
protected:
    // Reads `path` as the Data button does, with x field 1, y field 2 and `moreFields`.
    void Open(const std::string& path, std::vector<int> moreFields)
    {
        DataReadOptions read;
        read.moreYColumns = std::move(moreFields);
        m_graph.UseReadOptions(std::nullopt, read);
        m_graph.OpenDataFile(path.c_str());
        Repaint();
    }
    void Repaint()
    {
        m_graph.m_needsPaint = 1;
        m_graph.OnPaint();
        testinput::ProcessEvents();
    }
    long Count(COLORREF colour) const
    {
        const Screen screen = Shot();
        return static_cast<long>(std::count(screen.begin(), screen.end(), colour));
    }
    // A file of `rows` points whose header names its fields; each y field k (from 2) is
    // row + (k - 2) * `apart`.
    std::string Rising(const std::string& name, const std::string& header, int fields, int rows,
                       double apart)
    {
        std::string text = header + "\n";
        for (int row = 0; row < rows; ++row) {
            text += std::to_string(row);
            for (int k = 2; k <= fields; ++k)
                text += " " + std::to_string(row + (k - 2) * apart);
            text += "\n";
        }
        return m_files.Write(name, text);
    }
    void Command(UINT id) { m_graph.SendMessage(WM_COMMAND, id, 0); }

    TempFolder m_files;
};

TEST_F(CurvesTest, EachFieldIsACurveInItsColourNamedInTheLegendWhereTheDataIsNot)
{
    // Both curves rise from the bottom left to the top right: the top left is clear.
    Open(Rising("run.dat", "t volts amps", 3, 21, 1.0), {3});

    ASSERT_EQ(m_graph.CurveCount(), 2);
    EXPECT_EQ(m_graph.m_firstName, "volts");
    EXPECT_EQ(m_graph.m_moreCurves[0].name, "amps");
    EXPECT_GT(Count(kCurveColour), 0);
    EXPECT_GT(Count(kSecondColour), 0);
    // The axes take in both: the second curve's top is in view.
    EXPECT_GE(m_graph.m_yMax, 21.0f);
    const CRect frame = m_graph.FrameRect();
    EXPECT_EQ(m_graph.m_legendRect.left, frame.left + 10);
    EXPECT_EQ(m_graph.m_legendRect.top, frame.top + 10);
    ASSERT_EQ(m_graph.m_legendEntries.size(), 2u);

    // The x field's name is written below the axis, where the labels leave room.
    EXPECT_EQ(m_graph.m_xName, "t");
    const long labelled = Count(kLabelColour);
    m_graph.m_xName.clear();
    Repaint();
    EXPECT_LT(Count(kLabelColour), labelled);

    // Falling curves leave the top right clear, which is the first choice.
    Open(m_files.Write("fall.dat", "t a b\n0 20 21\n10 10 11\n20 0 1\n"), {3});
    EXPECT_EQ(m_graph.m_legendRect.right, frame.right - 10);
    EXPECT_EQ(m_graph.m_legendRect.top, frame.top + 10);
}

// Many curves: each colour of the palette in turn, and a legend that takes more columns when
// the plot area is too low for one, every entry inside the frame and none over another.
TEST_F(CurvesTest, ManyCurvesGoRoundThePaletteAndTheLegendTakesColumns)
{
    std::vector<int> fields;
    for (int k = 3; k <= 21; ++k)
        fields.push_back(k);
    m_graph.SetClientSize(kClientWidth, 300);
    Open(Rising("many.dat", "t", 21, 30, 2.0), fields);
    ASSERT_EQ(m_graph.CurveCount(), 20);
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(Count(CurveColourFor(k, kCurveColour, kPlotBackground)), 0);
    }
    EXPECT_EQ(CurveColourFor(10, kCurveColour, kPlotBackground),
              CurveColourFor(1, kCurveColour, kPlotBackground));
    const std::vector<CPlotView::LegendEntry>& entries = m_graph.m_legendEntries;
    ASSERT_EQ(entries.size(), 20u);
    const CRect frame = m_graph.FrameRect();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CRect& e = entries[i].rect;
        EXPECT_EQ(entries[i].curve, static_cast<int>(i));
        EXPECT_TRUE(frame.left <= e.left && e.right <= frame.right && frame.top <= e.top &&
                    e.bottom <= frame.bottom)
            << "entry " << i;
        for (std::size_t j = 0; j < i; ++j) {
            const CRect& o = entries[j].rect;
            EXPECT_FALSE(e.left < o.right && o.left < e.right && e.top < o.bottom &&
                         o.top < e.bottom)
                << "entries " << j << " and " << i;
        }
    }
    EXPECT_GT(entries.back().rect.left, entries.front().rect.left) << "a second column";
}

TEST_F(CurvesTest, KeysAndLegendClicksHideAndShowCurvesAndTheLegend)
{
    Open(Rising("run.dat", "t volts amps", 3, 21, 1.0), {3});
    const ViewRanges before{m_graph.m_xMin, m_graph.m_xMax, m_graph.m_yMin, m_graph.m_yMax};

    Command(ID_TOGGLE_CURVE_1 + 1);
    EXPECT_EQ(Count(kSecondColour), 0);
    EXPECT_GT(Count(kCurveColour), 0);
    // The hidden curve keeps its entry, for a click to bring it back.
    ASSERT_EQ(m_graph.m_legendEntries.size(), 2u);
    const CRect entry = m_graph.m_legendEntries[1].rect;
    testinput::MousePress(m_graph, entry.left + 5, entry.top + 5);
    testinput::MouseRelease(m_graph, entry.left + 5, entry.top + 5);
    Repaint();
    EXPECT_GT(Count(kSecondColour), 0);
    // The click started no zoom.
    EXPECT_EQ((ViewRanges{m_graph.m_xMin, m_graph.m_xMax, m_graph.m_yMin, m_graph.m_yMax}), before);

    Command(ID_TOGGLE_LEGEND);
    EXPECT_TRUE(m_graph.m_legendRect.IsRectEmpty());
    EXPECT_TRUE(m_graph.m_legendEntries.empty());
    Command(ID_TOGGLE_LEGEND);
    EXPECT_FALSE(m_graph.m_legendRect.IsRectEmpty());

    // The keys are 1 to 9 and L, without a modifier, so a range box keeps them.
    const auto bound = [this](char key, UINT command) {
        const std::vector<ACCEL>& keys = m_graph.Accelerators();
        return std::any_of(keys.begin(), keys.end(), [&](const ACCEL& a) {
            return a.key == key && a.cmd == command && a.fVirt == 0;
        });
    };
    EXPECT_TRUE(bound('L', ID_TOGGLE_LEGEND));
    EXPECT_TRUE(bound('1', ID_TOGGLE_CURVE_1));
    EXPECT_TRUE(bound('9', ID_TOGGLE_CURVE_1 + 8));
}

TEST_F(CurvesTest, OneCurveHasNoLegendAndItsKeysDoNothing)
{
    Open(Rising("run.dat", "t volts", 2, 21, 1.0), {});
    const Screen shown = Shot();
    Command(ID_TOGGLE_CURVE_1);
    Command(ID_TOGGLE_LEGEND);
    Repaint();
    EXPECT_EQ(m_graph.CurveCount(), 1);
    EXPECT_TRUE(m_graph.m_legendRect.IsRectEmpty());
    EXPECT_EQ(Shot(), shown);
    // Nor are the axes named, unless the user asks for it.
    EXPECT_EQ(m_graph.m_xName, "t");
    EXPECT_EQ(m_graph.m_yName, "volts");
    const long labelled = Count(kLabelColour);
    m_graph.m_axisNames = true;
    Repaint();
    EXPECT_GT(Count(kLabelColour), labelled);
    m_graph.m_axisNames = false;
    m_graph.m_xName.clear();
    Repaint();
    EXPECT_EQ(Shot(), shown);
    // The specified dots: white, not the curve's colour.
    EXPECT_GT(Count(kDotColour), 0);
}

TEST_F(CurvesTest, LockToCurveTakesTheNearestShownCurveAndTheTooltipNamesIt)
{
    Open(m_files.Write("flat.dat", "t low high\n0 0 10\n1 0 10\n2 0 10\n3 0 10\n4 0 10\n"), {3});
    Click(IDC_LOCK);
    const int px = m_graph.DataToPixelX(2.0f);
    const int low = m_graph.DataToPixelY(0.0f);
    const int high = m_graph.DataToPixelY(10.0f);

    testinput::MouseMove(m_graph, px + 3, high + 20);
    EXPECT_EQ(m_graph.m_lockedCurve, 1);
    EXPECT_EQ(m_graph.m_cursorY, high);
    EXPECT_EQ(m_graph.m_cursorX, px);
    EXPECT_EQ(m_graph.GetSafeHwnd()->ToolTipText().rfind("high: point 2: ", 0), 0u)
        << m_graph.GetSafeHwnd()->ToolTipText();

    testinput::MouseMove(m_graph, px, low - 20);
    EXPECT_EQ(m_graph.m_lockedCurve, 0);
    EXPECT_EQ(m_graph.m_cursorY, low);

    // A hidden curve holds no point; the axes now range over the curve shown.
    Command(ID_TOGGLE_CURVE_1);
    testinput::MouseMove(m_graph, px, m_graph.DataToPixelY(10.0f) + 30);
    EXPECT_EQ(m_graph.m_lockedCurve, 1);
    EXPECT_EQ(m_graph.m_cursorY, m_graph.DataToPixelY(10.0f));
}

TEST_F(CurvesTest, OtherFilesAddTheirCurvesNamedByFileAndAPlainDropReplacesThem)
{
    const std::string one = Rising("run1.dat", "t volts", 2, 5, 0.0);
    const std::string two = m_files.Write("run2.dat", "0 3\n1 4\n2 9\n");
    Open(one, {});
    // Dropped on the window by the desktop's drag, Shift held.
    ASSERT_TRUE(testinput::DropAt(m_graph, 300, 200, {{testinput::FileUrl(two)}, "", true}));
    Repaint();

    ASSERT_EQ(m_graph.CurveCount(), 2);
    // Named by file once there are several; a file without a header by the field's number.
    EXPECT_EQ(m_graph.m_firstName, "run1.dat: volts");
    EXPECT_EQ(m_graph.m_moreCurves[0].name, "run2.dat: 2");
    EXPECT_EQ(m_graph.m_moreFiles, std::vector<std::string>{two});
    EXPECT_GE(m_graph.m_yMax, 9.0f);
    EXPECT_GT(Count(kSecondColour), 0);

    ASSERT_TRUE(testinput::DropAt(m_graph, 300, 200, {{testinput::FileUrl(two)}, ""}));
    EXPECT_EQ(m_graph.CurveCount(), 1);
    EXPECT_TRUE(m_graph.m_moreFiles.empty());
    EXPECT_EQ(std::string(m_graph.m_filePath), two);
}

// Several files picked together in the Data dialog (the name box then quotes each) are added;
// one file replaces the data.
TEST_F(CurvesTest, SeveralFilesPickedInTheDataDialogAreAdded)
{
    const std::string one = Rising("run1.dat", "t volts", 2, 5, 0.0);
    const std::string two = m_files.Write("run2.dat", "0 3\n1 4\n2 9\n");
    const std::string three = m_files.Write("run3.dat", "0 -3\n1 -4\n");
    Open(one, {});
    AnswerNextModal("\"" + two + "\" \"" + three + "\"");
    Click(IDC_DATA);
    testinput::ClearAnswers();
    ASSERT_EQ(m_graph.CurveCount(), 3);
    EXPECT_EQ(std::string(m_graph.m_filePath), one);
    EXPECT_EQ(m_graph.m_moreFiles, (std::vector<std::string>{two, three}));

    AnswerNextModal(two);
    Click(IDC_DATA);
    testinput::ClearAnswers();
    EXPECT_EQ(m_graph.CurveCount(), 1);
    EXPECT_EQ(std::string(m_graph.m_filePath), two);
}

TEST_F(CurvesTest, MoreCurvesThanAPlotDrawsAreRefusedAndNothingChanges)
{
    std::vector<int> fields(39, 3);  // 40 curves a file
    Open(Rising("run.dat", "t a b", 3, 5, 1.0), fields);
    ASSERT_EQ(m_graph.CurveCount(), 40);

    ModalRecord message;
    AnswerNextModal("", &message);
    const DroppedFiles added{{m_files.Path() / "run.dat"}, true};
    m_graph.OnDropFiles(&added);
    EXPECT_EQ(message.text, "Too many curves: 80 asked for, and a plot draws at most 64.");
    EXPECT_EQ(m_graph.CurveCount(), 40);
    EXPECT_TRUE(m_graph.m_moreFiles.empty());
}

// Dates on x: every field's curve is drawn against the same calendar axis, and a file of
// numbers is not put over it.
TEST_F(CurvesTest, FieldsOverADateAxisShareItAndAFileOfNumbersIsRefused)
{
    Open(
        m_files.Write("days.csv", "day,low,high\n2003-02-01,1,5\n2003-02-02,2,6\n2003-02-03,1,7\n"),
        {3});
    ASSERT_EQ(m_graph.CurveCount(), 2);
    EXPECT_TRUE(m_graph.m_xTime);
    EXPECT_EQ(m_graph.m_moreCurves[0].x, m_graph.m_xValues) << "one x for the file's fields";
    EXPECT_EQ(m_graph.m_moreCurves[0].name, "high");

    ModalRecord message;
    AnswerNextModal("", &message);
    const std::string numbers = m_files.Write("numbers.dat", "1 2 3\n2 3 4\n");
    m_graph.AddDataFiles({numbers});
    EXPECT_EQ(message.text, numbers + ": x holds numbers, not times as the first file");
    EXPECT_EQ(m_graph.CurveCount(), 2);
    EXPECT_TRUE(m_graph.m_moreFiles.empty());
}

TEST_F(CurvesTest, LogAndIncludeOriginTakeEveryCurve)
{
    Open(m_files.Write("decades.dat", "t a b\n1 10 1000\n2 20 2000\n3 30 3000\n"), {3});
    Click(IDC_LOGY);
    ASSERT_EQ(m_graph.CurveCount(), 2);
    EXPECT_EQ(m_graph.m_moreCurves[0].y[2], static_cast<float>(std::log10(3000.0)));
    EXPECT_EQ(m_graph.m_yValues[0], 1.0f);
    EXPECT_GE(m_graph.m_yMax, static_cast<float>(std::log10(3000.0)));
    Click(IDC_LOGY);
    EXPECT_EQ(m_graph.m_moreCurves[0].y[2], 3000.0f);
    Click(IDC_ORIGIN);
    EXPECT_LE(m_graph.m_yMin, 0.0f);
    EXPECT_GE(m_graph.m_yMax, 3000.0f);
}

}  // namespace
}  // namespace graphtest
