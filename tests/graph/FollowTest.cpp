// Following a data file on a shown window: real writes, truncations and renames of the file,
// heard of through the desktop's watch. Each wait has a deadline, so that a change the watch
// never reports fails the test instead of hanging it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

class FollowTest : public GraphWindowTest {
protected:
    void SetUp() override
    {
        GraphWindowTest::SetUp();
        // The arrays lent as the main dialog lends them.
        m_graph.m_lentX = m_data.x();
        m_graph.m_lentY = m_data.y();
        m_path = m_folder.Write("log.dat", "");
        std::snprintf(m_graph.m_filePath, sizeof m_graph.m_filePath, "%s", m_path.c_str());
    }

    void Write(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }
    void Append(const std::string& text) const
    {
        std::ofstream(m_path, std::ios::binary | std::ios::app) << text;
    }
    void ChooseFollow() { m_graph.SendMessage(WM_SYSCOMMAND, IDM_FOLLOW_FILE, 0); }
    bool FollowChecked()
    {
        for (const CMenu::Item& item : m_graph.GetSystemMenu(FALSE)->Items()) {
            if (item.id == IDM_FOLLOW_FILE)
                return (item.flags & MF_CHECKED) != 0;
        }
        ADD_FAILURE() << "no Follow File in the menu";
        return false;
    }
    std::vector<float> Xs() const
    {
        return {m_graph.m_xValues, m_graph.m_xValues + m_graph.m_count};
    }
    std::vector<float> Ys() const
    {
        return {m_graph.m_yValues, m_graph.m_yValues + m_graph.m_count};
    }
    bool WaitForX(const std::vector<float>& xs)
    {
        return WaitUntil([&] { return Xs() == xs; });
    }
    // Gives the watch time to report a change that must not be taken.
    void Settle()
    {
        WaitUntil([] { return false; }, 300);
    }

    TempFolder m_folder;
    std::string m_path;
};

// Every curve follows: the file's other fields in step with its first, and every other file
// shown with a reader of its own; the newest-N window holds for each.
TEST_F(FollowTest, EveryFieldAndEveryFileIsFollowed)
{
    const std::string other = m_folder.Write("other.dat", "t c d\n1 100 1000\n");
    Write("t a b\n1 1 10\n2 2 20\n");
    DataReadOptions read;
    read.moreYColumns = {3};
    m_graph.UseReadOptions(3, read);
    m_graph.OpenDataFile(m_path.c_str());
    m_graph.AddDataFiles({other});
    ASSERT_EQ(m_graph.CurveCount(), 4);
    ChooseFollow();
    const auto curve = [this](std::size_t k) {
        const CPlotView::MoreCurve& c = m_graph.m_moreCurves[k];
        std::vector<std::pair<float, float>> points;
        for (int i = 0; i < c.count; ++i)
            points.emplace_back(c.x[i], c.y[i]);
        return points;
    };
    using Points = std::vector<std::pair<float, float>>;

    Append("3 3 30\n4 4 40\n");
    ASSERT_TRUE(WaitForX({2, 3, 4}));
    EXPECT_EQ(Ys(), (std::vector<float>{2, 3, 4}));
    EXPECT_EQ(curve(0), (Points{{2, 20}, {3, 30}, {4, 40}}));

    std::ofstream(other, std::ios::binary | std::ios::app) << "2 200 2000\n";
    ASSERT_TRUE(WaitUntil([&] { return curve(2) == Points{{1, 1000}, {2, 2000}}; }));
    EXPECT_EQ(curve(1), (Points{{1, 100}, {2, 200}}));
    // The first file's curves are as they were.
    EXPECT_EQ(curve(0), (Points{{2, 20}, {3, 30}, {4, 40}}));
}

TEST_F(FollowTest, TakesWhatAWriterAddsCutsShortAndReplaces)
{
    Write("time value\n1 1\n2 4\n");
    ChooseFollow();
    EXPECT_TRUE(FollowChecked());
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2}));

    Append("3 9\n");
    ASSERT_TRUE(WaitForX({1, 2, 3}));
    // A line without its newline waits; its end brings it whole.
    Append("4 1");
    Settle();
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2, 3}));
    Append("6\n5\n");
    ASSERT_TRUE(WaitForX({1, 2, 3, 4, 5}));
    EXPECT_EQ(Ys(), (std::vector<float>{1, 4, 9, 16, 16}));

    // Cut short and written anew: read from the start.
    Write("7 7\n");
    ASSERT_TRUE(WaitForX({7}));
    // An editor's save: a new file renamed over the old one.
    const std::string fresh = m_folder.Write("fresh.dat", "8 1\n9 2\n");
    std::filesystem::rename(fresh, m_path);
    ASSERT_TRUE(WaitForX({8, 9}));
    Append("10 3\n");
    ASSERT_TRUE(WaitForX({8, 9, 10}));

    // Gone: the points stay until the file is back.
    std::filesystem::remove(m_path);
    Settle();
    EXPECT_EQ(Xs(), (std::vector<float>{8, 9, 10}));
    Write("11 0\n");
    ASSERT_TRUE(WaitForX({11}));

    // Off: the menu item loses its mark and changes go unread.
    ChooseFollow();
    EXPECT_FALSE(FollowChecked());
    Append("12 0\n");
    Settle();
    EXPECT_EQ(Xs(), (std::vector<float>{11}));
}

TEST_F(FollowTest, KeepsTheNewestPointsAndSaysSo)
{
    struct Row {
        int maxPoints;
        bool lent;  // whether the window shows the lent arrays
    };
    for (const Row row : {Row{3, true}, Row{0, false}, Row{kMaxDataPoints + 5, false}}) {
        SCOPED_TRACE(row.maxPoints);
        m_graph.m_maxPoints = row.maxPoints;
        std::string text;
        for (int i = 1; i <= kMaxDataPoints + 2; ++i)
            text += std::to_string(i) + " " + std::to_string(2 * i) + "\n";
        Write(text);
        ChooseFollow();
        const int shown = row.maxPoints == 3 ? 3 : kMaxDataPoints + 2;
        ASSERT_EQ(m_graph.m_count, shown);
        EXPECT_EQ(m_graph.m_xValues == m_data.x(), row.lent);
        EXPECT_EQ(m_graph.m_xValues[shown - 1], kMaxDataPoints + 2.0f);

        Append("1 0\n");
        ASSERT_TRUE(WaitUntil([&] { return m_graph.m_xValues[m_graph.m_count - 1] == 1.0f; }));
        if (row.maxPoints == 3) {
            EXPECT_EQ(Xs(), (std::vector<float>{kMaxDataPoints + 1.0f, kMaxDataPoints + 2.0f, 1}));
            EXPECT_STREQ(m_graph.m_readout.GetString(), "newest 3 of 10003 points");
        } else {
            EXPECT_EQ(m_graph.m_count, kMaxDataPoints + 3);
            EXPECT_EQ(std::string(m_graph.m_readout.GetString()).find("newest"), std::string::npos);
        }
        ChooseFollow();
    }
}

// The menu's mark says whether the window follows, whichever way following starts or ends:
// the menu, a start refused for want of arrays, and a new window on the same object.
TEST_F(FollowTest, TheMenuIsCheckedOnlyWhileFollowing)
{
    Write("1 1\n");
    ChooseFollow();
    EXPECT_TRUE(m_graph.m_follow.on);
    EXPECT_TRUE(FollowChecked());
    ChooseFollow();
    EXPECT_FALSE(m_graph.m_follow.on);
    EXPECT_FALSE(FollowChecked());

    // Without arrays to read into there is nothing to follow with.
    float* const x = m_graph.m_xValues;
    float* const y = m_graph.m_yValues;
    m_graph.m_xValues = nullptr;
    m_graph.m_yValues = nullptr;
    ChooseFollow();
    EXPECT_FALSE(m_graph.m_follow.on);
    EXPECT_FALSE(FollowChecked());
    m_graph.m_xValues = x;
    m_graph.m_yValues = y;

    // A window made anew starts without following, and its menu says so.
    ChooseFollow();
    ASSERT_TRUE(FollowChecked());
    m_graph.DestroyWindow();
    ASSERT_TRUE(m_graph.Create(IDD_GRAPH));
    ASSERT_TRUE(WaitForFirstPaint(m_graph));
    EXPECT_FALSE(m_graph.m_follow.on);
    EXPECT_FALSE(FollowChecked());
    Append("2 2\n");
    Settle();
    EXPECT_EQ(m_graph.m_count, 1);
}

// Following again after Data has read the grown file starts from that file as it is: each
// line once, and what comes after it once more.
TEST_F(FollowTest, OnAgainAfterDataOnTheGrownFileTakesNoLineTwice)
{
    Write("1 1\n2 2\n3 3\n");
    ChooseFollow();
    ASSERT_EQ(Xs(), (std::vector<float>{1, 2, 3}));
    ChooseFollow();
    Append("4 4\n5 5\n");
    m_graph.OpenDataFile(m_path.c_str());
    ASSERT_EQ(Xs(), (std::vector<float>{1, 2, 3, 4, 5}));
    ChooseFollow();
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2, 3, 4, 5}));
    Append("6 6\n");
    ASSERT_TRUE(WaitForX({1, 2, 3, 4, 5, 6}));
    Settle();
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

// A logger that still holds the old file keeps it alive after an editor's save renames a new
// one over it: the watch must go to the new file, or its growth goes unheard.
TEST_F(FollowTest, AfterARenameOverTheFileTheWatchIsOnTheNewOne)
{
    Write("1 1\n");
    ChooseFollow();
    std::ofstream old(m_path, std::ios::binary | std::ios::app);
    const std::string fresh = m_folder.Write("fresh.dat", "8 1\n");
    std::filesystem::rename(fresh, m_path);
    ASSERT_TRUE(WaitForX({8}));
    Settle();
    Append("9 2\n");
    ASSERT_TRUE(WaitForX({8, 9}));
    // What the holder writes goes into the old file, which is no longer the one followed.
    old << "100 100\n" << std::flush;
    Settle();
    EXPECT_EQ(Xs(), (std::vector<float>{8, 9}));
}

// Following with fields that no line has says so once, and the note goes when a line has them.
TEST_F(FollowTest, FieldsThatNoLineHasAreNotedWhileFollowing)
{
    m_graph.m_readOptions.yColumn = 3;
    Write("1 1\n2 2\n");
    ::testing::internal::CaptureStderr();
    ChooseFollow();
    Append("3 3\n");
    ASSERT_TRUE(WaitForX({1, 2, 3}));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(m_graph.m_readout.GetString(), "no line has field 3 (the most is 2)");
    const std::string line = "no line has field 3";
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find(line), errors.rfind(line)) << "said more than once: " << errors;
    Append("4 4 40\n");
    ASSERT_TRUE(WaitForX({1, 2, 3, 4}));
    EXPECT_STREQ(m_graph.m_readout.GetString(), "");
    EXPECT_EQ(Ys().back(), 40.0f);
}

// Read block by block, the blocks' starts follow the points: new blocks where their points
// land, old ones moved along as the oldest points go.
TEST_F(FollowTest, BlockStartsMoveWithThePointsWhileFollowing)
{
    m_graph.m_readOptions.allBlocks = true;
    m_graph.m_maxPoints = 4;
    Write("1 1\n2 2\n\n3 3\n");
    ChooseFollow();
    ASSERT_EQ(Xs(), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(m_graph.m_sweepBreaks, (std::vector<std::size_t>{2}));
    Append("\n4 4\n");
    ASSERT_TRUE(WaitForX({1, 2, 3, 4}));
    EXPECT_EQ(m_graph.m_sweepBreaks, (std::vector<std::size_t>{2, 3}));
    // Two points go: the first block's start falls out, the others move two places.
    Append("5 5\n\n6 6\n");
    ASSERT_TRUE(WaitForX({3, 4, 5, 6}));
    EXPECT_EQ(m_graph.m_sweepBreaks, (std::vector<std::size_t>{1, 3}));
    ChooseFollow();
}

TEST_F(FollowTest, NewPointsComeAsLogarithmsOnALogAxis)
{
    Write("1 10\n");
    Click(IDC_LOGY);
    ChooseFollow();
    Append("2 1000\n3 0\n");
    ASSERT_TRUE(WaitForX({1, 2, 3}));
    EXPECT_EQ(Ys(), (std::vector<float>{1.0f, 3.0f, kLogOfNonPositive}));
}

TEST_F(FollowTest, RangesFollowTheDataUntilTheUserZoomsAndAgainAfterFull)
{
    Write("0 0\n1 1\n");
    ChooseFollow();
    Append("100 50\n");
    ASSERT_TRUE(WaitForX({0, 1, 100}));
    EXPECT_GE(m_graph.m_xMax, 100.0f);
    EXPECT_GE(m_graph.m_yMax, 50.0f);

    Click(IDC_ZOOMIN);
    const CGraphDialog::AxisRanges zoomed = m_graph.CurrentRanges();
    Append("1000 500\n");
    ASSERT_TRUE(WaitForX({0, 1, 100, 1000}));
    EXPECT_EQ(m_graph.m_xMax, zoomed.xMax);
    EXPECT_EQ(m_graph.m_yMax, zoomed.yMax);

    Click(IDC_FULL);
    Append("5000 2500\n");
    ASSERT_TRUE(WaitForX({0, 1, 100, 1000, 5000}));
    EXPECT_GE(m_graph.m_xMax, 5000.0f);
    EXPECT_GE(m_graph.m_yMax, 2500.0f);
}

// `tail -f run.log | trazel --follow -`: a stream is followed as it comes, never read to an end
// that may never come; its end takes the last line, newline or not, and the watch goes quiet.
TEST_F(FollowTest, AStreamIsShownAsItsWriterWritesIt)
{
    const std::string fifo = (m_folder.Path() / "stream").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    ASSERT_TRUE(m_graph.OpenFollowedStream(fifo.c_str(), error)) << error;
    EXPECT_EQ(std::string(m_graph.m_filePath), fifo);
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const auto send = [writer](const std::string& text) {
        ASSERT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    ChooseFollow();
    EXPECT_TRUE(FollowChecked());

    send("t v\n1 10\n2 20\n");
    ASSERT_TRUE(WaitForX({1, 2}));
    send("3 30\n4 4");
    ASSERT_TRUE(WaitForX({1, 2, 3}));
    send("0\n5 50");
    ASSERT_TRUE(WaitForX({1, 2, 3, 4}));
    close(writer);
    ASSERT_TRUE(WaitForX({1, 2, 3, 4, 5}));
    EXPECT_EQ(Ys(), (std::vector<float>{10, 20, 30, 40, 50}));
    ASSERT_TRUE(WaitUntil([&] { return m_graph.m_follow.stream->Ended(); }));
    Settle();
    EXPECT_EQ(m_graph.m_count, 5);

    // Data gives the stream up for the file it loads.
    Write("7 7\n");
    m_graph.OpenDataFile(m_path.c_str());
    EXPECT_EQ(m_graph.m_follow.stream, nullptr);
    ASSERT_TRUE(WaitForX({7}));
}

// Followed values are kept exactly, drawn through the offset their first read chose.
TEST_F(FollowTest, FollowedValuesKeepEveryDigit)
{
    Write("1700000000 1\n1700000060 2\n");
    ChooseFollow();
    ASSERT_EQ(m_graph.m_count, 2);
    EXPECT_EQ(m_graph.m_xOffset.base, 1700000000.0);
    Append("1700000120 3\n");
    ASSERT_TRUE(WaitForX({0, 60, 120}));
    ASSERT_EQ(m_graph.m_exact.x.size(), 3u);
    EXPECT_EQ(m_graph.m_exact.x[2], 1700000120.0);
}

// A log whose lines start with a timestamp: the time axis moves on with the newest points.
TEST_F(FollowTest, ALogOfTimestampsIsFollowedOnATimeAxis)
{
    Write("when value\n2003-02-01T12:00:00 1\n2003-02-01T12:00:10 2\n");
    m_graph.m_maxPoints = 3;
    ChooseFollow();
    ASSERT_EQ(m_graph.m_count, 2);
    EXPECT_TRUE(m_graph.m_xTime);
    Append("2003-02-01T12:00:20 3\n2003-02-01T12:00:30 4\n");
    ASSERT_TRUE(WaitUntil([&] { return m_graph.m_count == 3 && Ys().back() == 4.0f; }));
    EXPECT_EQ(Ys(), (std::vector<float>{2, 3, 4}));
    ASSERT_EQ(m_graph.m_exact.x.size(), 3u);
    EXPECT_EQ(m_graph.m_exact.x[2] - m_graph.m_exact.x[0], 20.0);
    EXPECT_TRUE(m_graph.m_xTime);
    // The view follows: its ends take in the newest point.
    EXPECT_GE(m_graph.m_xMax, m_graph.m_xValues[2]);
    EXPECT_LE(m_graph.m_xMin, m_graph.m_xValues[0]);
}

}  // namespace
}  // namespace graphtest
