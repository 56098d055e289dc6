// Data: the real file dialog and message box, answered from inside their loops; and a file
// dropped on the window, which loads the same way.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "tests/NonPlainFiles.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

class DataCommandTest : public GraphWindowTest {
protected:
    // Clicks Data and answers the file dialog with `path` (empty: Cancel) and, when one comes,
    // the message box after it.
    void LoadThroughDialog(const std::string& path)
    {
        AnswerNextModal(path, &m_dialog);
        AnswerNextModal("", &m_message);
        Click(IDC_DATA);
        // The second answer is only used when a message box came.
        m_warned = testinput::AllAnswered();
        testinput::ClearAnswers();
    }

    void ExpectPoints(const std::vector<float>& xs, const std::vector<float>& ys)
    {
        ASSERT_EQ(m_graph.m_count, static_cast<int>(xs.size()));
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(m_data.x()[i], xs[i]) << "point " << i;
            EXPECT_EQ(m_data.y()[i], ys[i]) << "point " << i;
        }
    }

    void ExpectFullView()
    {
        EXPECT_FALSE(KeepsRanges());
        EXPECT_TRUE(RangesUsable(m_graph));
        EXPECT_EQ(Box(IDC_XMIN), FloatToBoxText(m_graph.m_xMin));
        EXPECT_EQ(Box(IDC_YMAX), FloatToBoxText(m_graph.m_yMax));
    }

    TempFolder m_files;
    ModalRecord m_dialog;
    ModalRecord m_message;
    bool m_warned = false;
};

TEST_F(DataCommandTest, AGoodFileReplacesThePointsAndShowsThemInFull)
{
    const std::string path = m_files.Write("good.dat", "t  volts\n1 5\n2 7\n3 6\n");
    std::snprintf(m_graph.m_filePath, sizeof m_graph.m_filePath, "%s", "start.dat");
    Click(IDC_ZOOMOUT);  // a kept range, which the load gives up

    LoadThroughDialog(path);

    EXPECT_EQ(m_dialog.kind, testinput::ModalWindow::Kind::FileDialog);
    EXPECT_EQ(m_dialog.filter,
              "Data Files (*.dat);;Text Files (*.txt);;All Files (*.*);;CSV Files (*.csv)");
    EXPECT_EQ(m_dialog.defaultSuffix, "dat");
    EXPECT_NE(m_dialog.text.find("start.dat"), std::string::npos) << m_dialog.text;
    EXPECT_FALSE(m_warned);
    ExpectPoints({1, 2, 3}, {5, 7, 6});
    EXPECT_EQ(std::string(m_graph.m_filePath), path);
    ExpectFullView();
    EXPECT_LE(m_graph.m_xMin, 1.0f);
    EXPECT_GE(m_graph.m_xMax, 3.0f);
    EXPECT_LE(m_graph.m_yMin, 5.0f);
    EXPECT_GE(m_graph.m_yMax, 7.0f);
}

TEST_F(DataCommandTest, CancelReadsTheCurrentFileAgain)
{
    const std::string path = m_files.Write("points.dat", "1 5\n2 7\n3 6\n");
    LoadThroughDialog(path);
    m_files.Write("points.dat", "1 50\n2 70\n");
    Click(IDC_REPLOT);

    LoadThroughDialog("");

    EXPECT_FALSE(m_warned);
    ExpectPoints({1, 2}, {50, 70});
    EXPECT_EQ(std::string(m_graph.m_filePath), path);
    ExpectFullView();
}

TEST_F(DataCommandTest, AFileWithoutDataWarnsKeepsThePointsAndIsOfferedNextTime)
{
    const std::string path = m_files.Write("notes.txt", "no numbers here\nnor here\n");

    LoadThroughDialog(path);

    ASSERT_TRUE(m_warned);
    EXPECT_EQ(m_message.kind, testinput::ModalWindow::Kind::MessageBox);
    EXPECT_EQ(m_message.text, kNoDataMessage);
    EXPECT_EQ(m_message.title, kWarningCaption);
    ExpectPoints(kSampleX, kSampleY);
    EXPECT_EQ(std::string(m_graph.m_filePath), path);
    ExpectFullView();

    // The next dialog offers the file that failed; Cancel reads it again and warns again.
    LoadThroughDialog("");
    EXPECT_EQ(m_dialog.text, path);
    EXPECT_TRUE(m_warned);
    ExpectPoints(kSampleX, kSampleY);
}

// The window keeps 199 characters of path and its NUL: a longer path is refused as a whole.
TEST_F(DataCommandTest, APathTooLongForTheWindowIsRefusedAndNothingChanges)
{
    const std::size_t folderLength = m_files.Path().string().size();
    if (folderLength + 1 + 5 > 199)
        GTEST_SKIP() << "the temporary folder's path is too long for a 199-character path in it";
    // A name in the folder that makes the whole path `length` characters long.
    auto nameOfLength = [folderLength](std::size_t length) {
        return std::string(length - folderLength - 1 - 4, 'p') + ".dat";
    };
    const std::string folder(60, 'd');
    struct Case {
        const char* name;
        std::string relativePath;
        bool fits;
    };
    const Case cases[] = {
        {"199 characters, the most that fits", nameOfLength(199), true},
        {"200 characters", nameOfLength(200), false},
        {"in folders, far too long", folder + "/" + folder + "/" + folder + "/points.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_graph.m_count = m_data.Set(kSampleX, kSampleY);
        const std::string path = m_files.Write(c.relativePath, "1 5\n2 7\n");
        std::snprintf(m_graph.m_filePath, sizeof m_graph.m_filePath, "%s", "start.dat");

        LoadThroughDialog(path);

        if (c.fits) {
            EXPECT_EQ(path.size(), 199u);
            EXPECT_FALSE(m_warned);
            EXPECT_EQ(std::string(m_graph.m_filePath), path);
            ExpectPoints({1, 2}, {5, 7});
        } else {
            EXPECT_GE(path.size(), 200u);
            ASSERT_TRUE(m_warned);
            EXPECT_EQ(m_message.text, PathTooLongMessage());
            EXPECT_EQ(m_message.title, kWarningCaption);
            EXPECT_EQ(std::string(m_graph.m_filePath), "start.dat");
            ExpectPoints(kSampleX, kSampleY);
        }
    }
}

// Anything but a plain file gives the usual warning at once and keeps the points: a FIFO
// without a writer must not freeze the window. A folder picked in the dialog opens in the
// dialog, so it comes back to the window as the name that Cancel leaves.
std::string ReasonFor(specialfiles::Kind kind)
{
    switch (kind) {
    case specialfiles::Kind::Fifo:
        return "not a regular file";
    case specialfiles::Kind::Socket:
        return std::strerror(ENXIO);
    case specialfiles::Kind::Directory:
        return std::strerror(EISDIR);
    case specialfiles::Kind::SymlinkLoop:
        return std::strerror(ELOOP);
    }
    return "?";
}

TEST_F(DataCommandTest, APathThatIsNoPlainFileWarnsAtOnceAndKeepsThePoints)
{
    for (specialfiles::Kind kind : specialfiles::kAllKinds) {
        SCOPED_TRACE(specialfiles::Name(kind));
        const std::string path =
            (m_files.Path() / ("special-" + std::to_string(static_cast<int>(kind)) + ".dat"))
                .string();
        specialfiles::Make(kind, path);
        const specialfiles::FifoWatch watch(path);
        if (kind == specialfiles::Kind::Directory) {
            std::snprintf(m_graph.m_filePath, sizeof m_graph.m_filePath, "%s", path.c_str());
            LoadThroughDialog("");
        } else {
            LoadThroughDialog(path);
        }

        EXPECT_FALSE(watch.Caught()) << "the window waited for a writer to the FIFO";
        ASSERT_TRUE(m_warned);
        // The reason on a line of its own, as the command line gives it.
        EXPECT_EQ(m_message.text, std::string(kNoDataMessage) + "\n" + ReasonFor(kind));
        EXPECT_EQ(m_message.title, kWarningCaption);
        EXPECT_EQ(std::string(m_graph.m_filePath), path);
        ExpectPoints(kSampleX, kSampleY);
        ExpectFullView();
    }
}

// What cannot be read at all is named below the warning; a file read without points is not.
TEST_F(DataCommandTest, AFileThatCannotBeReadIsNamedBelowTheWarning)
{
    const std::string unreadable = m_files.Write("locked.dat", "1 2\n");
    chmod(unreadable.c_str(), 0);
    const bool root = geteuid() == 0;  // reads it all the same
    const struct Row {
        std::string path;
        std::string reason;  // empty: the warning alone
    } rows[] = {
        {(m_files.Path() / "missing.dat").string(), std::strerror(ENOENT)},
        {unreadable, std::strerror(EACCES)},
        {m_files.Write("words.dat", "no numbers\n"), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        if (root && row.path == unreadable)
            continue;
        LoadThroughDialog(row.path);
        ASSERT_TRUE(m_warned);
        EXPECT_EQ(m_message.text, row.reason.empty()
                                      ? std::string(kNoDataMessage)
                                      : kNoDataMessage + std::string("\n") + row.reason);
        ExpectPoints(kSampleX, kSampleY);
    }
}

TEST_F(DataCommandTest, ALoadUnderLogAxesStoresTheLogarithmsOfTheNewValues)
{
    Click(IDC_LOGX);
    Click(IDC_LOGY);
    const std::string path = m_files.Write("decades.dat", "10 1000\n100 0.01\n1 -4\n");

    LoadThroughDialog(path);

    EXPECT_EQ(m_graph.m_logX, 1);
    EXPECT_EQ(m_graph.m_logY, 1);
    EXPECT_TRUE(testinput::IsChecked(m_graph, IDC_LOGY));
    ASSERT_EQ(m_graph.m_count, 3);
    const float xs[] = {1, 2, 0};
    const float ys[] = {3, -2, kLogOfNonPositive};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m_data.x()[i], xs[i]) << "point " << i;
        EXPECT_FLOAT_EQ(m_data.y()[i], ys[i]) << "point " << i;
    }

    // Turning log y off brings back the values of the file.
    Click(IDC_LOGY);
    EXPECT_FLOAT_EQ(m_data.y()[0], 1000.0f);
}

// Values a few float steps from zero give an extent so narrow that 627 pixels over it would
// overflow the float scale; the automatic ranges must still be drawable.
TEST_F(DataCommandTest, DataOfTheSmallestFloatsStillGetsFiniteScales)
{
    LoadThroughDialog(m_files.Write("tiny.dat", "1e-45 -1e-45\n2e-45 1e-45\n"));
    ASSERT_EQ(m_graph.m_count, 2);
    EXPECT_TRUE(RangesUsable(m_graph));
}

// A plot point away from every control.
constexpr int kPlotX = 300;
constexpr int kPlotY = 250;

// Where a drag is let go: over the plot, or over a control.
struct DropPlace {
    int controlId = 0;  // 0: the plot at (kPlotX, kPlotY)
};

class DropTest : public DataCommandTest {
protected:
    // Drops `data` and answers the message box the drop may bring; true when the window took
    // the drag.
    bool Drop(const testinput::DragData& data, DropPlace place = {})
    {
        AnswerNextModal("", &m_message);
        const bool taken = place.controlId != 0
                               ? testinput::DropOnControl(m_graph, place.controlId, data)
                               : testinput::DropAt(m_graph, kPlotX, kPlotY, data);
        m_warned = testinput::AllAnswered();
        testinput::ClearAnswers();
        return taken;
    }
};

TEST_F(DropTest, ADroppedFileLoadsAsAFileChosenInTheDataDialog)
{
    const std::string tooLongWarning = PathTooLongMessage();
    const std::string good = m_files.Write("good.dat", "t  volts\n1 5\n2 7\n3 6\n");
    const std::string other = m_files.Write("other.dat", "1 100\n2 200\n");
    const std::string empty = m_files.Write("notes.txt", "no numbers here\n");
    const std::string folder(60, 'd');
    const std::string tooLong =
        (m_files.Path() / folder / folder / folder / folder / "points.dat").string();
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        std::string text;  // desktops often add the name as text
        DropPlace place;
        const char* warning;  // null: none
        std::string filePath;
        std::vector<float> xs, ys;
    };
    const std::vector<Case> cases = {
        {"a good file", {testinput::FileUrl(good)}, "", {}, nullptr, good, {1, 2, 3}, {5, 7, 6}},
        {"over a range box: the file loads, its name is not typed in",
         {testinput::FileUrl(good)},
         good,
         {IDC_XMIN},
         nullptr,
         good,
         {1, 2, 3},
         {5, 7, 6}},
        {"over a button",
         {testinput::FileUrl(good)},
         "",
         {IDC_FULL},
         nullptr,
         good,
         {1, 2, 3},
         {5, 7, 6}},
        {"of several files, the first",
         {testinput::FileUrl(other), testinput::FileUrl(good)},
         "",
         {},
         nullptr,
         other,
         {1, 2},
         {100, 200}},
        {"the local file among other urls",
         {"https://example.org/remote.dat", testinput::FileUrl(good)},
         "",
         {},
         nullptr,
         good,
         {1, 2, 3},
         {5, 7, 6}},
        {"a file without data warns and keeps the points",
         {testinput::FileUrl(empty)},
         "",
         {},
         kNoDataMessage,
         empty,
         kSampleX,
         kSampleY},
        {"a path too long for the window is refused",
         {testinput::FileUrl(tooLong)},
         "",
         {},
         tooLongWarning.c_str(),
         "start.dat",
         kSampleX,
         kSampleY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_graph.m_count = m_data.Set(kSampleX, kSampleY);
        std::snprintf(m_graph.m_filePath, sizeof m_graph.m_filePath, "%s", "start.dat");
        Click(IDC_ZOOMOUT);  // a kept range, which a load gives up

        EXPECT_TRUE(Drop({c.urls, c.text}, c.place));

        EXPECT_EQ(m_warned, c.warning != nullptr);
        if (c.warning != nullptr && m_warned) {
            EXPECT_EQ(m_message.text, c.warning);
            EXPECT_EQ(m_message.title, kWarningCaption);
        }
        EXPECT_EQ(std::string(m_graph.m_filePath), c.filePath);
        ExpectPoints(c.xs, c.ys);
        ExpectFullView();
    }
}

TEST_F(DropTest, ADropUnderLogYStoresTheLogarithmsOfTheNewValues)
{
    Click(IDC_LOGY);
    const std::string path = m_files.Write("decades.dat", "1 1000\n2 0.01\n3 -4\n");

    EXPECT_TRUE(Drop({{testinput::FileUrl(path)}, ""}));

    EXPECT_FALSE(m_warned);
    EXPECT_TRUE(testinput::IsChecked(m_graph, IDC_LOGY));
    ExpectPoints({1, 2, 3}, {3, -2, kLogOfNonPositive});
}

// Data and a drop while log x is checked, into the window's own arrays as into the lent ones,
// of a few points and of many: the new x values go on the log axis as the new y values go on
// theirs, and the full view that follows ranges the logarithms.
TEST_F(DropTest, ALoadUnderLogXPutsTheNewXValuesOnTheLogAxis)
{
    const std::string lines = "10 1000\n100 0.01\n1 -4\n";
    std::string many;
    for (int i = 0; i < 23334; ++i)
        many += lines;
    const std::string few = m_files.Write("decades.dat", lines);
    const std::string big = m_files.Write("many-decades.dat", many);
    struct Row {
        const char* name;
        std::string path;
        int maxPoints;
        bool drop;
        int count;
    };
    const Row rows[] = {
        {"Data into own arrays", few, 0, false, 3},
        {"a drop into own arrays", few, 0, true, 3},
        {"a drop into the lent arrays", few, kMaxDataPoints, true, 3},
        {"a drop of many points into own arrays", big, 0, true, 3 * 23334},
    };
    Click(IDC_LOGX);
    Click(IDC_LOGY);
    const float xs[] = {1, 2, 0};
    const float ys[] = {3, -2, kLogOfNonPositive};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_graph.m_maxPoints = row.maxPoints;
        if (row.drop)
            EXPECT_TRUE(Drop({{testinput::FileUrl(row.path)}, ""}));
        else
            LoadThroughDialog(row.path);
        EXPECT_FALSE(m_warned);
        EXPECT_TRUE(testinput::IsChecked(m_graph, IDC_LOGX));
        ASSERT_EQ(m_graph.m_count, row.count);
        int wrong = 0;
        for (int i = 0; i < row.count; ++i)
            wrong += m_graph.m_xValues[i] != xs[i % 3] || m_graph.m_yValues[i] != ys[i % 3];
        EXPECT_EQ(wrong, 0) << "of " << row.count << " points";
        EXPECT_EQ(m_graph.m_xMin, 0.0f);
        EXPECT_EQ(m_graph.m_xMax, 2.0f);
    }
}

// Only local files are taken: the window refuses the drag at once, and nothing changes.
TEST_F(DropTest, ADragWithoutALocalFileIsRefused)
{
    const std::string path = m_files.Write("good.dat", "1 5\n2 7\n");
    struct Case {
        const char* name;
        testinput::DragData data;
    };
    const Case cases[] = {
        {"a remote url", {{"https://example.org/good.dat"}, ""}},
        {"a file's name as text", {{}, path}},
        {"an empty drag", {{}, ""}},
    };
    std::snprintf(m_graph.m_filePath, sizeof m_graph.m_filePath, "%s", "start.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Drop(c.data));
        EXPECT_FALSE(m_warned);
        EXPECT_EQ(std::string(m_graph.m_filePath), "start.dat");
        ExpectPoints(kSampleX, kSampleY);
    }
}

// A load cut at the cap is noted in the readout and on stderr; a later load that is whole
// takes the note away, while coordinates the mouse wrote stay through a load.
TEST_F(DataCommandTest, ACappedLoadIsNotedUntilAWholeOneReplacesIt)
{
    std::string lines;
    for (int i = 0; i < 10002; ++i)
        lines += std::to_string(i) + " 1\n";
    const std::string big = m_files.Write("big.dat", lines + "end\n1 2\n");
    const std::string small = m_files.Write("small.dat", "1 5\n2 7\n");
    struct Step {
        const char* name;
        std::string path;
        bool moveFirst;          // the mouse writes the readout before the load
        std::string readout;     // empty: the coordinates the move wrote
        std::string stderrLine;  // empty: nothing from us on stderr
    };
    const Step steps[] = {
        {"capped", big, false, "10000 of 10002 points",
         "trazel: " + big + ": 10000 of 10002 points\n"},
        {"whole after capped", small, false, "", ""},
        {"capped again", big, false, "10000 of 10002 points", "10000 of 10002 points\n"},
        {"after a move, capped", big, true, "10000 of 10002 points", "10000 of 10002"},
        {"after a move, whole", small, true, "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::string moved;
        if (step.moveFirst) {
            testinput::MouseMove(m_graph, 300, 250);
            moved = Box(IDC_READOUT);
            ASSERT_EQ(moved.rfind("x = ", 0), 0u) << moved;
        }
        ::testing::internal::CaptureStderr();
        LoadThroughDialog(step.path);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(m_warned);
        EXPECT_EQ(Box(IDC_READOUT), step.readout.empty() ? moved : step.readout);
        if (step.stderrLine.empty())
            EXPECT_EQ(errors.find("trazel:"), std::string::npos) << errors;
        else
            EXPECT_NE(errors.find(step.stderrLine), std::string::npos) << errors;
    }
}

// Fields the user named that no line has leave every point at 0: the readout and stderr say
// so, with any cap's note; values that some lines lack are counted instead.
TEST_F(DataCommandTest, FieldsThatNoLineHasAreNoted)
{
    std::string lines;
    for (int i = 0; i < 10002; ++i)
        lines += std::to_string(i) + " 1\n";
    const std::string big = m_files.Write("big.dat", lines);
    const std::string pairs = m_files.Write("pairs.dat", "1 2\n3 4\n");
    const std::string wide = m_files.Write("wide.dat", "1 2\n3 4 5\n");
    const std::string single = m_files.Write("single.dat", "1\n2\n");
    const struct Row {
        const char* name;
        std::string path;
        int xColumn, yColumn, maxPoints;
        std::string note;  // empty: none
    } rows[] = {
        {"both beyond", pairs, 100, 100, kMaxDataPoints, "no line has field 100 (the most is 2)"},
        {"y beyond, own arrays", pairs, 1, 3, 0, "no line has field 3 (the most is 2)"},
        // A line that reaches a field no longer says so; the lines that lack it are counted.
        {"one line reaches it", wide, 1, 3, kMaxDataPoints,
         "1 missing value repeats the value before"},
        {"the first two on one field", single, 1, 2, kMaxDataPoints,
         "2 missing values repeat the value before"},
        {"capped too", big, 1, 3, kMaxDataPoints,
         "10000 of 10002 points; no line has field 3 (the most is 2)"},
    };
    // The arrays lent as the main dialog lends them, which a read of the lent size goes back to.
    m_graph.m_lentX = m_data.x();
    m_graph.m_lentY = m_data.y();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_graph.m_readOptions.xColumn = row.xColumn;
        m_graph.m_readOptions.yColumn = row.yColumn;
        m_graph.m_maxPoints = row.maxPoints;
        ::testing::internal::CaptureStderr();
        LoadThroughDialog(row.path);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(m_warned);
        if (row.note.empty()) {
            EXPECT_EQ(errors.find("trazel:"), std::string::npos) << errors;
            EXPECT_EQ(Box(IDC_READOUT).find("no line"), std::string::npos);
        } else {
            EXPECT_EQ(Box(IDC_READOUT), row.note);
            EXPECT_NE(errors.find("trazel: " + row.path + ": " + row.note + "\n"),
                      std::string::npos)
                << errors;
        }
    }
}

// A point count of the window's own: Data and a drop read into arrays sized to the read, the
// note uses the count, the log boxes work on those arrays, and a file whose points do not fit
// (the point limit stands in for the memory) warns and keeps what is shown.
TEST_F(DropTest, APointCountOfItsOwnReadsIntoArraysSizedToTheRead)
{
    std::string lines;
    for (int i = 0; i < 12; ++i)
        lines += std::to_string(i) + " " + std::to_string(i + 1) + "\n";
    const std::string big = m_files.Write("big.dat", lines);
    const std::string small = m_files.Write("small.dat", "1 5\n2 7\n");
    const auto expectOwnPoints = [this](int count, float lastY) {
        ASSERT_EQ(m_graph.m_count, count);
        ASSERT_EQ(m_graph.m_ownedX.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(m_graph.m_xValues, m_graph.m_ownedX.data());
        EXPECT_EQ(m_graph.m_yValues, m_graph.m_ownedY.data());
        EXPECT_EQ(m_graph.m_yValues[count - 1], lastY);
    };

    m_graph.m_maxPoints = 5;
    ::testing::internal::CaptureStderr();
    LoadThroughDialog(big);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(m_warned);
    expectOwnPoints(5, 5.0f);
    EXPECT_EQ(Box(IDC_READOUT), "5 of 12 points");
    EXPECT_NE(errors.find("trazel: " + big + ": 5 of 12 points\n"), std::string::npos) << errors;

    EXPECT_TRUE(Drop({{testinput::FileUrl(small)}, ""}));
    EXPECT_FALSE(m_warned);
    expectOwnPoints(2, 7.0f);
    EXPECT_EQ(Box(IDC_READOUT), "");

    m_graph.m_maxPoints = 0;
    EXPECT_TRUE(Drop({{testinput::FileUrl(big)}, ""}));
    expectOwnPoints(12, 12.0f);
    Click(IDC_LOGY);
    EXPECT_FLOAT_EQ(m_graph.m_yValues[9], 1.0f);
    Click(IDC_LOGY);
    EXPECT_FLOAT_EQ(m_graph.m_yValues[9], 10.0f);

    // Under log y, the new arrays hold logarithms too; then a file beyond the limit.
    Click(IDC_LOGY);
    LoadThroughDialog(small);
    expectOwnPoints(2, std::log10(7.0f));
    m_graph.m_pointLimit = 11;
    LoadThroughDialog(big);
    EXPECT_TRUE(m_warned);
    EXPECT_EQ(m_message.text,
              "The file holds 12 points, more than there is memory for. Old data kept");
    expectOwnPoints(2, std::log10(7.0f));
    EXPECT_FLOAT_EQ(m_graph.m_yValues[0], std::log10(5.0f));
    ExpectFullView();
}

// A read into the window's own arrays runs while the window waits with its progress; Escape
// stops it, and a stopped read keeps the data shown without a word. (The read may also have
// ended before it heard of the Escape: then its points are shown.)
TEST_F(DropTest, EscapeDuringABigReadKeepsTheDataShown)
{
    std::string lines;
    for (int i = 0; i < 800000; ++i)
        lines += std::to_string(i) + " " + std::to_string(i % 13) + "\n";
    const std::string big = m_files.Write("big.dat", lines);
    m_graph.m_maxPoints = 0;
    m_graph.m_progressAfterMs = 0;
    const int before = m_graph.m_count;
    const float firstY = m_graph.m_yValues[0];
    // Escape once the wait's panel is up, not before: before it, Escape would end the window.
    std::function<void()> escapeWhenWaiting = [this, &escapeWhenWaiting, tries = 0]() mutable {
        if (testinput::ProgressPanelShown(m_graph))
            testinput::PressKey(m_graph, testinput::Key::Escape);
        else if (++tries < 5000)
            testinput::After(1, escapeWhenWaiting);
    };
    testinput::After(0, escapeWhenWaiting);
    EXPECT_TRUE(Drop({{testinput::FileUrl(big)}, ""}));
    EXPECT_FALSE(m_warned);
    EXPECT_TRUE(testinput::IsShown(m_graph));
    if (m_graph.m_count == before) {
        EXPECT_EQ(m_graph.m_yValues[0], firstY);
    } else {
        EXPECT_EQ(m_graph.m_count, 800000);
    }
}

TEST_F(DataCommandTest, DataWithoutArraysToReadIntoDoesNothing)
{
    m_graph.m_yValues = nullptr;
    bool shown = false;
    testinput::WhenModalShown(
        [&shown](testinput::ModalWindow& window) {
            shown = true;
            window.Cancel();
        },
        500);

    m_graph.OnData();
    testinput::ProcessEvents(50);

    EXPECT_FALSE(shown);
    EXPECT_EQ(m_graph.m_count, static_cast<int>(kSampleX.size()));
}

}  // namespace
}  // namespace graphtest
