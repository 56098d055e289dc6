// Message dispatch through the maps, on windows that have no desktop window behind them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "tests/platform/FakeWindowHost.h"

namespace {

// Sends messages straight to dialog objects and checks which handler the maps choose, what
// arguments it gets and what result comes back. The map of the object's own class is asked first,
// then those of its bases; a message without a handler gets the default processing, which a
// handler can also start through Default(). The test windows note their handlers' calls in a list
// that the tests compare. Where the effect lands on a host, WithFakeWindow has to install one
// before the message is sent.
constexpr int IDC_GO = 1100;
constexpr int IDC_STOP = 1101;
// Differs from BN_CLICKED, which is 0, so an entry for the same control id must not fire.
constexpr UINT kOtherNotification = 5;

class CBaseWindow : public CDialog {
public:
    DECLARE_MESSAGE_MAP()

    void OnGo() { calls.push_back("base go"); }
    void OnStop() { calls.push_back("base stop"); }
    void OnSize(UINT type, int cx, int cy)
    {
        calls.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + " " +
                        std::to_string(cy));
    }
    void OnMouseMove(UINT flags, CPoint point)
    {
        calls.push_back("move " + std::to_string(flags) + " " + std::to_string(point.x) + " " +
                        std::to_string(point.y));
    }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
    {
        calls.push_back("wheel " + std::to_string(flags) + " " + std::to_string(delta) + " " +
                        std::to_string(point.x) + " " + std::to_string(point.y));
        // Depends on the direction of the turn, so that the sender can be seen to get the
        // handler's own answer.
        return delta > 0;
    }
    void OnPaint()
    {
        calls.push_back("paint");
        // The flag lets one window show both cases: a paint left pending and one passed on to the
        // default processing.
        if (defaultPaint)
            Default();
    }
    // Sends another message first, so Default() has to find its own one again afterwards.
    void OnSysCommand(UINT id, LPARAM)
    {
        calls.push_back("syscommand " + std::to_string(id));
        SendMessage(WM_PAINT);
        Default();
    }
    void OnCancel() override
    {
        calls.push_back("cancel");
        // The base class records IDCANCEL as the modal result, which Result() then reads without
        // any modal run.
        CDialog::OnCancel();
    }
    BOOL OnInitDialog() override
    {
        calls.push_back("init");
        // Neither TRUE nor FALSE, so a result squeezed to 0 or 1 on its way back would be noticed.
        return 7;
    }
    const IconResource* OnQueryDragIcon() { return &icon; }

    std::vector<std::string> calls;
    bool defaultPaint = false;
    IconResource icon{};
    int Result() const { return m_modalResult; }
};

// There is no entry for IDCANCEL or WM_INITDIALOG: both arrive through CDialog, which calls the
// virtual OnCancel and OnInitDialog overridden above.
BEGIN_MESSAGE_MAP(CBaseWindow, CDialog)
    ON_BN_CLICKED(IDC_GO, &CBaseWindow::OnGo)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_STOP, &CBaseWindow::OnStop)
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

class CDerivedWindow : public CBaseWindow {
public:
    DECLARE_MESSAGE_MAP()
    void OnGoAgain() { calls.push_back("derived go"); }
};

// Takes over IDC_GO alone; IDC_STOP is still found in the base class's map.
BEGIN_MESSAGE_MAP(CDerivedWindow, CBaseWindow)
    ON_BN_CLICKED(IDC_GO, &CDerivedWindow::OnGoAgain)
END_MESSAGE_MAP()

// A dialog with a map of no entries of its own.
class CPlainDialog : public CDialog {
public:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlainDialog, CDialog)
END_MESSAGE_MAP()

TEST(MessageMapTest, CommandsReachTheMostDerivedHandler)
{
    struct Row {
        const char* name;
        bool derived;
        WPARAM wParam;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {"base click", false, MAKEWPARAM(IDC_GO, BN_CLICKED), {"base go"}},
        {"derived entry wins", true, MAKEWPARAM(IDC_GO, BN_CLICKED), {"derived go"}},
        {"falls back to the base", true, MAKEWPARAM(IDC_STOP, BN_CLICKED), {"base stop"}},
        {"other notification", true, MAKEWPARAM(IDC_GO, kOtherNotification), {}},
        {"unknown id", true, MAKEWPARAM(4242, BN_CLICKED), {}},
        {"CDialog's own Cancel, virtual", true, MAKEWPARAM(IDCANCEL, BN_CLICKED), {"cancel"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CBaseWindow base;
        CDerivedWindow derived;
        // The reference has the base type in either case, so "derived go" can only win if the map
        // is looked up through the object's real class.
        CBaseWindow& window = row.derived ? derived : base;
        window.SendMessage(WM_COMMAND, row.wParam);
        EXPECT_EQ(window.calls, row.calls);
    }
}

TEST(MessageMapTest, HandlersGetTheirArgumentsFromTheMessage)
{
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string call;
    };
    // Sizes are read as unsigned halves: 40000 taken as signed would be -25536. Mouse positions
    // are signed: -5 travels as 0xFFFB and must come out as -5. The flags MK_LBUTTON | MK_SHIFT
    // are 1 + 4 = 5.
    const Row rows[] = {
        {"size", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(722, 484), "size 2 722 484"},
        {"minimised size", WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0), "size 1 0 0"},
        {"wide size stays unsigned", WM_SIZE, SIZE_RESTORED, MAKELPARAM(40000, 1),
         "size 0 40000 1"},
        {"mouse", WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(300, 200), "move 5 300 200"},
        {"mouse left of and above the client area", WM_MOUSEMOVE, 0, MAKELPARAM(-5, -32768),
         "move 0 -5 -32768"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDerivedWindow window;
        EXPECT_EQ(window.SendMessage(row.message, row.wParam, row.lParam), 0);
        EXPECT_EQ(window.calls, std::vector<std::string>{row.call});
    }
}

// The key flags in wParam's low half, the turn as a signed high half (towards the user is
// negative), the point as the other mouse messages carry it; the handler's answer comes back.
TEST(MessageMapTest, TheWheelsTurnIsSignedAndItsAnswerIsTheResult)
{
    // A turn of -40 travels as 0xFFD8 in the high half and must not come out as 65496; MK_SHIFT |
    // MK_MBUTTON is 4 + 16 = 20.
    const struct {
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        const char* call;
    } rows[] = {
        {MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(300, 200), 1, "wheel 8 120 300 200"},
        {MAKEWPARAM(MK_SHIFT | MK_MBUTTON, -40), MAKELPARAM(-3, 7), 0, "wheel 20 -40 -3 7"},
        {MAKEWPARAM(0, -32768), MAKELPARAM(0, 0), 0, "wheel 0 -32768 0 0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        CDerivedWindow window;
        EXPECT_EQ(window.SendMessage(WM_MOUSEWHEEL, row.wParam, row.lParam), row.result);
        EXPECT_EQ(window.calls, std::vector<std::string>{row.call});
    }
}

TEST(MessageMapTest, ResultsOfInitDialogAndQueryDragIcon)
{
    CDerivedWindow window;
    EXPECT_EQ(window.SendMessage(WM_INITDIALOG), 7);
    // The icon's address itself is the result. OnQueryDragIcon notes no call, so the list below
    // holds just "init".
    EXPECT_EQ(window.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(&window.icon));
    EXPECT_EQ(window.calls, std::vector<std::string>{"init"});

    CPlainDialog plain;
    EXPECT_EQ(plain.SendMessage(WM_QUERYDRAGICON), 0);
}

TEST(MessageMapTest, DefaultInsideAHandlerValidatesAPaint)
{
    CDerivedWindow window;
    window.InvalidateClient();
    window.SendMessage(WM_PAINT);
    EXPECT_TRUE(window.NeedsValidation()) << "a handler that draws nothing leaves it pending";
    // The first paint left the area pending, so the second needs no new InvalidateClient.
    window.defaultPaint = true;
    window.SendMessage(WM_PAINT);
    EXPECT_FALSE(window.NeedsValidation());

    CPlainDialog plain;
    plain.InvalidateClient();
    plain.SendMessage(WM_PAINT);
    EXPECT_FALSE(plain.NeedsValidation()) << "no handler: the default processing validates";
}

TEST(MessageMapTest, DefaultAfterANestedMessageRunsItsOwnMessage)
{
    // Close from the system menu: the handler's Default() must still close, although a paint
    // was sent in between; the dialog's close is Cancel.
    CDerivedWindow window;
    // Windows uses the low four bits of a system command itself. The handler gets them unchanged,
    // but the default processing must ignore them to recognise SC_CLOSE.
    window.SendMessage(WM_SYSCOMMAND, SC_CLOSE | 0x2);
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"syscommand " + std::to_string(SC_CLOSE | 0x2), "paint",
                                        "cancel"}));
    EXPECT_EQ(window.Result(), IDCANCEL);
}

TEST(MessageMapTest, SystemCommandsReachTheHost)
{
    struct Row {
        UINT command;
        std::vector<int> shown;
    };
    // Minimise, maximise and restore each become one Show call on the host, and a move makes none.
    // The 0x3 again stands in the low four bits, which must not hide SC_RESTORE.
    const Row rows[] = {
        {SC_MINIMIZE, {SW_MINIMIZE}},
        {SC_MAXIMIZE, {SW_SHOWMAXIMIZED}},
        {SC_RESTORE | 0x3, {SW_RESTORE}},
        {SC_MOVE, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        WithFakeWindow<CPlainDialog> window;
        FakeWindowHost& host = window.InstallFakeWindow({});
        window.SendMessage(WM_SYSCOMMAND, row.command);
        EXPECT_EQ(host.shownCommands, row.shown);
    }
}

TEST(MessageMapTest, SetIconGoesToTheHost)
{
    WithFakeWindow<CPlainDialog> window;
    FakeWindowHost& host = window.InstallFakeWindow({});
    // Two separate objects, so that icons stored the wrong way round would be caught by their
    // addresses.
    const IconResource big{}, small{};
    window.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(&big));
    window.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(&small));
    EXPECT_EQ(host.bigIcon, &big);
    EXPECT_EQ(host.smallIcon, &small);
}

TEST(SystemMenuTest, StandardItemsThenTheProgramsOwn)
{
    WithFakeWindow<CPlainDialog> window;
    EXPECT_EQ(window.GetSystemMenu(FALSE), nullptr) << "no window, no menu";
    window.InstallFakeWindow({});

    CMenu* menu = window.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    const std::vector<UINT> standard = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    // Reads through the menu pointer at each call, so the same lambda serves before and after the
    // reset.
    auto ids = [&] {
        std::vector<UINT> result;
        for (const CMenu::Item& item : menu->Items())
            result.push_back(item.id);
        return result;
    };
    EXPECT_EQ(ids(), standard);
    EXPECT_EQ(menu->Items()[3].flags, MF_SEPARATOR);

    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, 16, "&About...");
    EXPECT_EQ(window.GetSystemMenu(FALSE), menu);
    EXPECT_EQ(menu->Items().size(), 7u) << "a second call keeps what was added";
    EXPECT_EQ(menu->Items().back().text, "&About...");

    // TRUE puts the standard items back and returns null, but the pointer fetched earlier stays
    // usable: the next check and the append below go through it.
    EXPECT_EQ(window.GetSystemMenu(TRUE), nullptr);
    EXPECT_EQ(ids(), standard);

    // A window made again starts from the standard menu.
    menu->AppendMenu(MF_STRING, 16, "&About...");
    // The item just added makes 6, so a menu carried over to the new window would show in the
    // count. The old pointer is not used from here on.
    window.DestroyWindow();
    window.InstallFakeWindow({});
    EXPECT_EQ(window.GetSystemMenu(FALSE)->Items().size(), standard.size());
}

}  // namespace
