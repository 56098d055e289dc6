// The main dialog as a user meets it when it is shown: its system commands (About and the
// rest), its Graph and Exit buttons, the About box, and its icon when minimised; and the About
// entry it gives the graph window's menu, where users do meet it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AboutDialog.h"
#include "app/GraphApp.h"
#include "app/MainDialog.h"
#include "app/ResourceIds.h"
#include "platform/Resources.h"
#include "tests/support/TestInput.h"

extern CGraphApp theApp;

namespace {

using testinput::Key;
using testinput::ModalWindow;

// The main dialog shown and operated, without the graph run that start-up puts inside its
// initialisation (the buttons and the system menu act the same either way).
class ShownMainDialog : public CMainDialog {
public:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        AddAboutToSystemMenu();
        return TRUE;
    }
};

class MainDialogTest : public ::testing::Test {
protected:
    void TearDown() override { testinput::ClearAnswers(); }
};

// Queues an answer for an About box: records that it came and closes it with Enter.
void AnswerAboutBox(bool& opened, std::string& title)
{
    testinput::WhenModalShown(
        [&opened, &title](ModalWindow& window) {
            opened = dynamic_cast<CAboutDialog*>(window.Dialog()) != nullptr;
            title = window.Title();
            if (window.Dialog() != nullptr)
                testinput::PressKey(*window.Dialog(), Key::Enter);
            else
                window.Cancel();
        },
        2000);
}

TEST_F(MainDialogTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox)
{
    struct Case {
        UINT id;
        bool opensAbout;
    };
    const Case cases[] = {
        {0x0010, true},  {0x0011, true},  {0x0018, true},  {0x001F, true},  {0x0000, false},
        {0x000F, false}, {0x0020, false}, {0x002F, false}, {0x0110, false},
    };
    CMainDialog main;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id 0x" << std::hex << c.id);
        bool opened = false;
        std::string title;
        AnswerAboutBox(opened, title);
        main.SendMessage(WM_SYSCOMMAND, c.id, 0);
        EXPECT_EQ(opened, c.opensAbout);
        if (c.opensAbout) {
            EXPECT_EQ(title, "About Trazel");
        }
        testinput::ClearAnswers();
    }
}

TEST_F(MainDialogTest, OtherSystemCommandsGetTheDefaultProcessing)
{
    ShownMainDialog main;
    bool minimised = false;
    bool restored = false;
    testinput::WhenModalShown([&](ModalWindow& window) {
        CWnd& dialog = *window.Dialog();
        dialog.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        testinput::ProcessEvents(50);
        minimised = dialog.IsIconic() != FALSE;
        // The icon is drawn while minimised; nothing may go wrong with a client area that has
        // no room for it.
        dialog.SendMessage(WM_PAINT);
        dialog.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        testinput::ProcessEvents(50);
        restored = dialog.IsIconic() == FALSE;
        dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(main.DoModal(), IDCANCEL) << "Close in the system menu cancels";
    EXPECT_TRUE(minimised);
    EXPECT_TRUE(restored);
}

TEST_F(MainDialogTest, ExitEndsTheDialogWithOk)
{
    ShownMainDialog main;
    testinput::WhenModalShown(
        [](ModalWindow& window) { testinput::ClickControl(*window.Dialog(), IDC_EXIT); });
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_TRUE(testinput::AllAnswered());
}

TEST_F(MainDialogTest, GraphRunsTheGraphWindowAndThenEndsTheDialogWithOk)
{
    // No data file where the test runs from is needed: the window opens without points too.
    ShownMainDialog main;
    bool graphShown = false;
    testinput::WhenModalShown(
        [](ModalWindow& window) { testinput::ClickControl(*window.Dialog(), IDC_GRAPH); });
    testinput::WhenModalShown([&](ModalWindow& window) {
        graphShown = window.Dialog() == &main.m_graph;
        testinput::PressKey(*window.Dialog(), Key::Escape);
    });
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_TRUE(graphShown);
    EXPECT_TRUE(testinput::AllAnswered());
}

TEST_F(MainDialogTest, TheAboutEntryOfTheSystemMenuOpensTheAboutBox)
{
    ShownMainDialog main;
    bool opened = false;
    std::string title;
    testinput::WhenModalShown([](ModalWindow& window) {
        testinput::ChooseSystemMenuItem(*window.Dialog(), IDM_ABOUT);
        testinput::ClickControl(*window.Dialog(), IDC_EXIT);
    });
    AnswerAboutBox(opened, title);
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_TRUE(opened);
    EXPECT_EQ(title, "About Trazel");
}

// As the program starts: the graph window is all there is on the screen, and its right-button
// menu has the About entry after the desktop's items, which keep their order, and then the
// picture commands with their keys.
TEST_F(MainDialogTest, TheGraphWindowsMenuHasAboutWhichOpensTheAboutBoxThenThePictureItems)
{
    std::vector<std::string> menu;
    bool graphStillOpen = false;
    bool opened = false;
    std::string title;
    testinput::WhenModalShown([&](ModalWindow& window) {
        CWnd* graph = window.Dialog();
        if (graph == nullptr) {
            window.Cancel();
            return;
        }
        menu = testinput::RightClickMenu(*graph, 300, 250);
        testinput::ChooseSystemMenuItem(*graph, IDM_ABOUT);
        graphStillOpen = testinput::IsShown(*graph);
        testinput::PressKey(*graph, Key::Escape);
    });
    AnswerAboutBox(opened, title);

    EXPECT_EQ(theApp.InitInstance(), FALSE);

    const std::vector<std::string> expected = {
        "&Restore",
        "&Minimize",
        "Ma&ximize",
        "-",
        "&Close",
        "-",
        "P&references...\tCtrl+P",
        "&About Trazel...",
        "-",
        "Copy &Picture\tCtrl+C",
        "&Save Picture As...\tCtrl+S",
        "-",
        "&Follow File",
    };
    EXPECT_EQ(menu, expected);
    EXPECT_TRUE(opened);
    EXPECT_EQ(title, "About Trazel");
    EXPECT_TRUE(graphStillOpen) << "the About box returns to the graph window";
    EXPECT_TRUE(testinput::AllAnswered());
}

TEST_F(MainDialogTest, TheAboutBoxEndsWithItsButtonEnterEscapeAndTheCloseBox)
{
    struct Case {
        const char* name;
        void (*close)(CWnd&);
        int result;
    };
    const Case cases[] = {
        {"OK button", [](CWnd& d) { testinput::ClickControl(d, IDOK); }, IDOK},
        {"Enter (OK is the default button)", [](CWnd& d) { testinput::PressKey(d, Key::Enter); },
         IDOK},
        {"Escape", [](CWnd& d) { testinput::PressKey(d, Key::Escape); }, IDCANCEL},
        {"close box", [](CWnd& d) { testinput::CloseWindow(d); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAboutDialog about;
        testinput::WhenModalShown([&c](ModalWindow& window) { c.close(*window.Dialog()); });
        EXPECT_EQ(about.DoModal(), c.result);
        testinput::ClearAnswers();
    }
}

TEST_F(MainDialogTest, TheIconIsTheProgramsOwnAndIsWhatADragShows)
{
    CMainDialog main;
    const IconResource* icon = FindIconResource(IDR_MAINICON);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(main.m_icon, icon);
    EXPECT_EQ(main.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(icon));
}

TEST(CentredIconOrigin, CentresWithHalvesTruncatedTowardZero)
{
    struct Case {
        int width, height, iconWidth, iconHeight;
        CPoint origin;
    };
    const Case cases[] = {
        {370, 184, 32, 32, {169, 76}},  // the main dialog's client area
        {33, 34, 32, 32, {1, 1}},       // (33 - 32 + 1) / 2 = 1, (34 - 32 + 1) / 2 = 1
        {32, 32, 32, 32, {0, 0}},
        {160, 100, 16, 16, {72, 42}},
        // Smaller than the icon: -31 / 2 is -15, where floor division would give -16.
        {0, 0, 32, 32, {-15, -15}},
        {1, 2, 32, 32, {-15, -14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(CentredIconOrigin(c.width, c.height, c.iconWidth, c.iconHeight), c.origin);
    }
}

}  // namespace
