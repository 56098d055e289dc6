// The desktop host on headless windows: what the window shows, the size, paint, mouse, key
// and system-menu messages it sends, data exchange through its real controls, its lifetime,
// and the file dialog and message box the program's code runs.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Gdi.h"
#include "platform/Resources.h"
#include "platform/WindowHost.h"
#include "tests/support/TestInput.h"

namespace {

constexpr UINT IDD_HOST = 710;
constexpr int IDC_A = 1400;
constexpr int IDC_B = 1401;
constexpr int IDC_C = 1402;
constexpr int IDC_GO = 1403;
constexpr int IDC_APPLY = 1404;
constexpr int IDC_WIDE = 1405;
constexpr UINT IDM_EXTRA = 16;

constexpr DWORD kBox = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
const ControlTemplate kControls[] = {
    {IDC_STATIC, ControlKind::Static, "label", 7, 3, 40, 8, 0},
    {IDC_A, ControlKind::Edit, "", 60, 3, 40, 12, kBox},
    {IDC_B, ControlKind::Edit, "", 105, 3, 40, 12, kBox},
    {IDC_C, ControlKind::Edit, "", 150, 3, 40, 12, kBox | WS_EX_STATICEDGE},
    {IDC_GO, ControlKind::PushButton, "&Go", 200, 3, 30, 14, WS_TABSTOP},
    {IDC_APPLY, ControlKind::DefPushButton, "Apply", 240, 3, 30, 14, WS_TABSTOP},
    // As wide as the graph window's readout, and like it a box with a sunken edge.
    {IDC_WIDE, ControlKind::Edit, "", 7, 20, 219, 12,
     WS_BORDER | ES_AUTOHSCROLL | WS_EX_STATICEDGE},
};
// The graph window's size and frame: 481 x 298 units of 8-point MS Sans Serif.
const DialogTemplate kDialog{IDD_HOST,
                             "Host",
                             481,
                             298,
                             8,
                             "MS Sans Serif",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                             kControls};
const DialogTemplate* const kDialogs[] = {&kDialog};
const ResourceTable kTable{kDialogs, {}, {}, nullptr};

constexpr int kClientWidth = 722;
constexpr int kClientHeight = 484;
// A spot of the client area with no control over it.
constexpr int kFreeX = 300;
constexpr int kFreeY = 250;

class CHostDialog : public CDialog {
public:
    CHostDialog() : CDialog(IDD_HOST) {}
    DECLARE_MESSAGE_MAP()

    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Text(exchange, IDC_A, m_a);
        DDX_Text(exchange, IDC_B, m_b);
        DDX_Text(exchange, IDC_C, m_c);
    }
    void OnOK() override { Log("ok"); }
    void OnCancel() override
    {
        Log("cancel");
        CDialog::OnCancel();
    }
    void OnGo()
    {
        Log("go");
        if (destroyOnGo)
            DestroyWindow();
    }
    void OnApply() { Log("apply"); }
    void OnSize(UINT type, int cx, int cy)
    {
        Log("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnPaint()
    {
        CPaintDC dc(this);
        Log("paint");
    }
    void OnMouseMove(UINT flags, CPoint point) { LogMouse("move", flags, point); }
    void OnLButtonDown(UINT flags, CPoint point) { LogMouse("down", flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) { LogMouse("up", flags, point); }
    void OnSysCommand(UINT id, LPARAM)
    {
        Log("syscommand " + std::to_string(id));
        Default();
    }

    // The messages whose text starts with `prefix`, in order.
    std::vector<std::string> Logged(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& message : messages) {
            if (message.rfind(prefix, 0) == 0)
                found.push_back(message);
        }
        return found;
    }

    float m_a = 1.5f;
    float m_b = -0.25f;
    float m_c = 3.0f;
    bool destroyOnGo = false;
    std::vector<std::string> messages;

private:
    void Log(const std::string& message) { messages.push_back(message); }
    void LogMouse(const char* what, UINT flags, CPoint point)
    {
        Log(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(point.x) + "," +
            std::to_string(point.y));
    }
};

BEGIN_MESSAGE_MAP(CHostDialog, CDialog)
    ON_BN_CLICKED(IDC_GO, &CHostDialog::OnGo)
    ON_BN_CLICKED(IDC_APPLY, &CHostDialog::OnApply)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = AfxGetResourceTable();
        AfxSetResourceTable(&kTable);
        ASSERT_TRUE(dialog.Create(IDD_HOST));
        testinput::ProcessEvents(20);
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        testinput::ClearAnswers();
        testinput::ProcessEvents();
        AfxSetResourceTable(m_previous);
    }

    CHostDialog dialog;
    const ResourceTable* m_previous = nullptr;
};

TEST_F(WindowHostTest, FirstShowPaintsOnceAndTheWindowShowsTheSurface)
{
    EXPECT_EQ(dialog.messages.front(), "size 0 722x484") << "sent while the window is made";
    testinput::ProcessEvents(50);
    EXPECT_EQ(dialog.Logged("paint").size(), 1u);

    const COLORREF ink = RGB(10, 20, 200);  // unequal channels catch a swapped order
    {
        CClientDC dc(&dialog);
        dc.FillSolidRect(CRect(kFreeX, kFreeY, kFreeX + 10, kFreeY + 5), ink);
    }
    EXPECT_EQ(testinput::ShownPixel(dialog, kFreeX, kFreeY), ink);
    EXPECT_EQ(testinput::ShownPixel(dialog, kFreeX + 9, kFreeY + 4), ink);
    EXPECT_EQ(testinput::ShownPixel(dialog, kFreeX + 10, kFreeY + 4), CWnd::kFaceColour);
    EXPECT_EQ(testinput::ShownPixel(dialog, kFreeX - 1, kFreeY), CWnd::kFaceColour);
    // The widget is the client area, no more and no less.
    EXPECT_NE(testinput::ShownPixel(dialog, kClientWidth - 1, kClientHeight - 1), CLR_INVALID);
    EXPECT_EQ(testinput::ShownPixel(dialog, kClientWidth, 0), CLR_INVALID);
    EXPECT_EQ(testinput::ShownPixel(dialog, 0, kClientHeight), CLR_INVALID);

    testinput::ProcessEvents(20);
    EXPECT_EQ(dialog.Logged("paint").size(), 1u) << "drawing is no paint request";
}

// Drawings over a large part of the client area, as a replot draws over its plot strip: the
// part cleared to white, then rectangles and dots placed by `pattern`, so that the same pattern
// draws the same pixels again.
class ScreenRecordTest : public WindowHostTest {
protected:
    static constexpr CRect kArea{20, 60, 700, 470};

    void Draw(unsigned pattern)
    {
        CClientDC dc(&dialog);
        dc.FillSolidRect(kArea, RGB(255, 255, 255));
        std::mt19937 random(pattern);
        const COLORREF inks[] = {RGB(10, 20, 200), RGB(0, 0, 0), RGB(200, 30, 10)};
        for (int i = 0; i < 40; ++i) {
            const int x = kArea.left + static_cast<int>(random() % 640);
            const int y = kArea.top + static_cast<int>(random() % 380);
            const int width = 1 + static_cast<int>(random() % 40);
            const int height = 1 + static_cast<int>(random() % 30);
            dc.FillSolidRect(CRect(x, y, x + width, y + height), inks[random() % 3]);
            dc.SetPixel(x + width + 2, y, inks[random() % 3]);
        }
    }
    long Painted(const std::function<void()>& action)
    {
        return testinput::PaintedArea(dialog, action);
    }
};

TEST_F(ScreenRecordTest, DrawingTheShownPixelsAgainPaintsNothing)
{
    // Right after a change that was found different nothing is kept, so the same drawing is
    // shown again, until drawings have settled.
    const auto settle = [this](unsigned pattern) {
        long painted = -1;
        for (int redraw = 0; redraw < 20 && painted != 0; ++redraw) {
            painted = Painted([&] { Draw(pattern); });
            EXPECT_EQ(testinput::ScreenMismatches(dialog), 0) << "redraw " << redraw;
        }
        return painted;
    };
    Draw(1);
    testinput::ProcessEvents();
    ASSERT_EQ(testinput::ScreenMismatches(dialog), 0);
    EXPECT_EQ(settle(1), 0) << "drawing the same pixels kept being shown";
    EXPECT_EQ(Painted([&] { Draw(1); }), 0) << "the same pixels again";
    EXPECT_GT(Painted([&] { Draw(2); }), 0) << "other pixels";
    EXPECT_EQ(testinput::ScreenMismatches(dialog), 0);
    EXPECT_GT(Painted([&] { Draw(1); }), 0) << "the screen shows the second drawing";
    EXPECT_EQ(testinput::ScreenMismatches(dialog), 0);
    EXPECT_EQ(settle(1), 0);
}

TEST_F(ScreenRecordTest, APictureTakenOfTheWindowIsNotWhatTheScreenShows)
{
    for (int redraw = 0; redraw < 20 && Painted([&] { Draw(1); }) != 0; ++redraw) {
    }
    ASSERT_EQ(Painted([&] { Draw(1); }), 0);
    // The second drawing waits for its update while the window paints into a picture.
    Draw(2);
    testinput::GrabWindow(dialog);
    testinput::ProcessEvents();
    EXPECT_EQ(testinput::ScreenMismatches(dialog), 0);
}

// Drawings, pictures, repaints and small changes in a random order: whatever the screen was
// given and whatever it was asked for, once the events are handled it shows the surface.
TEST_F(ScreenRecordTest, TheScreenShowsTheSurfaceWhateverTheOrderOfChanges)
{
    std::mt19937 random(7);
    for (int step = 0; step < 150; ++step) {
        switch (random() % 6) {
        case 0:
        case 1:
            Draw(1 + random() % 3);
            break;
        case 2:
            testinput::GrabWindow(dialog);
            break;
        case 3:
            testinput::RepaintWindow(dialog);
            break;
        case 4: {
            CClientDC dc(&dialog);
            const int x = kArea.left + static_cast<int>(random() % 600);
            dc.FillSolidRect(CRect(x, 100, x + 2, 400), RGB(0, 0, 0));
            break;
        }
        default:
            testinput::ProcessEvents();
            ASSERT_EQ(testinput::ScreenMismatches(dialog), 0) << "step " << step;
        }
    }
    testinput::ProcessEvents();
    EXPECT_EQ(testinput::ScreenMismatches(dialog), 0);
}

TEST_F(WindowHostTest, MinimiseMaximiseAndRestoreReportTheClientSize)
{
    dialog.messages.clear();
    CRect client;

    dialog.ShowWindow(SW_MINIMIZE);
    testinput::ProcessEvents(20);
    EXPECT_TRUE(dialog.IsIconic());
    dialog.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 0, 0));
    EXPECT_EQ(dialog.Logged("size"), (std::vector<std::string>{"size 1 0x0"}));

    dialog.messages.clear();
    dialog.ShowWindow(SW_RESTORE);
    testinput::ProcessEvents(20);
    EXPECT_EQ(dialog.Logged("size"), (std::vector<std::string>{"size 0 722x484"}));
    EXPECT_EQ(dialog.Logged("paint").size(), 1u) << "a restored window is painted again";

    dialog.messages.clear();
    dialog.ShowWindow(SW_SHOWMAXIMIZED);
    testinput::ProcessEvents(50);
    EXPECT_TRUE(dialog.IsZoomed());
    dialog.GetClientRect(&client);
    EXPECT_GT(client.Width(), kClientWidth);
    EXPECT_GT(client.Height(), kClientHeight);
    EXPECT_EQ(dialog.Logged("size"),
              (std::vector<std::string>{"size 2 " + std::to_string(client.Width()) + "x" +
                                        std::to_string(client.Height())}))
        << "one message, with the maximised size";
    EXPECT_NE(testinput::ShownPixel(dialog, client.Width() - 1, client.Height() - 1), CLR_INVALID);

    dialog.messages.clear();
    dialog.ShowWindow(SW_RESTORE);
    testinput::ProcessEvents(50);
    EXPECT_EQ(dialog.Logged("size"), (std::vector<std::string>{"size 0 722x484"}));
}

TEST_F(WindowHostTest, MouseMessagesCarryClientPixelsAndButtons)
{
    dialog.messages.clear();
    testinput::MouseMove(dialog, kFreeX, kFreeY);
    testinput::MousePress(dialog, kFreeX + 10, kFreeY + 10);
    testinput::MouseMove(dialog, kFreeX + 20, kFreeY + 20);
    testinput::MouseRelease(dialog, kFreeX + 30, kFreeY + 30);
    // Static text lets the mouse through to the client area under it.
    testinput::MouseMove(dialog, 20, 10);
    EXPECT_EQ(dialog.messages,
              (std::vector<std::string>{"move 0 300,250", "down 1 310,260", "move 1 320,270",
                                        "up 0 330,280", "move 0 20,10"}));
}

// The program hears of the mouse only over the client area: what the desktop reports from
// beyond an edge (a move there, a drag that left the window and its release) is dropped, not
// taken for the edge's pixels, while the edge's own pixels come through.
TEST_F(WindowHostTest, MouseMessagesFromBeyondTheClientAreaAreDropped)
{
    const struct {
        const char* where;
        int px, py;
        bool heard;
    } rows[] = {
        {"left of the window", -1, kFreeY, false},
        {"far left of it", -300, kFreeY, false},
        {"on its left column", 0, kFreeY, true},
        {"above it", kFreeX, -1, false},
        {"on its top row", kFreeX, 0, true},
        {"right of it", kClientWidth, kFreeY, false},
        {"on its right column", kClientWidth - 1, kFreeY, true},
        {"below it", kFreeX, kClientHeight, false},
        {"on its bottom row", kFreeX, kClientHeight - 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        dialog.messages.clear();
        testinput::MouseMove(dialog, row.px, row.py);
        testinput::MousePress(dialog, kFreeX, kFreeY);
        testinput::MouseMove(dialog, row.px, row.py);
        testinput::MouseRelease(dialog, row.px, row.py);
        const std::string at = std::to_string(row.px) + "," + std::to_string(row.py);
        const std::vector<std::string> expected =
            row.heard ? std::vector<std::string>{"move 0 " + at, "down 1 300,250", "move 1 " + at,
                                                 "up 0 " + at}
                      : std::vector<std::string>{"down 1 300,250"};
        EXPECT_EQ(dialog.messages, expected);
    }
    // Between pixels, the pixel is the one the point lies in: half a pixel left of the window
    // is outside it, not its first column.
    const struct {
        double px;
        std::vector<std::string> heard;
    } halves[] = {
        {-0.5, {}},
        {0.5, {"move 0 0,250"}},
        {kClientWidth - 0.5, {"move 0 " + std::to_string(kClientWidth - 1) + ",250"}},
    };
    for (const auto& half : halves) {
        SCOPED_TRACE(half.px);
        dialog.messages.clear();
        testinput::MouseMoveAt(dialog, half.px, kFreeY + 0.25);
        EXPECT_EQ(dialog.messages, half.heard);
    }
}

TEST_F(WindowHostTest, EnterPressesTheFocusedButtonElseTheDefaultOne)
{
    testinput::ClickControl(dialog, IDC_A);  // an edit box takes the focus
    dialog.messages.clear();
    testinput::PressKey(dialog, testinput::Key::Enter);
    EXPECT_EQ(dialog.messages, (std::vector<std::string>{"apply"}));

    testinput::ClickControl(dialog, IDC_GO);
    EXPECT_TRUE(testinput::HasFocus(dialog, IDC_GO));
    dialog.messages.clear();
    testinput::PressKey(dialog, testinput::Key::Enter);
    testinput::PressKey(dialog, testinput::Key::Escape);
    EXPECT_EQ(dialog.messages, (std::vector<std::string>{"go", "cancel"}));
}

TEST_F(WindowHostTest, SystemMenuIsTheContextMenu)
{
    CMenu* menu = dialog.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_EXTRA, "&Extra...");
    dialog.messages.clear();

    testinput::ChooseSystemMenuItem(dialog, IDM_EXTRA);
    // Restore is greyed while the window is neither minimised nor maximised.
    testinput::ChooseSystemMenuItem(dialog, SC_RESTORE);
    testinput::ChooseSystemMenuItem(dialog, SC_MAXIMIZE);
    testinput::ProcessEvents(50);
    EXPECT_EQ(
        dialog.Logged("syscommand"),
        (std::vector<std::string>{"syscommand 16", "syscommand " + std::to_string(SC_MAXIMIZE)}));
    EXPECT_TRUE(dialog.IsZoomed());
}

TEST_F(WindowHostTest, DataExchangeWritesAndReadsTheBoxes)
{
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(testinput::ControlText(dialog, IDC_A), "1.5");
    EXPECT_EQ(testinput::ControlText(dialog, IDC_B), "-0.25");
    EXPECT_EQ(testinput::ControlText(dialog, IDC_C), "3");

    testinput::TypeInto(dialog, IDC_A, " 2.5");
    testinput::TypeInto(dialog, IDC_C, "1e-3");
    EXPECT_EQ(testinput::ControlText(dialog, IDC_A), " 2.5") << "typing replaces the text";
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_a, 2.5f);
    EXPECT_EQ(dialog.m_c, 1e-3f);

    testinput::TypeInto(dialog, IDC_A, "7");
    testinput::TypeInto(dialog, IDC_B, "1,5");
    testinput::TypeInto(dialog, IDC_C, "9");
    std::string message;
    testinput::WhenModalShown([&](testinput::ModalWindow& box) {
        EXPECT_EQ(box.GetKind(), testinput::ModalWindow::Kind::MessageBox);
        message = box.Text();
        box.PressButton("OK");
    });
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_TRUE(testinput::AllAnswered());
    EXPECT_EQ(message, kNotANumberMessage);
    EXPECT_TRUE(testinput::HasFocus(dialog, IDC_B));
    EXPECT_EQ(dialog.m_a, 7.0f) << "the box before the bad one is taken";
    EXPECT_EQ(dialog.m_b, -0.25f);
    EXPECT_EQ(dialog.m_c, 1e-3f) << "the box after it is not read";
}

// The box with a sunken edge paints all of itself: the window under it is not painted first,
// so a shorter text must leave nothing of the longer one on the screen.
TEST_F(WindowHostTest, SunkenBoxShowsItsEdgeAndOnlyItsNewText)
{
    CWnd* box = dialog.GetDlgItem(IDC_C);
    ASSERT_NE(box, nullptr);
    for (const char* text :
         {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "x = -1.23e+04, y = 0.00123", "1", ""}) {
        box->SetWindowText(text);
        testinput::ProcessEvents();
        EXPECT_EQ(testinput::SunkenBoxMismatches(dialog, IDC_C), 0) << '"' << text << '"';
        EXPECT_EQ(testinput::ControlScreenMismatches(dialog, IDC_C), 0) << '"' << text << '"';
    }
}

// The wide box paints the texts that fit from its letters, where Qt's paint would shape them:
// readouts of every kind of number, and every printable character beside every other, so
// that the pairs that the font kerns or joins (which go to Qt) are among them.
TEST_F(WindowHostTest, SunkenBoxLooksTheSameWhateverItsText)
{
    std::vector<std::string> texts;
    const double values[] = {0.0,      -0.0,        1.0,     -1.5,      0.001234,
                             -98765.4, 3.14159e-30, 1.5e+30, 1e-300,    12345678,
                             -7.5e-5,  0.1,         99.95,   1.0 / 0.0, -1.0 / 0.0};
    for (const double x : values) {
        for (const double y : {0.5, -2.25e-7, 4.4e+12, 0.0 / 0.0}) {
            char readout[64];
            std::snprintf(readout, sizeof readout, "x = %8.3g, y = %8.3g", x, y);
            texts.emplace_back(readout);
        }
    }
    // Each printable character followed by each other, a line of twenty at a time.
    std::string pairs;
    for (char first = ' '; first <= '~'; ++first) {
        for (char second = ' '; second <= '~'; ++second) {
            pairs += first;
            pairs += second;
        }
    }
    for (std::size_t at = 0; at < pairs.size(); at += 20)
        texts.push_back(pairs.substr(at, 20));
    texts.push_back("");
    texts.push_back("\xc3\xa9t\xc3\xa9 and \xe2\x82\xac");  // not ASCII: Qt paints it
    texts.push_back(std::string(120, 'm'));                 // too wide: Qt scrolls it

    CWnd* box = dialog.GetDlgItem(IDC_WIDE);
    ASSERT_NE(box, nullptr);
    for (const std::string& text : texts) {
        box->SetWindowText(text.c_str());
        testinput::ProcessEvents();
        ASSERT_EQ(testinput::SunkenBoxMismatches(dialog, IDC_WIDE), 0) << '"' << text << '"';
        ASSERT_EQ(testinput::ControlScreenMismatches(dialog, IDC_WIDE), 0) << '"' << text << '"';
    }
}

// The box remembers how far it scrolled a long text, and a click is placed by it: a short text
// shown after a long one that was scrolled to its end must take a click where it shows.
TEST_F(WindowHostTest, AClickInASunkenBoxLandsOnTheLetterUnderIt)
{
    testinput::TypeInto(dialog, IDC_WIDE, std::string(150, 'm'));
    testinput::ProcessEvents();
    ASSERT_TRUE(testinput::HasFocus(dialog, IDC_WIDE));
    testinput::ClickControl(dialog, IDC_A);
    CWnd* box = dialog.GetDlgItem(IDC_WIDE);
    ASSERT_NE(box, nullptr);
    box->SetWindowText("x = 1, y = 2");
    testinput::ProcessEvents();
    EXPECT_EQ(testinput::CursorAfterClick(dialog, IDC_WIDE, 4), 0);
}

TEST_F(WindowHostTest, WindowDestroyedByItsOwnButtonGoesQuietly)
{
    dialog.destroyOnGo = true;
    testinput::ClickControl(dialog, IDC_GO);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_FALSE(testinput::IsShown(dialog));
    // The widget is deleted once the click is over; the sanitizer watches that nothing of it
    // is touched later.
    testinput::ProcessEvents(20);
    dialog.messages.clear();
    testinput::ClickControl(dialog, IDC_GO);
    EXPECT_TRUE(dialog.messages.empty());
}

// [SECTION] File dialog

class FileDialogHostTest : public WindowHostTest {
protected:
    void SetUp() override
    {
        WindowHostTest::SetUp();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trazel-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        existing = (folder / "points.dat").string();
        std::ofstream(existing) << "1 2\n";
        initial = (folder / "start.dat").string();
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        WindowHostTest::TearDown();
    }

    std::filesystem::path folder;
    std::string existing;
    std::string initial;
};

TEST_F(FileDialogHostTest, AnsweredDialogGivesTheChosenPath)
{
    struct Row {
        const char* name;
        std::string typed;
        int result;
        std::string path;
    };
    const Row rows[] = {
        {"an existing file", existing, IDOK, existing},
        // A name that is not there comes back to the program, with the default suffix.
        {"a new name", (folder / "fresh").string(), IDOK, (folder / "fresh.dat").string()},
        {"cancelled", "", IDCANCEL, initial},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFileDialog fileDialog(TRUE, "dat", initial.c_str(),
                               OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                               "Data files (*.dat)|*.dat|All files (*.*)|*.*||", &dialog);
        std::string offered, filter, suffix;
        testinput::WhenModalShown([&](testinput::ModalWindow& window) {
            ASSERT_EQ(window.GetKind(), testinput::ModalWindow::Kind::FileDialog);
            offered = window.Text();
            filter = window.Filter();
            suffix = window.DefaultSuffix();
            if (row.typed.empty())
                window.Cancel();
            else
                window.ChooseFile(row.typed);
        });
        EXPECT_EQ(fileDialog.DoModal(), row.result);
        EXPECT_TRUE(testinput::AllAnswered());
        EXPECT_EQ(fileDialog.GetPathName().str(), row.path);
        EXPECT_EQ(offered, initial);
        EXPECT_EQ(filter, "Data files (*.dat);;All files (*.*)");
        EXPECT_EQ(suffix, "dat");
    }
}

TEST_F(FileDialogHostTest, NameInAMissingFolderIsRefusedWithAMessage)
{
    CFileDialog fileDialog(TRUE, "dat", initial.c_str(), OFN_PATHMUSTEXIST, "Data (*.dat)|*.dat||",
                           &dialog);
    std::string message;
    testinput::WhenModalShown([&](testinput::ModalWindow& window) {
        testinput::WhenModalShown([&](testinput::ModalWindow& box) {
            EXPECT_EQ(box.GetKind(), testinput::ModalWindow::Kind::MessageBox);
            message = box.Text();
            box.PressButton("OK");
        });
        window.ChooseFile((folder / "missing" / "points.dat").string());
        window.Cancel();  // still open after the message
    });
    EXPECT_EQ(fileDialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(testinput::AllAnswered());
    EXPECT_NE(message.find("Path not found"), std::string::npos) << message;
    EXPECT_EQ(fileDialog.GetPathName().str(), initial);
}

// [SECTION] Message boxes and the session

TEST(MessageBoxHostTest, ButtonsGiveTheirResults)
{
    struct Row {
        UINT type;
        const char* press;  // null: Escape
        int result;
    };
    const Row rows[] = {
        {MB_OK, "OK", IDOK},
        {MB_OK | MB_ICONWARNING, nullptr, IDOK},
        {MB_OKCANCEL, "Cancel", IDCANCEL},
        {MB_OKCANCEL | MB_ICONQUESTION, nullptr, IDCANCEL},
        {MB_YESNO, "Yes", IDYES},
        {MB_YESNO | MB_ICONERROR, "&No", IDNO},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        std::string title, text;
        testinput::WhenModalShown([&](testinput::ModalWindow& box) {
            title = box.Title();
            text = box.Text();
            if (row.press)
                box.PressButton(row.press);
            else
                box.Cancel();
        });
        EXPECT_EQ(
            RunMessageBox(nullptr, "No data points found. Old data kept", "Warning", row.type),
            row.result);
        EXPECT_TRUE(testinput::AllAnswered());
        EXPECT_EQ(title, "Warning");
        EXPECT_EQ(text, "No data points found. Old data kept");
    }
    testinput::ClearAnswers();
}

TEST(PlatformSessionTest, NumbersUseThePointWhateverTheLocale)
{
    // The tests run under a German locale where the machine has one.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

// A program may leave with exit() while its session still lives; Qt must then simply not be
// torn down, rather than be destroyed among the exit handlers after its own globals.
TEST(PlatformSessionDeathTest, ExitWhileTheSessionLivesEndsWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
