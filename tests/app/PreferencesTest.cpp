// The preferences kept and given: the settings file (read back, or nonsense read as the
// defaults), the Preferences dialog from the graph window's key, what it keeps across a
// restart of the program, the command line over the kept choices without writing them, and
// --no-preferences.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/GraphApp.h"
#include "app/Preferences.h"
#include "app/PreferencesDialog.h"
#include "app/ResourceIds.h"
#include "graph/GraphDialog.h"
#include "platform/Settings.h"
#include "platform/qt/QtSettings.h"
#include "tests/app/SettingsFolder.h"
#include "tests/support/TestInput.h"

// Drives the one global application object through whole runs of the program. RunProgram hands it
// the options, queues an answer for the modal graph window and calls InitInstance, which comes
// back once that window has ended; a test therefore looks at the window inside the callback and
// carries out what it saw, as Started does with its return value. Runs in one test are linked
// through the settings file in the fixture's folder: what the dialog writes in one run, the next
// start reads. The tests of reading, merging and dot size text call their functions directly, with
// no window.
extern CGraphApp theApp;

namespace {

namespace fs = std::filesystem;
using testinput::Key;
using testinput::ModalWindow;

// A settings folder of the test's own, as XDG_CONFIG_HOME, and an empty working folder, so
// that no start-up file is found.
class PreferencesTest : public ::testing::Test {
protected:
    // theApp outlives each test, so options left in it, or an answer still queued, would act on
    // the next test's run.
    void TearDown() override
    {
        testinput::ClearAnswers();
        theApp.m_commandLine = CommandLineOptions{};
    }
    fs::path ConfigFile() const { return m_folder / "trazel" / "trazel.conf"; }
    void WriteConfig(const std::string& text)
    {
        // An ofstream makes no folders, and before anything is kept the one for the settings may
        // not be there; without this the write would fail silently.
        fs::create_directories(ConfigFile().parent_path());
        std::ofstream(ConfigFile(), std::ios::binary) << text;
    }
    // A file that is missing gives an empty string, not a failure, so a comparison of two texts
    // shows only that nothing changed between them.
    std::string ConfigText() const
    {
        std::ifstream in(ConfigFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the program's start with `options`; `inGraph` gets the graph window once it is up,
    // and must end it.
    void RunProgram(const CommandLineOptions& options, std::function<void(CWnd&)> inGraph)
    {
        theApp.m_commandLine = options;
        // Queued before InitInstance, because that call runs the window's modal loop and the test
        // gets control back only through this answer. A modal that is not a dialog, such as a
        // message box, is cancelled so that the run can still end.
        testinput::WhenModalShown([inGraph](ModalWindow& window) {
            if (window.Dialog() == nullptr) {
                window.Cancel();
                return;
            }
            inGraph(*window.Dialog());
        });
        EXPECT_EQ(theApp.InitInstance(), FALSE);
        // Fails if the graph window never came up, in which case inGraph and the checks inside it
        // would not have run at all.
        EXPECT_TRUE(testinput::AllAnswered());
        testinput::ClearAnswers();
    }
    // The graph window of a run with `options`, as the run's start left it; ended with the
    // close box, which ends it whatever the preferences.
    template <typename Look>
    auto Started(const CommandLineOptions& options, Look look)
    {
        // The result type of look has to be default constructible and assignable. If the window
        // never shows, this default is what comes back, and the failure is reported by RunProgram.
        decltype(look(std::declval<CGraphDialog&>())) seen{};
        RunProgram(options, [&seen, &look](CWnd& graph) {
            // The cast is to a reference, so a window of another class throws std::bad_cast and is
            // not looked at as a graph.
            seen = look(dynamic_cast<CGraphDialog&>(graph));
            testinput::CloseWindow(graph);
        });
        return seen;
    }

    // Declared ahead of m_folder, whose initialiser calls Path() on it; members are initialised in
    // the order of declaration, so the two must not be swapped.
    SettingsFolder m_settings{"trazel-prefs"};
    const fs::path m_folder = m_settings.Path();
};

TEST_F(PreferencesTest, KeptPreferencesReadBackAndNonsenseReadsAsTheDefaults)
{
    QtSettingsStore store;
    EXPECT_EQ(store.FilePath(), ConfigFile().string()) << "the desktop's usual place";
    EXPECT_EQ(ReadPreferences(&store), Preferences{}) << "nothing kept";

    // The values go by position: clipToFrame, keepOpen, preciseReadout, light, dotSize, logValues,
    // remember, axisNames. Each differs from its default (false, and 1 for the dot size), so a
    // field left out of the writing or the reading shows up. Swapping two of the bool fields in
    // the struct would still compile here.
    const Preferences chosen{true, true, true, true, 3, true, true, true};
    ASSERT_TRUE(WritePreferences(&store, chosen));
    EXPECT_EQ(ReadPreferences(&store), chosen);

    struct Case {
        const char* text;
        Preferences read;
    };
    Preferences onlyClip;
    onlyClip.clipToFrame = true;
    Preferences dotTwo;
    dotTwo.dotSize = 2;
    Preferences logValues;
    logValues.logValues = true;
    // Each key falls back alone, not the file as a whole. In the first row clipToFrame=true is
    // taken, while "yes" is no bool and 4 is above the largest size, so light stays false and
    // dotSize stays 1.
    const Case cases[] = {
        {"[Preferences]\nclipToFrame=true\nlight=yes\ndotSize=4\n", onlyClip},
        {"[Preferences]\ndotSize=2\nkeepOpen=1\npreciseReadout=true,false\n", dotTwo},
        {"[Preferences]\ndotSize=0\ndotSize=-1\nlight=\n", Preferences{}},
        {"[Preferences]\nlogValues=true\nremember=on\n", logValues},
        {"\x01\xff\xfe[[[=\n\0\0garbage", Preferences{}},
        {"", Preferences{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteConfig(c.text);
        // The same store serves every row, so a read must pick up a file rewritten behind the
        // store's back.
        EXPECT_EQ(ReadPreferences(&store), c.read);
    }
    // A settings "file" that is a folder cannot be read, nor written.
    fs::remove(ConfigFile());
    // The plain file has to be removed first, since a folder cannot be made at a path that a file
    // holds.
    fs::create_directories(ConfigFile());
    EXPECT_EQ(ReadPreferences(&store), Preferences{});
    EXPECT_FALSE(WritePreferences(&store, chosen));
    EXPECT_EQ(ReadPreferences(nullptr), Preferences{});
}

TEST_F(PreferencesTest, OptionsGoOverTheKeptChoicesAndNoPreferencesOverlooksThem)
{
    Preferences kept;
    kept.light = true;
    kept.dotSize = 2;
    struct Case {
        const char* name;
        CommandLineOptions options;
        Preferences run;
    };
    CommandLineOptions clip;
    clip.clip = true;
    CommandLineOptions dot3;
    dot3.dotSize = 3;
    CommandLineOptions none;
    none.noPreferences = true;
    CommandLineOptions noneButReadout = none;
    noneButReadout.preciseReadout = true;
    CommandLineOptions noneButNewOnes = none;
    noneButNewOnes.logValues = true;
    noneButNewOnes.remember = true;
    CommandLineOptions axisNames;
    axisNames.axisNames = true;
    // Kept are light and dot size 2. With --clip both stay and clipToFrame joins them; --dot-size
    // 3 replaces the 2 but leaves light on. With --no-preferences the base is the defaults, so
    // light is off and the size is 1 again, and only the options given beside it count.
    const Case cases[] = {
        {"nothing given", {}, kept},
        {"--clip", clip, {true, false, false, true, 2}},
        {"--dot-size 3", dot3, {false, false, false, true, 3}},
        {"--no-preferences", none, Preferences{}},
        {"--no-preferences --precise-readout", noneButReadout, {false, false, true, false, 1}},
        {"--no-preferences --log-values --remember",
         noneButNewOnes,
         {false, false, false, false, 1, true, true}},
        {"--axis-names", axisNames, {false, false, false, true, 2, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunPreferences(kept, c.options), c.run);
    }
}

TEST_F(PreferencesTest, TheDialogKeepsTheChoiceForTheNextStartWhereOptionsOnlyLastTheRun)
{
    // The graph window's Ctrl+P opens the dialog; Keep Open is checked there and taken with OK,
    // and from then on Escape leaves the window open.
    bool dialogShown = false;
    bool stayedAfterOk = false;
    RunProgram({}, [&](CWnd& graph) {
        // Must be queued before Ctrl+P is pressed: the dialog is modal and is answered while
        // PressCtrlKey is still running, which is why the window can be checked straight after it.
        testinput::WhenModalShown([&dialogShown](ModalWindow& window) {
            CWnd* dialog = window.Dialog();
            dialogShown = dynamic_cast<CPreferencesDialog*>(dialog) != nullptr;
            if (!dialogShown) {
                window.Cancel();
                return;
            }
            EXPECT_EQ(window.Title(), "Preferences");
            EXPECT_EQ(testinput::ControlText(*dialog, IDC_PREF_DOT_SIZE), "1");
            testinput::ClickControl(*dialog, IDC_PREF_KEEP_OPEN);
            testinput::TypeInto(*dialog, IDC_PREF_DOT_SIZE, "2");
            testinput::ClickControl(*dialog, IDOK);
        });
        testinput::PressCtrlKey(graph, 'P');
        const auto& window = dynamic_cast<CGraphDialog&>(graph);
        stayedAfterOk = window.m_keepOpen;
        EXPECT_EQ(window.m_dotSize, 2);
        // The close box and not Escape, which with Keep Open now on would leave the window up and
        // the run without an end.
        testinput::CloseWindow(graph);
    });
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(stayedAfterOk);
    Preferences kept;
    kept.keepOpen = true;
    kept.dotSize = 2;
    QtSettingsStore store;
    EXPECT_EQ(ReadPreferences(&store), kept);

    // The next start takes them; --no-preferences does not, and an option given for a run is
    // not kept.
    const auto keepsOpen = [](const CGraphDialog& graph) { return graph.m_keepOpen; };
    EXPECT_TRUE(Started({}, keepsOpen));
    CommandLineOptions none;
    none.noPreferences = true;
    EXPECT_FALSE(Started(none, keepsOpen));
    const std::string before = ConfigText();
    CommandLineOptions light;
    light.light = true;
    light.clip = true;
    // Both sources meet in one run: the background and the clipping come from the options, Keep
    // Open and dot size 2 from the file.
    EXPECT_TRUE(Started(light, [](const CGraphDialog& graph) {
        return graph.m_backgroundColour == kLightBackground && graph.m_clipToFrame &&
               graph.m_keepOpen && graph.m_dotSize == 2;
    }));
    EXPECT_EQ(ConfigText(), before) << "the options are never written back";
}

// What the window does with log axes in values: both halves of the one choice.
bool LogsInValues(const CGraphDialog& graph)
{
    // Compared on its own because the result below is false when just one half is on, which would
    // pass wherever false is expected.
    EXPECT_EQ(graph.m_logKeepsView, graph.m_logValueLabels);
    return graph.m_logKeepsView && graph.m_logValueLabels;
}

TEST_F(PreferencesTest, AxisNamesTurnOnInTheDialogAndAreKept)
{
    // Starts as true so that the check for false after the run also proves that the callback read
    // the window.
    bool named = true;
    RunProgram({}, [&](CWnd& graph) {
        testinput::WhenModalShown([](ModalWindow& window) {
            if (window.Dialog() == nullptr) {
                window.Cancel();
                return;
            }
            testinput::ClickControl(*window.Dialog(), IDC_PREF_AXIS_NAMES);
            testinput::ClickControl(*window.Dialog(), IDOK);
        });
        named = dynamic_cast<CGraphDialog&>(graph).m_axisNames;
        testinput::PressCtrlKey(graph, 'P');
        EXPECT_TRUE(dynamic_cast<CGraphDialog&>(graph).m_axisNames);
        testinput::CloseWindow(graph);
    });
    EXPECT_FALSE(named) << "off until chosen";
    QtSettingsStore store;
    EXPECT_TRUE(ReadPreferences(&store).axisNames);
    EXPECT_TRUE(Started({}, [](const CGraphDialog& graph) { return graph.m_axisNames; }));
}

TEST_F(PreferencesTest, LogAxesInValuesTurnsOnAndOffInTheDialogAndIsKept)
{
    // On, then off again in a second visit to the dialog; each OK is kept.
    const auto toggle = [](CWnd& graph) {
        testinput::WhenModalShown([](ModalWindow& window) {
            if (window.Dialog() == nullptr) {
                window.Cancel();
                return;
            }
            // A click flips the check box, so the same steps turn the choice on or off, depending
            // on the state the dialog opens with.
            testinput::ClickControl(*window.Dialog(), IDC_PREF_LOG_VALUES);
            testinput::ClickControl(*window.Dialog(), IDOK);
        });
        testinput::PressCtrlKey(graph, 'P');
    };
    std::vector<bool> seen;
    RunProgram({}, [&](CWnd& graph) {
        const auto& window = dynamic_cast<CGraphDialog&>(graph);
        seen.push_back(LogsInValues(window));
        toggle(graph);
        seen.push_back(LogsInValues(window));
        testinput::CloseWindow(graph);
    });
    // Comparing the whole vector also fails when the callback never ran, as the vector would be
    // empty.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    QtSettingsStore store;
    EXPECT_TRUE(ReadPreferences(&store).logValues);

    // Kept across a restart, and off again from the dialog.
    EXPECT_TRUE(Started({}, LogsInValues));
    RunProgram({}, [&](CWnd& graph) {
        toggle(graph);
        EXPECT_FALSE(LogsInValues(dynamic_cast<CGraphDialog&>(graph)));
        testinput::CloseWindow(graph);
    });
    EXPECT_FALSE(ReadPreferences(&store).logValues);
    EXPECT_FALSE(Started({}, LogsInValues));

    // The option is for its run alone; --no-preferences drops the kept choice.
    const std::string before = ConfigText();
    CommandLineOptions option;
    option.logValues = true;
    EXPECT_TRUE(Started(option, LogsInValues));
    EXPECT_EQ(ConfigText(), before) << "the option is never written back";
    // The dialog has just turned the choice off, so it is put back on in the file; otherwise the
    // run with --no-preferences would give false with nothing to drop.
    ASSERT_TRUE(WritePreferences(&store, Preferences{false, false, false, false, 1, true}));
    CommandLineOptions none;
    none.noPreferences = true;
    EXPECT_FALSE(Started(none, LogsInValues));
}

TEST_F(PreferencesTest, WithLogAxesInValuesLogYOnTheSampleDataKeepsEveryPointInView)
{
    // No data file is named in the options, so the sample goes into the working folder under the
    // default name, where the start finds it.
    fs::copy_file(fs::path(TRAZEL_SOURCE_DIR) / "examples" / "vexolin.dat", "vexolin.dat");
    CommandLineOptions options;
    options.logValues = true;
    struct Seen {
        int points = 0;
        // A count can never be -1, so a look that did not happen cannot pass for one that found
        // every point.
        int inViewBefore = -1;
        int inViewAfter = -1;
        bool valueLabel = false;
    };
    const Seen seen = Started(options, [](CGraphDialog& graph) {
        const auto inView = [&graph] {
            int inside = 0;
            for (int i = 0; i < graph.m_count; ++i) {
                const float x = graph.m_xValues[i];
                const float y = graph.m_yValues[i];
                // Adds 1 for a point inside and 0 for one outside; a point exactly on a limit
                // counts as in view.
                inside += x >= graph.m_xMin && x <= graph.m_xMax && y >= graph.m_yMin &&
                          y <= graph.m_yMax;
            }
            return inside;
        };
        Seen s;
        s.points = graph.m_count;
        s.inViewBefore = inView();
        testinput::ClickControl(graph, IDC_LOGY);
        s.inViewAfter = inView();
        // Position 1 on a log axis stands for 10 to the power 1, so a label in values reads 10.
        s.valueLabel = graph.TickLabelFor(1.0f, false).mantissa == "10";
        return s;
    });
    // Without points both comparisons below would hold as 0 == 0 and prove nothing.
    EXPECT_GT(seen.points, 100);
    EXPECT_EQ(seen.inViewBefore, seen.points);
    EXPECT_EQ(seen.inViewAfter, seen.points);
    EXPECT_TRUE(seen.valueLabel) << "the log axis labels its ticks with values";
}

TEST_F(PreferencesTest, CancelAndABadDotSizeKeepNothing)
{
    RunProgram({}, [](CWnd& graph) {
        // A size the dialog refuses gets a message and the dialog stays; Cancel then ends it.
        bool warned = false;
        testinput::WhenModalShown([&warned](ModalWindow& window) {
            CWnd* dialog = window.Dialog();
            if (dialog == nullptr) {
                window.Cancel();
                return;
            }
            // Gives Cancel a valid change to throw away; the background checked after the dialog
            // must still be the dark default.
            testinput::ClickControl(*dialog, IDC_PREF_LIGHT);
            testinput::TypeInto(*dialog, IDC_PREF_DOT_SIZE, "4");
            // The message box opens inside the click on OK, so its answer has to be waiting before
            // that click.
            testinput::WhenModalShown([&warned](ModalWindow& box) {
                warned = box.GetKind() == ModalWindow::Kind::MessageBox &&
                         box.Text().find("1, 2 or 3") != std::string::npos;
                box.Cancel();
            });
            testinput::ClickControl(*dialog, IDOK);
            testinput::ClickControl(*dialog, IDCANCEL);
        });
        testinput::PressCtrlKey(graph, 'P');
        EXPECT_TRUE(warned);
        EXPECT_EQ(dynamic_cast<CGraphDialog&>(graph).m_backgroundColour, kPlotBackground);
        testinput::PressKey(graph, Key::Escape);
    });
    // No file at all, so neither the refused OK, the Cancel nor the run itself wrote any settings.
    EXPECT_FALSE(fs::exists(ConfigFile()));
}

TEST(DotSizeFromText, TakesOneToThreeAlone)
{
    struct Case {
        const char* text;
        int size;
    };
    // Size 0 means refused. Blanks around the digit are allowed, but the rest of the text must be
    // that one digit: "22" and "2x" are not read as 2.
    const Case cases[] = {{"1", 1}, {" 3 ", 3}, {"2", 2},  {"0", 0}, {"4", 0},
                          {"", 0},  {"22", 0},  {"2x", 0}, {"-1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DotSizeFromText(c.text), c.size);
    }
}

}  // namespace
