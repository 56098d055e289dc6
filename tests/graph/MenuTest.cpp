// The graph window's right-button menu: the groups added to it after the desktop's own items,
// and where the command of each item goes.

#include <vector>

#include "app/GraphTemplate.h"
#include "platform/Resources.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

constexpr UINT kOwnersCommand = 0x0100;
constexpr UINT kWindowsCommand = 0x0120;
constexpr UINT kEmptyTextCommand = 0x0130;
constexpr UINT kNoTextCommand = 0x0140;

constexpr UINT kFirstText = 900;
constexpr UINT kSecondText = 901;
constexpr UINT kEmptyText = 902;
constexpr UINT kMissingText = 903;

// The graph window with one command of its own, as later menu entries will have.
class GraphWithOwnCommand : public CGraphDialog {
public:
    DECLARE_MESSAGE_MAP()
    void OnOwnCommand() { ++m_ownCommands; }
    int m_ownCommands = 0;
};

BEGIN_MESSAGE_MAP(GraphWithOwnCommand, CGraphDialog)
    ON_COMMAND(kWindowsCommand, &GraphWithOwnCommand::OnOwnCommand)
END_MESSAGE_MAP()

// Stands for the main dialog: it records the system commands that reach it.
class RecordingOwner : public CWnd {
public:
    DECLARE_MESSAGE_MAP()
    void OnSysCommand(UINT id, LPARAM) { m_commands.push_back(id); }
    std::vector<UINT> m_commands;
};

BEGIN_MESSAGE_MAP(RecordingOwner, CWnd)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class GraphMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const DialogTemplate* const dialogs[] = {&kGraphTemplate};
        static const StringResource strings[] = {
            {kFirstText, "&First"}, {kSecondText, "Se&cond"}, {kEmptyText, ""}};
        static const ResourceTable table = {dialogs, strings, {}, nullptr};
        AfxSetResourceTable(&table);

        m_graph.m_count = m_data.Set({1, 2, 3}, {4, 6, 5});
        m_graph.m_xValues = m_data.x();
        m_graph.m_yValues = m_data.y();
        m_graph.m_menuGroups = {
            {{kOwnersCommand, kFirstText}},
            // Nothing to show here, so no separator either.
            {{kEmptyTextCommand, kEmptyText}, {kNoTextCommand, kMissingText}},
            {{kWindowsCommand, kSecondText}},
        };
        ASSERT_TRUE(m_graph.Create(IDD_GRAPH, &m_owner));
        ASSERT_TRUE(WaitForFirstPaint(m_graph));
    }
    void TearDown() override { m_graph.DestroyWindow(); }

    DataBuffer m_data;
    RecordingOwner m_owner;
    GraphWithOwnCommand m_graph;
};

TEST_F(GraphMenuTest, TheGroupsFollowTheDesktopsItemsEachAfterASeparator)
{
    const std::vector<std::string> expected = {
        "&Restore", "&Minimize", "Ma&ximize", "-", "&Close", "-", "&First", "-", "Se&cond",
    };
    EXPECT_EQ(testinput::RightClickMenu(m_graph, 300, 250), expected);
}

TEST_F(GraphMenuTest, AnEntrysCommandRunsInTheWindowOrGoesToTheOwner)
{
    struct Case {
        const char* name;
        UINT command;
        std::vector<UINT> toOwner;
        int ownCommands;
    };
    const Case cases[] = {
        {"an entry the window does not handle goes to the owner",
         kOwnersCommand,
         {kOwnersCommand},
         0},
        {"an entry of the window's own map runs there", kWindowsCommand, {}, 1},
        // Were it passed on, the owner's default processing would act on the owner.
        {"a desktop item stays with the window", SC_MAXIMIZE, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_owner.m_commands.clear();
        m_graph.m_ownCommands = 0;
        testinput::ChooseSystemMenuItem(m_graph, c.command);
        EXPECT_EQ(m_owner.m_commands, c.toOwner);
        EXPECT_EQ(m_graph.m_ownCommands, c.ownCommands);
    }
    EXPECT_TRUE(WaitUntil([this] { return m_graph.IsZoomed() != FALSE; }));
}

}  // namespace
}  // namespace graphtest
