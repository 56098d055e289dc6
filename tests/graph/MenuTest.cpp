// The graph window's right-button menu: the groups added to it after the desktop's own items,
// and where the command of each item goes.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GraphTemplate.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "platform/qt/AtomicFile.h"
#include "tests/graph/GraphWindow.h"

namespace graphtest {
namespace {

// Windows keeps the low four bits of a system command id for itself, and its own ids start at
// 0xF000, so added items take multiples of 16 below that. Of these four only kWindowsCommand has a
// message map entry.
constexpr UINT kOwnersCommand = 0x0100;
constexpr UINT kWindowsCommand = 0x0120;
constexpr UINT kEmptyTextCommand = 0x0130;
constexpr UINT kNoTextCommand = 0x0140;

// The first three have entries in SetUp's string table and kMissingText has none, so both an empty
// text and a failed lookup are tried.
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

// CGraphDialog is named as the base map, so messages without an entry here still reach the graph
// window's own handlers. kOwnersCommand must stay out of this map, or it would no longer go to the
// owner.
BEGIN_MESSAGE_MAP(GraphWithOwnCommand, CGraphDialog)
    ON_COMMAND(kWindowsCommand, &GraphWithOwnCommand::OnOwnCommand)
END_MESSAGE_MAP()

// Stands for the main dialog: it records the system commands that reach it.
class RecordingOwner : public CWnd {
public:
    DECLARE_MESSAGE_MAP()
    void OnSysCommand(UINT id, LPARAM) { m_commands.push_back(id); }
    // Ids in the order they arrive. The handler does not call CWnd's, so a recorded command has no
    // further effect on the owner.
    std::vector<UINT> m_commands;
};

BEGIN_MESSAGE_MAP(RecordingOwner, CWnd)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class GraphMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are static because AfxSetResourceTable is given an address, which must stay valid
        // after SetUp has returned.
        static const DialogTemplate* const dialogs[] = {&kGraphTemplate};
        static const StringResource strings[] = {
            {kFirstText, "&First"}, {kSecondText, "Se&cond"}, {kEmptyText, ""}};
        static const ResourceTable table = {dialogs, strings, {}, nullptr};
        AfxSetResourceTable(&table);

        // Set before Create, because the first paint takes its ranges from the data. The window is
        // given pointers into m_data, so the buffer must outlive it.
        m_graph.m_count = m_data.Set({1, 2, 3}, {4, 6, 5});
        m_graph.m_xValues = m_data.x();
        m_graph.m_yValues = m_data.y();
        // Three groups, of which the middle one has only texts that come out empty or are not
        // found. The menu must therefore grow by two separators and two items.
        m_graph.m_menuGroups = {
            {{kOwnersCommand, kFirstText}},
            // Nothing to show here, so no separator either.
            {{kEmptyTextCommand, kEmptyText}, {kNoTextCommand, kMissingText}},
            {{kWindowsCommand, kSecondText}},
        };
        // If this assertion fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(m_graph.Create(IDD_GRAPH, &m_owner));
        ASSERT_TRUE(WaitForFirstPaint(m_graph));
    }
    void TearDown() override { m_graph.DestroyWindow(); }

    // Members are destroyed in reverse order: the window first, then its owner, then the buffer it
    // points into. Keep m_graph last.
    DataBuffer m_data;
    RecordingOwner m_owner;
    GraphWithOwnCommand m_graph;
};

TEST_F(GraphMenuTest, TheGroupsFollowTheDesktopsItemsEachAfterASeparator)
{
    // The first five strings are the desktop's items, with their own separator before Close. Then
    // each shown group brings one separator and its item, which makes nine; a separator for the
    // empty group would make ten.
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
    // The rows share one window. SC_MAXIMIZE comes last because it changes the window's state,
    // which is checked once after the loop.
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
        // Both records are emptied for each row, so a command counted in an earlier row cannot
        // satisfy or spoil this one.
        m_owner.m_commands.clear();
        m_graph.m_ownCommands = 0;
        testinput::ChooseSystemMenuItem(m_graph, c.command);
        // Comparing the whole list also catches a command delivered twice or under another id.
        EXPECT_EQ(m_owner.m_commands, c.toOwner);
        EXPECT_EQ(m_graph.m_ownCommands, c.ownCommands);
    }
    // The maximised state may arrive only with later window events, so it is waited for and not
    // read at once.
    EXPECT_TRUE(WaitUntil([this] { return m_graph.IsZoomed() != FALSE; }));
}

// The picture commands, from the menu and from their keys wherever the focus is.
class PictureCommandTest : public GraphWindowTest {
protected:
    void TearDown() override
    {
        // The clipboard does not belong to the window, so a copied picture would otherwise still
        // be there for the next test.
        testinput::ClearClipboard();
        GraphWindowTest::TearDown();
    }
    // Puts the focus where a row of the tables below wants it.
    enum class Focus { Window, Button, RangeBox, SelectedRangeBox };
    void FocusOn(Focus focus)
    {
        switch (focus) {
        case Focus::Window:
            // The focus stays where it is; it is not taken back from a control. Rows with
            // Focus::Window must therefore come before rows that move the focus.
            break;
        case Focus::Button:
            m_graph.GetDlgItem(IDC_FULL)->SetFocus();
            break;
        case Focus::RangeBox:
            m_graph.GetDlgItem(IDC_XMAX)->SetFocus();
            break;
        case Focus::SelectedRangeBox:
            testinput::SelectText(m_graph, IDC_XMAX);
            break;
        }
    }
    // Gives bare names, in whatever order the directory yields them. Sort before comparing more
    // than one; the callers here compare a single name, a count or emptiness.
    std::vector<std::string> FilesIn(const TempFolder& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(PictureCommandTest, CopyPutsTheClientAreasPixelsOnTheClipboardExceptOverSelectedText)
{
    struct Case {
        const char* name;
        Focus focus;
        bool byMenu;
        bool copiesText;
    };
    // Only the last row leaves the key to the edit box. Focus in a box is not enough for that:
    // with nothing selected, Ctrl+C still copies the picture.
    const Case cases[] = {
        {"the menu item", Focus::Window, true, false},
        {"Ctrl+C on the window", Focus::Window, false, false},
        {"Ctrl+C on a button", Focus::Button, false, false},
        {"Ctrl+C in a range box with nothing selected", Focus::RangeBox, false, false},
        {"Ctrl+C in a range box with its text selected", Focus::SelectedRangeBox, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the picture of the previous row would pass for this row's even if nothing
        // had been copied.
        testinput::ClearClipboard();
        FocusOn(c.focus);
        if (c.byMenu)
            testinput::ChooseSystemMenuItem(m_graph, IDM_COPY_PICTURE);
        else
            testinput::PressCtrlKey(m_graph, 'C');
        const testinput::ClipboardImage image = testinput::ClipboardPicture();
        if (c.copiesText) {
            // The whole text was selected, so the clipboard must equal the box's content, and no
            // picture may lie beside it.
            EXPECT_EQ(testinput::ClipboardText(), Box(IDC_XMAX));
            EXPECT_TRUE(image.pixels.empty());
            continue;
        }
        EXPECT_EQ(image.width, kClientWidth);
        EXPECT_EQ(image.height, kClientHeight);
        EXPECT_TRUE(image.pixels == Shot()) << "the clipboard holds other pixels";
    }
}

// Copy takes the plot's pass, as Save does: the crosshair the pointer draws is on the window,
// not in the picture, and stays on the window as the mouse's own.
TEST_F(PictureCommandTest, CopyLeavesOutTheCrosshairAndTheWindowKeepsIt)
{
    const Screen plot = Shot();
    testinput::MouseMove(m_graph, 300, 200);
    testinput::ProcessEvents();
    const Screen crossed = Shot();
    // Were the two screens equal, the comparisons below could not tell a picture with the
    // crosshair from one without.
    ASSERT_FALSE(crossed == plot) << "no crosshair drawn";

    testinput::PressCtrlKey(m_graph, 'C');
    const testinput::ClipboardImage image = testinput::ClipboardPicture();
    EXPECT_EQ(image.width, kClientWidth);
    EXPECT_EQ(image.height, kClientHeight);
    EXPECT_TRUE(image.pixels == plot) << "the clipboard holds the crosshair or other pixels";
    EXPECT_TRUE(Shot() == crossed) << "the window lost its crosshair";
    // The crosshair is known where it stands: a move takes it away, back leaves one alone.
    testinput::MouseMove(m_graph, 310, 210);
    // The crosshair is drawn by inverting pixels, so drawing it twice removes it. Had the window
    // forgotten the one at (300, 200), the first move would leave it standing and this one would
    // invert it away, and the screen would not equal `crossed`.
    testinput::MouseMove(m_graph, 300, 200);
    testinput::ProcessEvents();
    EXPECT_TRUE(Shot() == crossed) << "a crosshair was left behind";
}

// Save offers the data file's name in its folder, as a PNG, or as the type the user picks;
// without a file to name it after, nothing.
TEST_F(PictureCommandTest, SaveOffersTheDataFilesNameInItsFolder)
{
    struct Case {
        const char* dataFile;  // in the folder, "" for none
        const char* pick;
        const char* offered;  // in the folder, "" for nothing
        const char* written;
    };
    // Only the last extension is replaced, as "two.dots.txt" shows, but "log.csv.gz" loses both of
    // its endings. The dot that begins ".hidden" starts no extension. An empty path and "-" offer
    // no name, and those rows cancel.
    const Case cases[] = {
        {"run.dat", nullptr, "run.png", "run.png"},
        {"run.dat", "SVG Image (*.svg)", "run.png", "run.svg"},
        {"log.csv.gz", nullptr, "log.png", "log.png"},
        {"two.dots.txt", nullptr, "two.dots.png", "two.dots.png"},
        {"plain", nullptr, "plain.png", "plain.png"},
        {".hidden", nullptr, ".hidden.png", ".hidden.png"},
        {"", nullptr, "", nullptr},
        {"-", nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataFile);
        TempFolder folder;
        // Only the path is set and no data file is created, so the folder later holds nothing but
        // what Save wrote.
        const std::string dataPath = *c.dataFile == '\0' || std::string(c.dataFile) == "-"
                                         ? c.dataFile
                                         : (folder.Path() / c.dataFile).string();
        std::snprintf(m_graph.m_filePath, sizeof m_graph.m_filePath, "%s", dataPath.c_str());
        const std::string expected = *c.offered ? (folder.Path() / c.offered).string() : "";
        // An empty string is a valid result in the last two rows, so a dialog that never came up
        // needs a value of its own.
        std::string offered = "(not shown)";
        testinput::WhenModalShown([&](testinput::ModalWindow& window) {
            // Read before a filter is picked: the second row expects "run.png" to be offered
            // although "run.svg" is written.
            offered = window.Text();
            // Save with no name offered would leave the dialog waiting for one.
            if (c.written == nullptr || offered != expected) {
                // A wrong offer is cancelled too, so that a failing row does not write a picture
                // outside its folder.
                window.Cancel();
                return;
            }
            if (c.pick != nullptr)
                window.SelectFilter(c.pick);
            window.PressButton("Save");
        });
        testinput::PressCtrlKey(m_graph, 'S');
        EXPECT_TRUE(testinput::AllAnswered());
        // An answer left over would be given to the next row's dialog, and it refers to locals of
        // this row that are gone by then.
        testinput::ClearAnswers();
        EXPECT_EQ(offered, expected);
        const std::vector<std::string> written =
            c.written ? std::vector<std::string>{c.written} : std::vector<std::string>{};
        EXPECT_EQ(FilesIn(folder), written);
    }
}

TEST_F(PictureCommandTest, SaveOffersPngThenSvgAndACancelWritesNothing)
{
    struct Case {
        const char* name;
        Focus focus;
        bool byMenu;
    };
    const Case cases[] = {
        {"the menu item", Focus::Window, true},
        {"Ctrl+S on the window", Focus::Window, false},
        {"Ctrl+S on a button", Focus::Button, false},
        {"Ctrl+S in a range box with its text selected", Focus::SelectedRangeBox, false},
    };
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    // A picture written under a relative name in spite of the cancel would land in this folder,
    // where the last check sees it. The working directory is shared by the whole process and set
    // back below, so use EXPECT in between: a failing ASSERT would return before that.
    std::filesystem::current_path(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusOn(c.focus);
        ModalRecord record;
        AnswerNextModal("", &record);
        if (c.byMenu)
            testinput::ChooseSystemMenuItem(m_graph, IDM_SAVE_PICTURE);
        else
            testinput::PressCtrlKey(m_graph, 'S');
        EXPECT_TRUE(testinput::AllAnswered());
        EXPECT_EQ(record.kind, testinput::ModalWindow::Kind::FileDialog);
        // The filters are joined with ";;" as Qt writes them, and PNG comes first.
        EXPECT_EQ(record.filter, "PNG Image (*.png);;SVG Image (*.svg)");
        EXPECT_EQ(record.defaultSuffix, "png");
        testinput::ClearAnswers();
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST_F(PictureCommandTest, AFileThatCannotBeWrittenGetsAMessageBoxAndLeavesNothing)
{
    TempFolder folder;
    // The folder exists, so it is the extension that keeps the picture from being written.
    const std::string path = (folder.Path() / "plot.bmp").string();
    ModalRecord dialog;
    ModalRecord message;
    // Answers are used in the order they are queued: the file dialog takes the path, then the
    // message box is confirmed.
    AnswerNextModal(path, &dialog);
    AnswerNextModal("", &message);
    testinput::PressCtrlKey(m_graph, 'S');
    EXPECT_TRUE(testinput::AllAnswered());
    EXPECT_EQ(message.kind, testinput::ModalWindow::Kind::MessageBox);
    EXPECT_EQ(message.title, kSavePictureCaption);
    EXPECT_FALSE(message.text.empty());
    EXPECT_EQ(message.text.find('\n'), std::string::npos) << message.text;
    EXPECT_TRUE(FilesIn(folder).empty());
}

// A disk that fills up while the picture is written: the message box gives the system's
// reason, and no file, whole or cut, is left.
TEST_F(PictureCommandTest, AFullDiskGetsAMessageBoxWithItsReasonAndLeavesNothing)
{
    // Replaces the write call for as long as the object lives and puts the previous one back in
    // the destructor, so later tests write normally again.
    struct FullDisk {
        FullDisk()
            : previous(SetWriteCall([](int, const void*, std::size_t) -> ssize_t {
                  // Set as a failing write() would set it; the text expected in the message box is
                  // the one for this code.
                  errno = ENOSPC;
                  return -1;
              }))
        {}
        ~FullDisk() { SetWriteCall(previous); }
        WriteCall previous;
    };
    for (const char* name : {"plot.png", "plot.svg"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        ModalRecord message;
        AnswerNextModal((folder.Path() / name).string());
        AnswerNextModal("", &message);
        {
            // The block ends right after the key press, so only the save itself meets the full
            // disk.
            const FullDisk full;
            testinput::PressCtrlKey(m_graph, 'S');
        }
        EXPECT_TRUE(testinput::AllAnswered());
        testinput::ClearAnswers();
        EXPECT_EQ(message.kind, testinput::ModalWindow::Kind::MessageBox);
        EXPECT_EQ(message.text, std::strerror(ENOSPC));
        // This also catches a temporary file that was begun and not removed.
        EXPECT_TRUE(FilesIn(folder).empty());
    }
}

// Saved pictures are the plot's pass: the window's pixels without the crosshair the pointer
// draws over them, and that pass as vectors; the crosshair comes back with the next move.
TEST_F(PictureCommandTest, SaveWritesThePlotAsPngAndSvg)
{
    // Taken before the pointer moves, so it is the plot without the crosshair that the PNG must
    // match.
    const Screen plot = Shot();
    testinput::MouseMove(m_graph, 300, 200);
    testinput::ProcessEvents();
    ASSERT_FALSE(Shot() == plot) << "no crosshair drawn";

    TempFolder folder;
    for (const char* name : {"plot.png", "plot.svg"}) {
        SCOPED_TRACE(name);
        const std::string path = (folder.Path() / name).string();
        ModalRecord dialog;
        AnswerNextModal(path, &dialog);
        testinput::PressCtrlKey(m_graph, 'S');
        EXPECT_TRUE(testinput::AllAnswered()) << "a message box came up";
        testinput::ClearAnswers();
        // The readers below need the file, so the test stops here if it is missing.
        ASSERT_TRUE(std::filesystem::exists(path));
        if (std::string(name).ends_with(".png")) {
            int width = 0;
            int height = 0;
            std::vector<COLORREF> pixels;
            ASSERT_TRUE(testinput::ReadPng(path, width, height, pixels));
            EXPECT_EQ(width, kClientWidth);
            EXPECT_EQ(height, kClientHeight);
            EXPECT_TRUE(pixels == plot) << "the PNG is not the plot as drawn";
        } else {
            // Vectors cannot be compared pixel by pixel, so the checks are that the file parses,
            // that its view box is the client area, 722 x 484, and that it has lines and texts.
            const testinput::SvgPicture svg = testinput::ReadSvg(path);
            EXPECT_EQ(svg.error, "");
            EXPECT_EQ(svg.viewBox, "0 0 722 484");
            EXPECT_FALSE(svg.lines.empty());
            EXPECT_FALSE(svg.texts.empty());
        }
    }
    EXPECT_EQ(FilesIn(folder).size(), 2u) << "a temporary file was left";
    testinput::MouseMove(m_graph, 310, 210);
    testinput::ProcessEvents();
    EXPECT_FALSE(Shot() == plot) << "the crosshair did not come back";
}

// A name typed without an extension takes the type the user picked, PNG unless SVG was.
TEST_F(PictureCommandTest, ANameWithoutExtensionTakesThePickedType)
{
    struct Case {
        // The leading slash makes the whole file name count: "/plot.svg.png" ends in ".png" but
        // not in "/plot.png".
        const char* pick;
        const char* ending;
    };
    const Case cases[] = {
        {nullptr, "/plot.png"},
        {"SVG Image (*.svg)", "/plot.svg"},
        {"PNG Image (*.png)", "/plot.png"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick ? c.pick : "no pick");
        const std::string typed = (folder.Path() / "plot").string();
        testinput::WhenModalShown([&](testinput::ModalWindow& window) {
            if (c.pick != nullptr)
                window.SelectFilter(c.pick);
            window.ChooseFile(typed);
        });
        // The dialog is run directly and only its path is looked at, so no file is written and no
        // overwrite question can arise between rows. The default extension is "png" in each row,
        // so the SVG row shows that the picked filter wins over it.
        CFileDialog dialog(FALSE, "png", nullptr, OFN_OVERWRITEPROMPT, kPictureFileFilter,
                           &m_graph);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        const std::string chosen = dialog.GetPathName().GetString();
        EXPECT_TRUE(chosen.ends_with(c.ending)) << chosen;
    }
}

}  // namespace
}  // namespace graphtest
