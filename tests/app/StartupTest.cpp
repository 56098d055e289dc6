// Start-up: which data file the main dialog reads, that the graph window runs on it before
// the main dialog is ever shown, and that closing the graph window, however it is done, ends
// the main dialog with OK and the application's InitInstance with FALSE.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/GraphApp.h"
#include "app/MainDialog.h"
#include "app/ResourceIds.h"
#include "tests/NonPlainFiles.h"
#include "tests/support/TestInput.h"

extern CGraphApp theApp;

namespace {

namespace fs = std::filesystem;
using testinput::ModalWindow;

// The two names start-up reads, spelled out here rather than taken from the program, so that a
// slip in either one shows.
constexpr char kDefaultName[] = "vexolin.dat";
constexpr char kFallbackName[] = "h:\\orv\\vexolin.dat";

// Each test runs in a fresh, empty working folder and goes back to the old one afterwards.
class StartupFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "trazel-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        fs::current_path(m_folder);
    }
    void TearDown() override
    {
        testinput::ClearAnswers();
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }

    // Writes `text` to `name` in the working folder; a null text removes the file.
    static void PutFile(const char* name, const char* text)
    {
        if (text == nullptr) {
            fs::remove(name);
            return;
        }
        std::ofstream(name, std::ios::binary) << text;
    }

    fs::path m_previous;
    fs::path m_folder;
};

// What the graph window had been given, seen from inside its modal run.
struct GraphRun {
    bool answered = false;
    bool graphIsOurs = false;
    bool graphShown = false;
    bool mainShown = false;
    int count = -1;
    std::string path;
    std::string options;
    float firstX = 0.0f;
    float firstY = 0.0f;
    bool halvesOfOneBuffer = false;
    std::vector<CMenu::Item> systemMenu;
};

using CloseAction = std::function<void(ModalWindow&)>;

void PressEscape(ModalWindow& window)
{
    testinput::PressKey(*window.Dialog(), testinput::Key::Escape);
}

// Answers the next modal window, which must be `main`'s graph window: records what it was
// given and closes it with `close`.
void AnswerGraphWindow(CMainDialog& main, GraphRun& run, CloseAction close = PressEscape)
{
    testinput::WhenModalShown([&main, &run, close](ModalWindow& window) {
        run.answered = true;
        CGraphDialog& graph = main.m_graph;
        run.graphIsOurs = window.Dialog() == &graph;
        run.graphShown = testinput::IsShown(graph);
        run.mainShown = testinput::IsShown(main);
        run.count = graph.m_count;
        run.path = graph.m_filePath;
        run.options = graph.m_options;
        if (graph.m_count > 0) {
            run.firstX = graph.m_xValues[0];
            run.firstY = graph.m_yValues[0];
        }
        run.halvesOfOneBuffer = graph.m_xValues == graph.m_yValues + kMaxDataPoints;
        if (CMenu* menu = main.GetSystemMenu(FALSE))
            run.systemMenu = menu->Items();
        if (window.Dialog() != nullptr)
            close(window);
        else
            window.Cancel();
    });
}

TEST_F(StartupFolder, ReadsTheDefaultFileAndFallsBackWhenItYieldsNoPoint)
{
    struct Case {
        const char* name;
        const char* defaultFile;   // null: absent
        const char* fallbackFile;  // null: absent
        int count;
        const char* path;
        float firstX, firstY;
    };
    const Case cases[] = {
        {"default with points, fallback never tried", "volts amps\n1 2\n3 4\n", "5 6\n", 2,
         kDefaultName, 1.0f, 2.0f},
        {"default without a point, fallback read", "no numbers here\n", "5 6\n7 8\n9 10\n", 3,
         kFallbackName, 5.0f, 6.0f},
        {"default missing, fallback read", nullptr, "-1.5 2.5\n", 1, kFallbackName, -1.5f, 2.5f},
        {"neither file", nullptr, nullptr, 0, kFallbackName, 0.0f, 0.0f},
        {"neither yields a point", "header only\n", "nothing either\n", 0, kFallbackName, 0.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(kDefaultName, c.defaultFile);
        // On this system the fallback path is simply a file name with backslashes in it, so
        // a file of that name in the working folder proves it is read.
        PutFile(kFallbackName, c.fallbackFile);

        CMainDialog main;
        GraphRun run;
        AnswerGraphWindow(main, run);
        EXPECT_EQ(main.DoModal(), IDOK);

        ASSERT_TRUE(run.answered);
        EXPECT_TRUE(run.graphIsOurs);
        EXPECT_TRUE(run.graphShown);
        EXPECT_FALSE(run.mainShown) << "the main dialog must not show while the graph runs";
        EXPECT_EQ(run.count, c.count);
        EXPECT_EQ(run.path, c.path);
        EXPECT_EQ(run.options, "ajd");
        EXPECT_TRUE(run.halvesOfOneBuffer) << "y in the first half, x in the second";
        if (c.count > 0) {
            EXPECT_EQ(run.firstX, c.firstX);
            EXPECT_EQ(run.firstY, c.firstY);
        }
        EXPECT_STREQ(main.m_graph.m_filePath, c.path) << "the path read last stays";
    }
}

TEST_F(StartupFolder, ClosingTheGraphWindowAnyWayEndsTheMainDialogWithOk)
{
    PutFile(kDefaultName, "0 0\n1 1\n2 4\n");
    struct Case {
        const char* name;
        CloseAction close;
    };
    const Case cases[] = {
        {"Escape", PressEscape},
        {"close box", [](ModalWindow& w) { testinput::CloseWindow(*w.Dialog()); }},
        {"Enter in a range box",
         [](ModalWindow& w) { testinput::PressKey(*w.Dialog(), testinput::Key::Enter); }},
        {"Close in the system menu",
         [](ModalWindow& w) { testinput::ChooseSystemMenuItem(*w.Dialog(), SC_CLOSE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainDialog main;
        GraphRun run;
        AnswerGraphWindow(main, run, c.close);
        EXPECT_EQ(main.DoModal(), IDOK);
        EXPECT_TRUE(run.answered);
        EXPECT_TRUE(testinput::AllAnswered());
        EXPECT_FALSE(main.m_graph.IsWindow());
        EXPECT_FALSE(main.IsWindow());
        testinput::ClearAnswers();
    }
}

TEST_F(StartupFolder, AddsTheAboutEntryToTheSystemMenuBeforeTheGraphRuns)
{
    CMainDialog main;
    GraphRun run;
    AnswerGraphWindow(main, run);
    main.DoModal();
    ASSERT_GE(run.systemMenu.size(), 2u);
    const CMenu::Item& separator = run.systemMenu[run.systemMenu.size() - 2];
    const CMenu::Item& about = run.systemMenu.back();
    EXPECT_EQ(separator.flags, MF_SEPARATOR);
    EXPECT_EQ(about.flags, MF_STRING);
    EXPECT_EQ(about.id, IDM_ABOUT);
    EXPECT_EQ(about.text, "&About Trazel...");
}

// Whatever lies under the default name, the window comes at once on the fallback's points: a
// FIFO there must not hold up the start before any window is shown, nor anything else that is
// no plain file.
TEST_F(StartupFolder, ADefaultNameThatIsNoPlainFileFallsBackAndTheWindowComes)
{
    PutFile(kFallbackName, "5 6\n7 8\n");
    for (specialfiles::Kind kind : specialfiles::kAllKinds) {
        SCOPED_TRACE(specialfiles::Name(kind));
        specialfiles::Make(kind, kDefaultName);
        const specialfiles::FifoWatch watch(kDefaultName);
        CMainDialog main;
        GraphRun run;
        AnswerGraphWindow(main, run);
        EXPECT_EQ(main.DoModal(), IDOK);
        EXPECT_FALSE(watch.Caught()) << "start-up waited for a writer to the FIFO";
        EXPECT_TRUE(run.answered);
        EXPECT_EQ(run.count, 2);
        EXPECT_EQ(run.path, kFallbackName);
        EXPECT_EQ(run.firstX, 5.0f);
        fs::remove(kDefaultName);
        testinput::ClearAnswers();
    }
}

// A file named on the command line takes the place of both default names: it is read even
// when vexolin.dat holds points, no fallback follows when it yields none, and the Data dialog
// then starts at it. A start that reads nothing says why on stderr, in one line.
TEST_F(StartupFolder, AStartupFileReplacesTheDefaultNames)
{
    PutFile(kDefaultName, "1 2\n3 4\n");
    PutFile(kFallbackName, "5 6\n");
    PutFile("mine.dat", "volts amps\n7 8\n9 10\n11 12\n");
    PutFile("words.dat", "no numbers here\n");
    struct Case {
        const char* name;
        const char* startupFile;  // empty: the default start
        const char* defaultFile;  // what vexolin.dat holds for this row; null: absent
        int count;
        const char* path;
        std::string stderrLine;  // empty: nothing from us on stderr
    };
    const Case cases[] = {
        {"a file with points", "mine.dat", "1 2\n", 3, "mine.dat", ""},
        {"a file without points: no fallback", "words.dat", "1 2\n", 0, "words.dat",
         "trazel: words.dat: no data points"},
        {"no file: the default", "", "1 2\n", 1, kDefaultName, ""},
        {"no file and no default", "", nullptr, 1, kFallbackName, ""},
        {"nothing anywhere", "", "nothing\n", 0, kFallbackName,
         // The system's reason comes in the user's language.
         std::string("trazel: no data read: vexolin.dat: no data points; ") + kFallbackName + ": " +
             std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(kDefaultName, c.defaultFile);
        if (c.stderrLine.find(kFallbackName) != std::string::npos)
            PutFile(kFallbackName, nullptr);
        CMainDialog main;
        main.m_startupFile = c.startupFile;
        GraphRun run;
        std::string dataDialogStart;
        AnswerGraphWindow(main, run, [&](ModalWindow& window) {
            // The Data dialog offers the file read at start-up; Cancel reads it again.
            testinput::WhenModalShown([&](ModalWindow& dialog) {
                dataDialogStart = dialog.Text();
                dialog.Cancel();
            });
            testinput::WhenModalShown([](ModalWindow& box) { box.PressButton("OK"); });
            testinput::ClickControl(*window.Dialog(), IDC_DATA);
            PressEscape(window);
        });
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(main.DoModal(), IDOK);
        const std::string errors = ::testing::internal::GetCapturedStderr();

        ASSERT_TRUE(run.answered);
        EXPECT_EQ(run.count, c.count);
        EXPECT_EQ(run.path, c.path);
        EXPECT_NE(dataDialogStart.find(c.path), std::string::npos) << dataDialogStart;
        if (c.stderrLine.empty())
            EXPECT_EQ(errors.find("trazel:"), std::string::npos) << errors;
        else
            EXPECT_NE(errors.find(c.stderrLine + "\n"), std::string::npos) << errors;
        testinput::ClearAnswers();
        PutFile(kFallbackName, "5 6\n");
    }
}

// A start-up read cut at the point cap says so in the readout box, through replots, until the
// mouse writes coordinates there, and on stderr.
TEST_F(StartupFolder, ACappedStartupReadIsNotedInTheReadoutUntilTheMouseMoves)
{
    std::string lines = "n y\n";
    for (int i = 0; i < 12345; ++i)
        lines += std::to_string(i) + " 1\n";
    PutFile("big.dat", lines.c_str());
    CMainDialog main;
    main.m_startupFile = "big.dat";
    std::string shown, afterReplot, afterMove;
    testinput::WhenModalShown([&](ModalWindow& window) {
        CWnd& graph = *window.Dialog();
        shown = testinput::ControlText(graph, IDC_READOUT);
        testinput::ClickControl(graph, IDC_REPLOT);
        afterReplot = testinput::ControlText(graph, IDC_READOUT);
        testinput::MouseMove(graph, 300, 250);
        afterMove = testinput::ControlText(graph, IDC_READOUT);
        PressEscape(window);
    });
    ::testing::internal::CaptureStderr();
    main.DoModal();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(shown, "10000 of 12345 points");
    EXPECT_EQ(afterReplot, "10000 of 12345 points");
    EXPECT_EQ(afterMove.rfind("x = ", 0), 0u) << afterMove;
    EXPECT_NE(errors.find("trazel: big.dat: 10000 of 12345 points\n"), std::string::npos) << errors;
}

// A point count of the command line's: the window shows arrays of its own with that many
// points (all of them for 0) from the fields asked for, and the note uses the count. Points
// that do not fit in memory are said on stderr and no window opens.
TEST_F(StartupFolder, APointCountOfTheCommandLineReadsIntoTheWindowsOwnArrays)
{
    std::string lines = "n y\n";
    for (int i = 0; i < 12345; ++i)
        lines += std::to_string(i) + " " + std::to_string(-i) + "\n";
    PutFile("big.dat", lines.c_str());
    struct Case {
        const char* name;
        int maxPoints;
        std::size_t pointLimit;
        int count;    // -1: no window
        float lastY;  // the last point's y, the file's first field
        std::string stderrLine;
    };
    const Case cases[] = {
        {"500", 500, 0, 500, 499.0f, "trazel: big.dat: 500 of 12345 points\n"},
        {"all", 0, 0, 12345, 12344.0f, ""},
        {"more than the file", 20000, 0, 12345, 12344.0f, ""},
        {"beyond memory", 0, 1000, -1, 0.0f,
         "trazel: big.dat: The file holds 12345 points, more than there is memory for.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainDialog main;
        main.m_startupFile = "big.dat";
        CommandLineOptions options;
        options.maxPoints = c.maxPoints;
        options.xColumn = 2;
        options.yColumn = 1;
        main.UseReadOptions(options);
        main.m_graph.m_pointLimit = c.pointLimit;
        GraphRun run;
        bool ownArrays = false;
        std::string readout;
        float lastY = 0.0f;
        AnswerGraphWindow(main, run, [&](ModalWindow& window) {
            CGraphDialog& graph = main.m_graph;
            ownArrays = graph.m_xValues == graph.m_ownedX.data() &&
                        graph.m_ownedX.size() == static_cast<std::size_t>(graph.m_count);
            readout = testinput::ControlText(graph, IDC_READOUT);
            lastY = graph.m_yValues[graph.m_count - 1];
            PressEscape(window);
        });
        ::testing::internal::CaptureStderr();
        main.DoModal();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        testinput::ClearAnswers();

        if (!c.stderrLine.empty())
            EXPECT_NE(errors.find(c.stderrLine), std::string::npos) << errors;
        else
            EXPECT_EQ(errors.find("trazel:"), std::string::npos) << errors;
        if (c.count < 0) {
            EXPECT_FALSE(run.answered);
            EXPECT_FALSE(main.m_readError.empty());
            continue;
        }
        ASSERT_TRUE(run.answered);
        EXPECT_EQ(run.count, c.count);
        EXPECT_TRUE(ownArrays);
        // Columns 2,1: x is the file's second field, y its first.
        EXPECT_EQ(run.firstX, 0.0f);
        EXPECT_EQ(lastY, c.lastY);
        EXPECT_EQ(readout, c.count < 12345 ? "500 of 12345 points" : "");
    }
}

// A start read that takes longer than the progress panel's wait opens the window first, with
// the panel and its Cancel over it, and shows the curve when it comes; the start state is
// applied to the points then. The writer of a named pipe decides here when the read ends.
TEST_F(StartupFolder, ASlowStartReadOpensTheWindowWithItsProgressAndCancel)
{
    ASSERT_EQ(mkfifo("slow.fifo", 0600), 0);
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "read");
        CMainDialog main;
        main.m_startupFile = "slow.fifo";
        CommandLineOptions options;
        options.dots = true;
        main.m_startOptions = options;
        main.m_graph.m_progressAfterMs = 50;
        std::thread writer([] {
            std::ofstream pipe("slow.fifo", std::ios::binary);
            pipe << "t v\n1 5\n2 7\n3 6\n" << std::flush;
            // Held open until the window has come up and read what there is.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        });
        bool pendingWhenShown = false;
        bool panelShown = false;
        int count = -1;
        bool dots = false;
        std::string readout;
        CGraphDialog& graph = main.m_graph;
        // Looks again every few milliseconds from whichever loop runs (the panel's own, while
        // the read goes on), never waiting inside one: the read's end is seen once its wait
        // has returned.
        std::function<void()> look = [&] {
            panelShown = panelShown || testinput::ProgressPanelShown(graph);
            if (cancel && panelShown && graph.StartReadPending())
                testinput::ClickProgressCancel(graph);
            if (graph.StartReadPending()) {
                testinput::After(5, look);
                return;
            }
            count = graph.m_count;
            dots = testinput::IsChecked(graph, IDC_DOTS);
            readout = testinput::ControlText(graph, IDC_READOUT);
            testinput::CloseWindow(graph);
        };
        testinput::WhenModalShown([&](ModalWindow&) {
            pendingWhenShown = graph.StartReadPending() && testinput::IsShown(graph);
            look();
        });
        ::testing::internal::CaptureStderr();
        main.DoModal();
        ::testing::internal::GetCapturedStderr();
        writer.join();
        testinput::ClearAnswers();

        EXPECT_TRUE(pendingWhenShown);
        EXPECT_TRUE(panelShown);
        EXPECT_EQ(count, cancel ? 0 : 3);
        // The start state comes with the points, or without them after a cancel.
        EXPECT_TRUE(dots);
        EXPECT_EQ(readout, cancel ? "reading cancelled: no data shown" : "");
    }
}

// A start-up read that fails (more points than memory holds) opens no window and no picture,
// and the program ends with 1, in a window's start and in an export alike.
TEST_F(StartupFolder, AStartupReadThatDoesNotFitEndsWithStatusOne)
{
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += std::to_string(i) + " 1\n";
    PutFile("big.dat", lines.c_str());
    const struct Row {
        const char* name;
        std::optional<std::string> exportPath;
    } rows[] = {{"the window", std::nullopt}, {"an export", std::string("out.png")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandLineOptions options;
        options.dataFile = "big.dat";
        options.maxPoints = 0;
        options.exportPath = row.exportPath;
        const CommandLineOptions kept = theApp.m_commandLine;
        theApp.m_commandLine = options;
        theApp.m_pointLimit = 1000;
        theApp.m_exitStatus = 0;
        bool answered = false;
        testinput::WhenModalShown([&](ModalWindow& window) {
            answered = true;
            window.Cancel();
        });
        ::testing::internal::CaptureStderr();
        const int status = theApp.Run();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        theApp.m_commandLine = kept;
        theApp.m_pointLimit = 0;
        theApp.m_exitStatus = 0;
        testinput::ClearAnswers();
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(answered) << "a window opened";
        EXPECT_FALSE(fs::exists("out.png"));
        EXPECT_NE(errors.find("more than there is memory for"), std::string::npos) << errors;
    }
}

// Both ways in end with 0: InitInstance's FALSE, and Run's result, which main() returns as the
// program's exit status.
TEST_F(StartupFolder, TheApplicationRunsTheMainDialogOnceAndEnds)
{
    PutFile(kDefaultName, "1 10\n2 20\n");
    ASSERT_EQ(AfxGetApp(), &theApp);

    struct Case {
        const char* name;
        int (*run)();
    };
    const Case cases[] = {
        {"InitInstance", [] { return static_cast<int>(theApp.InitInstance()); }},
        {"Run, the exit status", [] { return theApp.Run(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool answered = false;
        CMainDialog* mainWindow = nullptr;
        bool graphIsTheMainWindows = false;
        int count = -1;
        testinput::WhenModalShown([&](ModalWindow& window) {
            answered = true;
            mainWindow = dynamic_cast<CMainDialog*>(theApp.m_pMainWnd);
            graphIsTheMainWindows = mainWindow && window.Dialog() == &mainWindow->m_graph;
            count = mainWindow ? mainWindow->m_graph.m_count : -1;
            PressEscape(window);
        });
        EXPECT_EQ(c.run(), 0);

        EXPECT_TRUE(answered);
        EXPECT_NE(mainWindow, nullptr) << "the main dialog is the application's main window";
        EXPECT_TRUE(graphIsTheMainWindows);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "no main window is left behind once it is gone";
        testinput::ClearAnswers();
    }
}

}  // namespace
