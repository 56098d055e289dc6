// Dialog lifetime on real windows: the order of the first messages, the modal run and its
// endings, data exchange through the desktop's controls, and what is let go afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "tests/support/TestInput.h"

namespace {

// Takes one small dialog through modal and modeless lives on a real window, with testinput playing
// the user. The fixture puts a resource table holding this dialog's template in force, so DoModal
// and Create can find it by id. The dialog notes its size, initialisation and press messages in
// events, and the tests compare that record, the return values and the members with what each run
// should leave. An answer has to be registered with WhenModalShown before DoModal is called,
// because that call returns only when the run is over.
constexpr UINT IDD_TEST = 700;
constexpr int IDC_VALUE = 1300;
constexpr int IDC_LATER = 1301;
constexpr int IDC_PRESS = 1302;
constexpr int IDC_MARK = 1303;

const ControlTemplate kControls[] = {
    {IDC_STATIC, ControlKind::Static, "value", 7, 3, 24, 8, 0},
    {IDC_VALUE, ControlKind::Edit, "", 40, 3, 40, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {IDC_LATER, ControlKind::Edit, "", 90, 3, 40, 12, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {IDC_PRESS, ControlKind::PushButton, "Press", 140, 3, 30, 14, WS_TABSTOP},
    {IDC_MARK, ControlKind::CheckBox, "Mark", 180, 3, 40, 10, WS_TABSTOP},
};
// The size is in dialog units; with this font 481 x 298 units become the 722 x 484 client pixels
// the tests expect.
const DialogTemplate kDialog{IDD_TEST,
                             "Lifetime",
                             481,
                             298,
                             8,
                             "MS Sans Serif",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                             kControls};
const DialogTemplate* const kDialogs[] = {&kDialog};
const ResourceTable kTable{kDialogs, {}, {}, nullptr};

class CLifetimeDialog : public CDialog {
public:
    CLifetimeDialog() : CDialog(IDD_TEST) {}
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Control(exchange, IDC_PRESS, m_press);
        // The order of the two boxes matters to the bad-box test: IDC_VALUE is read before
        // IDC_LATER, so its new number is already in m_value when the later box fails.
        DDX_Text(exchange, IDC_VALUE, m_value);
        DDX_Text(exchange, IDC_LATER, m_later);
    }
    BOOL OnInitDialog() override
    {
        CRect client;
        GetClientRect(&client);
        // Noted before the base class runs. The word "shown" is added if the window is visible by
        // now, so the expected text without it also proves that the window is still hidden.
        events.push_back("init " + std::to_string(client.Width()) + "x" +
                         std::to_string(client.Height()) + (IsWindowVisible() ? " shown" : ""));
        CDialog::OnInitDialog();
        // Zero lets the run go on; another value ends it from inside the initialisation and
        // becomes DoModal's result.
        if (endInInit)
            EndDialog(endInInit);
        return TRUE;
    }
    void OnSize(UINT, int cx, int cy)
    {
        events.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnPress() { events.push_back("press"); }

    CButton m_press;
    // A float cannot hold 0.1 exactly, yet the box has to show "0.1" and not a longer run of
    // digits.
    float m_value = 0.1f;
    float m_later = 2.0f;
    int endInInit = 0;
    std::vector<std::string> events;
};

BEGIN_MESSAGE_MAP(CLifetimeDialog, CDialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_PRESS, &CLifetimeDialog::OnPress)
END_MESSAGE_MAP()

class DialogLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is global to the program, so the one in force before is kept and put back in
        // TearDown.
        m_previous = AfxGetResourceTable();
        AfxSetResourceTable(&kTable);
    }
    void TearDown() override
    {
        // An answer that was never used, as the initialisation test expects of its own, must not
        // stay waiting for a later test's dialog.
        testinput::ClearAnswers();
        AfxSetResourceTable(m_previous);
    }

    const ResourceTable* m_previous = nullptr;
};

TEST_F(DialogLifetimeTest, EndDialogDuringInitialisationEndsTheRunUnseen)
{
    CLifetimeDialog dialog;
    dialog.endInInit = IDOK;
    bool shown = false;
    // This answer is a trap: it should not run. If the window does appear, it notes that and
    // cancels, so the test fails instead of waiting for a user.
    testinput::WhenModalShown(
        [&](testinput::ModalWindow& window) {
            shown = true;
            window.Cancel();
        },
        500);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Gives a showing that was merely delayed the time to happen before the flag is checked.
    testinput::ProcessEvents(50);
    EXPECT_FALSE(shown);
    // The first size message comes while the window is made, before the initialisation.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"size 722x484", "init 722x484"}));
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_FALSE(dialog.m_press.IsWindow());
}

TEST_F(DialogLifetimeTest, ModalRunShowsTheMembersAndEndsWithItsCommand)
{
    struct Row {
        const char* name;
        void (*end)(testinput::ModalWindow&);
        int result;
    };
    const Row rows[] = {
        {"Escape",
         [](testinput::ModalWindow& w) {
             testinput::PressKey(*w.Dialog(), testinput::Key::Escape);
         },
         IDCANCEL},
        {"close box", [](testinput::ModalWindow& w) { testinput::CloseWindow(*w.Dialog()); },
         IDCANCEL},
        {"system menu Close",
         [](testinput::ModalWindow& w) { testinput::ChooseSystemMenuItem(*w.Dialog(), SC_CLOSE); },
         IDCANCEL},
        {"Enter in a box",
         [](testinput::ModalWindow& w) {
             testinput::TypeInto(*w.Dialog(), IDC_VALUE, "-3.5");
             testinput::PressKey(*w.Dialog(), testinput::Key::Enter);
         },
         IDOK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row, so that neither the events nor a value stored by one ending
        // reaches the next.
        CLifetimeDialog dialog;
        std::string shownValue;
        testinput::WhenModalShown([&](testinput::ModalWindow& window) {
            ASSERT_EQ(window.Dialog(), &dialog);
            shownValue = testinput::ControlText(dialog, IDC_VALUE);
            testinput::ClickControl(dialog, IDC_PRESS);
            row.end(window);
        });
        EXPECT_EQ(dialog.DoModal(), row.result);
        EXPECT_TRUE(testinput::AllAnswered());
        EXPECT_EQ(shownValue, "0.1");
        EXPECT_EQ(dialog.events.back(), "press");
        // Enter acts as OK and reads the box, so the typed -3.5, which a float holds exactly, is
        // in the member. The other three endings leave 0.1f.
        EXPECT_EQ(dialog.m_value, row.result == IDOK ? -3.5f : 0.1f);
        EXPECT_FALSE(dialog.m_press.IsWindow()) << "the attached button lets go with the window";
    }
}

TEST_F(DialogLifetimeTest, EnterWithABadBoxKeepsTheRunGoing)
{
    CLifetimeDialog dialog;
    std::string message;
    bool focusedAfter = false;
    float valueAfter = 0;
    testinput::WhenModalShown([&](testinput::ModalWindow& window) {
        testinput::TypeInto(dialog, IDC_VALUE, "4");
        testinput::TypeInto(dialog, IDC_LATER, "x");
        // The inner answer has to be registered before Enter is pressed: the message box is modal
        // too, and PressKey comes back only after it is closed.
        testinput::WhenModalShown([&](testinput::ModalWindow& box) {
            message = box.Text();
            box.PressButton("OK");
        });
        testinput::PressKey(dialog, testinput::Key::Enter);
        // Focus and value are read while the dialog is still open, since its controls are gone
        // once DoModal has returned.
        focusedAfter = testinput::HasFocus(dialog, IDC_LATER);
        valueAfter = dialog.m_value;
        window.Cancel();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(testinput::AllAnswered());
    EXPECT_EQ(message, kNotANumberMessage);
    EXPECT_TRUE(focusedAfter);
    EXPECT_EQ(valueAfter, 4.0f) << "the box before the bad one was taken";
    EXPECT_EQ(dialog.m_later, 2.0f);
}

TEST_F(DialogLifetimeTest, ASecondRunStartsFromAFreshWindow)
{
    CLifetimeDialog dialog;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        size_t menuItems = 0;
        // Both variables start with values that fail the checks below, so an answer that never ran
        // cannot pass for a fresh window.
        bool markedAtStart = true;
        testinput::WhenModalShown([&](testinput::ModalWindow& window) {
            CMenu* menu = dialog.GetSystemMenu(FALSE);
            menuItems = menu->Items().size();
            // Added after the count. If the menu outlived its window, the second run would find 6
            // items instead of 5.
            menu->AppendMenu(MF_STRING, 16, "&Extra");
            markedAtStart = dialog.IsDlgButtonChecked(IDC_MARK) != 0;
            testinput::ClickControl(dialog, IDC_MARK);
            // Proves that the box really was ticked before the window closed; otherwise an
            // unticked box in the second run would say nothing.
            EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_MARK), 1);
            window.Cancel();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(menuItems, 5u);
        EXPECT_FALSE(markedAtStart);
    }
}

TEST_F(DialogLifetimeTest, ModelessWindowIsShownAndHiddenByEndDialog)
{
    CLifetimeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    testinput::ProcessEvents(20);
    // The template's style has no WS_VISIBLE and the test makes no call to show the window, so
    // creating it must be enough.
    EXPECT_TRUE(testinput::IsShown(dialog));
    EXPECT_EQ(dialog.events.front(), "size 722x484");
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 722, 484));

    testinput::ClickControl(dialog, IDC_PRESS);
    EXPECT_EQ(dialog.events.back(), "press");

    // Sent as a click on Cancel would arrive, though the template has no such button. With no
    // modal run to end, the window is only hidden; it exists until DestroyWindow.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    EXPECT_TRUE(dialog.IsWindow());
    EXPECT_FALSE(testinput::IsShown(dialog));
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_FALSE(dialog.m_press.IsWindow());
}

}  // namespace
