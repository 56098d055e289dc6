// Remembering the graph window: what a run with Remember on keeps as the window ends (its data
// file, size and view), what a later start without a file opens from it, and the starts that
// leave it be: the default file there, the file gone, nonsense kept, Remember off.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/MainDialog.h"
#include "app/Preferences.h"
#include "app/StartState.h"
#include "graph/GraphDialog.h"
#include "platform/Settings.h"
#include "platform/qt/QtSettings.h"
#include "tests/app/SettingsFolder.h"
#include "tests/support/TestInput.h"

namespace {

namespace fs = std::filesystem;
using testinput::ModalWindow;

constexpr char kFallbackName[] = "h:\\orv\\vexolin.dat";

// What the graph window showed as it ended, or at its start.
struct Shown {
    std::string path;
    int count = 0;
    int width = 0;
    int height = 0;
    bool logY = false;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

Shown Look(CGraphDialog& graph)
{
    CRect client;
    graph.GetClientRect(&client);
    return {graph.m_filePath, graph.m_count, client.Width(), client.Height(), graph.m_logY != 0,
            graph.m_xMin,     graph.m_xMax,  graph.m_yMin,   graph.m_yMax};
}

// A settings folder of the test's own, as XDG_CONFIG_HOME, which is the working folder too.
class RememberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream("data.dat") << "x y\n1 10\n2 20\n3 15\n4 40\n5 30\n6 25\n";
    }
    void TearDown() override { testinput::ClearAnswers(); }
    // A start of the main dialog with `options`: `inGraph` acts on the graph window as it
    // comes up, then the close box ends it. Gives what the window showed as it came up.
    Shown Run(const CommandLineOptions& options,
              const std::function<void(CGraphDialog&)>& inGraph = nullptr)
    {
        CMainDialog main;
        main.m_startOptions = options;
        if (options.dataFile)
            main.m_startupFile = options.dataFile->c_str();
        Shown first;
        testinput::WhenModalShown([&](ModalWindow& window) {
            if (window.Dialog() != &main.m_graph) {
                window.Cancel();
                return;
            }
            first = Look(main.m_graph);
            if (inGraph)
                inGraph(main.m_graph);
            testinput::CloseWindow(main.m_graph);
        });
        main.DoModal();
        EXPECT_TRUE(testinput::AllAnswered());
        testinput::ClearAnswers();
        return first;
    }
    static CommandLineOptions Remembering()
    {
        CommandLineOptions options;
        options.remember = true;
        return options;
    }
    // The first run: data.dat named, resized, log y and a typed x range; what it ended on.
    Shown RememberAView(CommandLineOptions options)
    {
        options.dataFile = "data.dat";
        Shown last;
        Run(options, [&last](CGraphDialog& graph) {
            graph.SetClientSize(900, 600);
            testinput::ClickControl(graph, IDC_LOGY);
            testinput::TypeInto(graph, IDC_XMIN, "2");
            testinput::TypeInto(graph, IDC_XMAX, "4.5");
            testinput::ClickControl(graph, IDC_REPLOT);
            last = Look(graph);
        });
        return last;
    }

    SettingsFolder m_settings{"trazel-remember"};
    const fs::path m_folder = m_settings.Path();
};

TEST_F(RememberTest, AStartWithoutAFileOpensTheRemembered)
{
    const Shown ended = RememberAView(Remembering());
    ASSERT_TRUE(ended.logY);
    ASSERT_EQ(ended.width, 900);
    QtSettingsStore store;
    EXPECT_FALSE(ReadPreferences(&store).remember) << "the option is never written back";

    // The kept preference this time, not the option.
    Preferences remember;
    remember.remember = true;
    ASSERT_TRUE(WritePreferences(&store, remember));
    // Another working folder: the path kept is absolute.
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    const Shown started = Run({});
    fs::current_path(m_folder);
    EXPECT_EQ(started.path, (m_folder / "data.dat").string());
    EXPECT_EQ(started.count, 6);
    EXPECT_EQ(started.width, 900);
    EXPECT_EQ(started.height, 600);
    EXPECT_TRUE(started.logY);
    EXPECT_EQ(started.xMin, ended.xMin);
    EXPECT_EQ(started.xMax, ended.xMax);
    EXPECT_EQ(started.yMin, ended.yMin);
    EXPECT_EQ(started.yMax, ended.yMax);

    // A view option stands in place of the remembered view; the file and size still come.
    CommandLineOptions logX = Remembering();
    logX.logX = true;
    const Shown own = Run(logX);
    EXPECT_EQ(own.path, (m_folder / "data.dat").string());
    EXPECT_EQ(own.width, 900);
    EXPECT_FALSE(own.logY);
}

TEST_F(RememberTest, OtherStartsAreTodaysAndLeaveWhatIsKept)
{
    RememberAView(Remembering());
    const std::string kept = (m_folder / "trazel" / "trazel.conf").string();
    const auto keptText = [&kept] {
        std::ifstream in(kept, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = keptText();

    // Remember off, or --no-preferences over a kept Remember: the remembered file is not
    // opened, and nothing is kept as the window ends.
    CommandLineOptions none;
    none.noPreferences = true;
    for (const CommandLineOptions& options : {CommandLineOptions{}, none}) {
        const Shown shown = Run(options);
        EXPECT_EQ(shown.path, kFallbackName);
        EXPECT_EQ(shown.count, 0);
    }
    EXPECT_EQ(keptText(), before);

    // The default file wins whenever it is there; what it shows is then remembered.
    std::ofstream("vexolin.dat") << "7 8\n9 10\n";
    EXPECT_EQ(Run(Remembering()).path, "vexolin.dat");
    EXPECT_NE(keptText().find((m_folder / "vexolin.dat").string()), std::string::npos);

    // A remembered file that is gone: today's start, an empty window, which keeps nothing.
    fs::remove("vexolin.dat");
    const std::string defaultKept = keptText();
    const Shown gone = Run(Remembering());
    EXPECT_EQ(gone.path, kFallbackName);
    EXPECT_EQ(gone.count, 0);
    EXPECT_EQ(keptText(), defaultKept);
}

TEST_F(RememberTest, KeptNonsenseReadsAsNothingOrAsThePartThatReads)
{
    QtSettingsStore store;
    const std::string file = (m_folder / "data.dat").string();
    struct Case {
        const char* name;
        std::string text;
        bool opened;  // the remembered file opened
        int width;    // 0: unknown
        bool view;    // the view read
    };
    const std::string good = "logX=false\nlogY=true\nincludeOrigin=false\nxMin=2\nxMax=4\n"
                             "yMin=1\nyMax=1.5\n";
    const Case cases[] = {
        {"all of it", "file=" + file + "\nwidth=800\nheight=500\n" + good, true, 800, true},
        {"a relative file", "file=data.dat\nwidth=800\nheight=500\n" + good, false, 0, false},
        {"no file", "width=800\nheight=500\n" + good, false, 0, false},
        {"sizes out of bounds", "file=" + file + "\nwidth=199\nheight=500\n" + good, true, 0, true},
        {"a size not a number", "file=" + file + "\nwidth=8e2\nheight=500\n" + good, true, 0, true},
        {"a range not a number", "file=" + file + "\nwidth=800\nheight=500\n" + good + "xMax=x\n",
         true, 800, false},
        {"a log state neither", "file=" + file + "\nwidth=800\nheight=500\n" + good + "logY=1\n",
         true, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(m_folder / "trazel");
        std::ofstream(m_folder / "trazel" / "trazel.conf", std::ios::binary) << "[Remembered]\n"
                                                                             << c.text;
        const std::optional<RememberedWindow> read = ReadRememberedWindow(&store);
        ASSERT_EQ(read.has_value(), c.opened);
        if (!read)
            continue;
        EXPECT_EQ(read->file, file);
        EXPECT_EQ(read->width, c.width);
        EXPECT_EQ(read->view.logY, c.view);
        EXPECT_EQ(read->view.xRange.has_value(), c.view);
    }
    EXPECT_FALSE(ReadRememberedWindow(nullptr));

    // Kept nonsense at a start: the file at the window's own size, with the data's full view.
    CommandLineOptions named;
    named.dataFile = "data.dat";
    const Shown full = Run(named);
    std::ofstream(m_folder / "trazel" / "trazel.conf", std::ios::binary)
        << "[Remembered]\nfile=" << file << "\nwidth=-5\nheight=abc\nlogY=maybe\nxMin=\n";
    const Shown shown = Run(Remembering());
    EXPECT_EQ(shown.path, file);
    EXPECT_EQ(shown.width, 722);
    EXPECT_FALSE(shown.logY);
    EXPECT_EQ(shown.xMin, full.xMin);
    EXPECT_EQ(shown.yMax, full.yMax);
}

TEST(RememberedOf, OnlyAPlainFileWithPointsIsRemembered)
{
    const fs::path plain = fs::temp_directory_path() / "trazel-remembered-of.dat";
    std::ofstream(plain) << "1 2\n";
    struct Case {
        std::string path;
        int count;
        bool remembered;
    };
    const Case cases[] = {
        {plain.string(), 1, true},
        {plain.string(), 0, false},
        {"-", 5, false},
        {"/dev/null", 5, false},
        {fs::temp_directory_path().string(), 5, false},
        {(fs::temp_directory_path() / "trazel-not-there.dat").string(), 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CGraphDialog graph;
        std::snprintf(graph.m_filePath, sizeof graph.m_filePath, "%s", c.path.c_str());
        graph.m_count = c.count;
        EXPECT_EQ(RememberedOf(graph).has_value(), c.remembered);
    }
    fs::remove(plain);
}

}  // namespace
