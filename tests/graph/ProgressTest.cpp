// A wait for work on another thread: its panel shows over the window, the window's own input
// and Escape wait (Escape and Cancel cancel, once), the close box is refused, and the window
// stays open and unchanged.

#include <atomic>

#include "platform/WindowHost.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

using testinput::Key;

class ProgressTest : public GraphWindowTest {
protected:
    ProgressWait Wait(std::atomic<bool>& done, int& cancels) const
    {
        ProgressWait wait;
        wait.text = "Working";
        wait.showAfterMs = 0;
        wait.done = [&done] { return done.load(); };
        wait.progress = [] { return 0.5; };
        wait.cancel = [&cancels] { ++cancels; };
        return wait;
    }
};

TEST_F(ProgressTest, EscapeCancelsOnceAndTheWindowKeepsItsInputAndStaysOpen)
{
    const Screen before = Shot();
    std::atomic<bool> done{false};
    int cancels = 0;
    bool panelShown = false;
    // Each step from the wait's own event loop, so that the panel has had its first look.
    testinput::After(60, [&] {
        panelShown = testinput::ProgressPanelShown(m_graph);
        testinput::MouseDrag(m_graph, 200, 150, 400, 350);  // a zoom, were it heard
        testinput::PressKey(m_graph, Key::Escape);
        testinput::PressKey(m_graph, Key::Escape);
        // The close box while the read goes on: closing would leave the read nowhere to go.
        testinput::CloseWindow(m_graph);
        done = true;
    });
    WaitWithProgress(m_graph, Wait(done, cancels));
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(testinput::IsShown(m_graph)) << "Escape or the close box reached the window";
    EXPECT_FALSE(testinput::ProgressPanelShown(m_graph));
    testinput::ProcessEvents();
    EXPECT_TRUE(Shot() == before) << "the drag reached the window";
}

TEST_F(ProgressTest, TheCancelButtonCancels)
{
    std::atomic<bool> done{false};
    int cancels = 0;
    bool clicked = false;
    testinput::After(60, [&] {
        clicked = testinput::ClickProgressCancel(m_graph);
        done = true;
    });
    WaitWithProgress(m_graph, Wait(done, cancels));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(cancels, 1);
}

TEST_F(ProgressTest, AShortWaitShowsNoPanel)
{
    std::atomic<bool> done{false};
    int cancels = 0;
    bool panelShown = true;
    ProgressWait wait = Wait(done, cancels);
    wait.showAfterMs = 60000;
    testinput::After(40, [&] {
        panelShown = testinput::ProgressPanelShown(m_graph);
        done = true;
    });
    WaitWithProgress(m_graph, wait);
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(cancels, 0);
}

}  // namespace
}  // namespace graphtest
