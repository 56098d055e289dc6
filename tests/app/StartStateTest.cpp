// The command line's start state: the program started with --logx, --logy, --origin, --dots,
// --xrange and --yrange through InitInstance shows, from its first picture on, what a user
// gets by clicking those check boxes and typing those ranges into the started window by hand;
// and a window that is never shown gets the same.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GraphApp.h"
#include "app/MainDialog.h"
#include "app/ResourceIds.h"
#include "app/StartState.h"
#include "tests/support/TestInput.h"

extern CGraphApp theApp;

namespace {

namespace fs = std::filesystem;
using testinput::ModalWindow;
using Range = CommandLineOptions::TypedRange;

constexpr int kChecks[] = {IDC_LOGY, IDC_LOGX, IDC_ORIGIN, IDC_DOTS};
constexpr int kRangeBoxes[] = {IDC_XMIN, IDC_XMAX, IDC_YMIN, IDC_YMAX};

// What a graph window shows and holds, taken at one moment.
struct Seen {
    bool painted = false;  // a paint pass has drawn and none waits
    std::vector<bool> checked;
    int logX = -1, logY = -1, origin = -1, linesOff = -1;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::vector<std::string> boxes;
    std::vector<COLORREF> pixels;
    int width = 0;
};

Seen Look(const CGraphDialog& graph)
{
    Seen seen;
    seen.painted = !graph.m_beforeFirstPaint && !graph.m_needsPaint;
    for (int id : kChecks)
        seen.checked.push_back(testinput::IsChecked(graph, id));
    seen.logX = graph.m_logX;
    seen.logY = graph.m_logY;
    seen.origin = graph.m_includeOrigin;
    seen.linesOff = graph.m_linesOff;
    seen.xMin = graph.m_xMin;
    seen.xMax = graph.m_xMax;
    seen.yMin = graph.m_yMin;
    seen.yMax = graph.m_yMax;
    for (int id : kRangeBoxes)
        seen.boxes.push_back(testinput::ControlText(graph, id));
    const Framebuffer& surface = graph.ClientFramebuffer();
    seen.pixels.assign(surface.Pixels(), surface.Pixels() + surface.Width() * surface.Height());
    seen.width = surface.Width();
    return seen;
}

void ExpectSame(const Seen& got, const Seen& wanted)
{
    EXPECT_EQ(got.checked, wanted.checked);
    EXPECT_EQ(got.logX, wanted.logX);
    EXPECT_EQ(got.logY, wanted.logY);
    EXPECT_EQ(got.origin, wanted.origin);
    EXPECT_EQ(got.linesOff, wanted.linesOff);
    EXPECT_EQ(got.xMin, wanted.xMin);
    EXPECT_EQ(got.xMax, wanted.xMax);
    EXPECT_EQ(got.yMin, wanted.yMin);
    EXPECT_EQ(got.yMax, wanted.yMax);
    EXPECT_EQ(got.boxes, wanted.boxes);
    ASSERT_EQ(got.pixels.size(), wanted.pixels.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        differ += got.pixels[i] != wanted.pixels[i];
    EXPECT_EQ(differ, 0u) << "pixels that differ from the picture made by hand";
}

// Starts the program through InitInstance with `options` and returns what its graph window
// shows the moment it is shown, after `byHand` has done its input in it.
template <typename Input>
Seen StartAndLook(const CommandLineOptions& options, Input byHand)
{
    theApp.m_commandLine = options;
    Seen seen;
    bool answered = false;
    testinput::WhenModalShown([&](ModalWindow& window) {
        answered = true;
        CGraphDialog& graph = *static_cast<CGraphDialog*>(window.Dialog());
        byHand(graph);
        seen = Look(graph);
        testinput::PressKey(graph, testinput::Key::Escape);
    });
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    EXPECT_TRUE(answered);
    theApp.m_commandLine = {};
    testinput::ClearAnswers();
    return seen;
}

class StartStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "trazel-start-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        fs::current_path(m_folder);
        // Positive values over five decades, so that both log axes have something to show.
        std::ofstream("decades.dat") << "x y\n1 0.01\n2 0.1\n5 1\n10 10\n20 100\n50 30\n100 3\n";
    }
    void TearDown() override
    {
        testinput::ClearAnswers();
        theApp.m_commandLine = {};
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }

    fs::path m_previous;
    fs::path m_folder;
};

TEST_F(StartStateTest, TheFirstPictureIsWhatClickingAndTypingByHandMakes)
{
    struct Row {
        const char* name;
        bool logX = false, logY = false, origin = false, dots = false;
        std::optional<Range> xRange = std::nullopt, yRange = std::nullopt;
        // Ranges the start must end on, where the row pins them down; NaN: not pinned.
        float yMin = NAN, yMax = NAN, xMin = NAN, xMax = NAN;
    };
    const Row rows[] = {
        {"log y on a range in powers of ten", false, true, false, false, std::nullopt,
         Range{"-3", "2"}, -3.0f, 2.0f},
        {"every check box, no range", true, true, true, true},
        {"log x and Dots on both ranges", true, false, false, true, Range{"0", "2"},
         Range{"-5", "120"}, NAN, NAN, 0.0f, 2.0f},
        {"a range typed the wrong way round is taken in order", false, false, false, false,
         Range{"60", "-20"}, std::nullopt, NAN, NAN, -20.0f, 60.0f},
        {"Include Origin with an x range alone", false, false, true, false, Range{"5", "40"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandLineOptions file;
        file.dataFile = "decades.dat";
        CommandLineOptions options = file;
        options.logX = row.logX;
        options.logY = row.logY;
        options.includeOrigin = row.origin;
        options.dots = row.dots;
        options.xRange = row.xRange;
        options.yRange = row.yRange;

        const Seen started = StartAndLook(options, [](CGraphDialog&) {});
        const Seen byHand = StartAndLook(file, [&row](CGraphDialog& graph) {
            // The user waits for the first picture, then clicks and types.
            for (int i = 0; i < 500 && graph.m_beforeFirstPaint; ++i)
                testinput::ProcessEvents(10);
            const bool wanted[] = {row.logY, row.logX, row.origin, row.dots};
            for (int i = 0; i < 4; ++i) {
                if (wanted[i])
                    testinput::ClickControl(graph, kChecks[i]);
            }
            if (row.xRange) {
                testinput::TypeInto(graph, IDC_XMIN, row.xRange->min);
                testinput::TypeInto(graph, IDC_XMAX, row.xRange->max);
            }
            if (row.yRange) {
                testinput::TypeInto(graph, IDC_YMIN, row.yRange->min);
                testinput::TypeInto(graph, IDC_YMAX, row.yRange->max);
            }
            if (row.xRange || row.yRange)
                testinput::ClickControl(graph, IDC_REPLOT);
        });

        EXPECT_TRUE(started.painted) << "the window was shown before its start picture";
        EXPECT_EQ(started.checked, (std::vector<bool>{row.logY, row.logX, row.origin, row.dots}));
        EXPECT_EQ(started.logY, row.logY);
        EXPECT_EQ(started.logX, row.logX);
        EXPECT_EQ(started.origin, row.origin);
        EXPECT_EQ(started.linesOff, row.dots);
        if (!std::isnan(row.yMin)) {
            EXPECT_EQ(started.yMin, row.yMin);
            EXPECT_EQ(started.yMax, row.yMax);
        }
        if (!std::isnan(row.xMin)) {
            EXPECT_EQ(started.xMin, row.xMin);
            EXPECT_EQ(started.xMax, row.xMax);
        }
        ExpectSame(started, byHand);

        // A window that is never shown: set up while it initialises and ended there.
        CMainDialog main;
        main.m_startupFile = "decades.dat";
        float values[2 * kMaxDataPoints] = {};
        const int count = main.ReadStartupData(values + kMaxDataPoints, values);
        Seen hidden;
        bool applied = false;
        main.m_graph.m_onInitDialog = [&](CGraphDialog& graph) {
            applied = ApplyStartState(graph, options);
            hidden = Look(graph);
            graph.EndDialog(IDOK);
        };
        EXPECT_EQ(main.m_graph.SetData(values + kMaxDataPoints, values, count, "ajd"), IDOK);
        EXPECT_TRUE(applied);
        EXPECT_TRUE(hidden.painted);
        ExpectSame(hidden, byHand);
    }
}

// Without start state the window starts as it always has: nothing is drawn before it shows.
// A range the boxes would refuse (the parser refuses it first) changes nothing either, rather
// than stopping on the boxes' message.
TEST_F(StartStateTest, NothingAskedOrARefusedRangeChangesNothing)
{
    struct Row {
        const char* name;
        CommandLineOptions options;
        bool result;
    };
    CommandLineOptions nothing;
    CommandLineOptions refused;
    refused.logY = true;
    refused.yRange = Range{"1", "lots"};
    const Row rows[] = {
        {"nothing asked", nothing, true},
        {"a range the boxes refuse", refused, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMainDialog main;
        float values[2 * kMaxDataPoints] = {};
        bool result = !row.result;
        Seen seen;
        main.m_graph.m_onInitDialog = [&](CGraphDialog& graph) {
            result = ApplyStartState(graph, row.options);
            seen = Look(graph);
            graph.EndDialog(IDOK);
        };
        values[0] = 1.0f;
        EXPECT_EQ(main.m_graph.SetData(values + kMaxDataPoints, values, 1, "ajd"), IDOK);
        EXPECT_EQ(result, row.result);
        EXPECT_FALSE(seen.painted);
        EXPECT_EQ(seen.logY, 0);
        EXPECT_EQ(seen.checked, (std::vector<bool>{false, false, false, false}));
        EXPECT_EQ(seen.boxes, (std::vector<std::string>{"0", "1", "0", "1"}));
    }
}

}  // namespace

namespace {

// A file of dates and times: --xrange takes dates and times, as the x boxes of its time axis
// do, and starts on exactly them.
TEST_F(StartStateTest, ATimeAxisStartsOnTheDatesAndTimesGiven)
{
    std::ofstream("times.csv") << "when,value\n2003-02-01T09:00,1\n2003-02-01T15:00,3\n"
                                  "2003-02-01T21:00,2\n";
    CommandLineOptions options;
    options.dataFile = "times.csv";
    options.xRange = Range{"2003-02-01 12:00", "2003-02-01T18:00:00"};
    const Seen started = StartAndLook(options, [](CGraphDialog& graph) {
        EXPECT_TRUE(graph.TimeOnX());
        EXPECT_TRUE(graph.HasOption('&'));
    });
    ASSERT_EQ(started.boxes.size(), 4u);
    EXPECT_EQ(started.boxes[0], "2003-02-01 12:00");
    EXPECT_EQ(started.boxes[1], "2003-02-01 18:00");
    EXPECT_TRUE(started.painted);
}

}  // namespace
