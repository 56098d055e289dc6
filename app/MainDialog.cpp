#include "app/MainDialog.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/AboutDialog.h"
#include "app/Preferences.h"
#include "app/PreferencesDialog.h"
#include "app/ResourceIds.h"
#include "app/StartState.h"
#include "data/DataFile.h"
#include "data/DataStream.h"
#include "platform/App.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/WindowHost.h"

namespace {

// Why a file that was read gave no point, in a few words.
std::string WhyNoPoints(const char* path)
{
    // A stream was read to its end: what it held had no points.
    const std::string problem = NamesDataStream(path) ? "" : DataFileReadProblem(path);
    return problem.empty() ? "no data points" : problem;
}

HICON LoadMainIcon()
{
    if (CWinApp* app = AfxGetApp())
        return app->LoadIcon(IDR_MAINICON);
    return FindIconResource(IDR_MAINICON);
}

}  // namespace

CPoint CentredIconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight)
{
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}

BEGIN_MESSAGE_MAP(CMainDialog, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_GRAPH, &CMainDialog::OnGraph)
    ON_BN_CLICKED(IDC_EXIT, &CMainDialog::OnExit)
END_MESSAGE_MAP()

CMainDialog::CMainDialog(CWnd* parent)
    : CDialog(IDD_MAIN, parent), m_graph(nullptr), m_icon(LoadMainIcon())
{
    // Nobody sees this dialog's system menu, so the graph window's right-button menu carries
    // the About entry too; its command comes back here, to OnSysCommand.
    // Preferences goes with it: the user's choices are the program's, not the window's.
    m_graph.m_menuGroups.push_back({{IDM_PREFERENCES, IDS_PREFERENCES}, {IDM_ABOUT, IDS_ABOUT}});
}

BOOL CMainDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutToSystemMenu();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));

    // The graph window is the program's face: it runs now, before this dialog is ever shown,
    // and this dialog has been told to end by the time it returns.
    OnGraph();
    return TRUE;
}

void CMainDialog::AddAboutToSystemMenu()
{
    CMenu* menu = GetSystemMenu(FALSE);
    if (menu == nullptr)
        return;
    CString text;
    text.LoadString(IDS_ABOUT);
    if (text.IsEmpty())
        return;
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_ABOUT, text);
}

void CMainDialog::UseReadOptions(const CommandLineOptions& options)
{
    DataReadOptions read;
    read.xColumn = options.xColumn;
    read.yColumn = options.yColumn;
    read.moreYColumns = options.moreYColumns;
    read.skipLines = options.skipLines;
    read.comment = options.comment;
    read.gaps = options.gaps;
    read.allBlocks = options.allBlocks;
    if (options.epoch) {
        read.xTime = TimeReading::Seconds;
    } else if (options.timeFormat) {
        read.xTime = TimeReading::Format;
        read.xTimeFormat = *options.timeFormat;
    }
    m_graph.UseReadOptions(options.maxPoints, read);
    m_graph.m_moreFiles = options.moreFiles;
}

DataFileRead CMainDialog::ReadStartupFile(const char* path, float* xValues, float* yValues,
                                          bool named)
{
    std::string error;
    const DataFileRead read = named ? m_graph.ReadNamedStartFile(path, xValues, yValues, error)
                                    : m_graph.ReadStartFile(path, xValues, yValues, error);
    if (!error.empty() && m_readError.empty()) {
        m_readError = error;
        std::fprintf(stderr, "%s%s: %s\n", kMessagePrefix, m_graph.m_filePath, error.c_str());
    }
    return read;
}

int CMainDialog::ReadStartupData(float* xValues, float* yValues)
{
    DataFileRead read;
    if (!m_startupFile.IsEmpty()) {
        // A longer name would be cut to some other file's; the application refuses it before
        // this dialog exists.
        if (!FitsFilePath(static_cast<std::size_t>(m_startupFile.GetLength()))) {
            std::fprintf(stderr, "%scannot read %s: %s\n", kMessagePrefix,
                         m_startupFile.GetString(), kNameTooLong);
            return 0;
        }
        // A stream to follow is read as it comes, once the window is open; read to its end
        // here, `tail -f` would never let the window open.
        if (m_startOptions.follow && NamesDataStream(m_startupFile)) {
            std::string error;
            if (!m_graph.OpenFollowedStream(m_startupFile, error)) {
                m_readError = error;
                std::fprintf(stderr, "%scannot read %s: %s\n", kMessagePrefix,
                             m_startupFile.GetString(), error.c_str());
            }
            return 0;
        }
        read = ReadStartupFile(m_startupFile, xValues, yValues, true);
        if (!m_readError.empty() || m_graph.StartReadPending())
            return 0;
        if (read.stored < 1) {
            std::fprintf(stderr, "%s%s: %s\n", kMessagePrefix, m_startupFile.GetString(),
                         WhyNoPoints(m_startupFile).c_str());
        }
    } else {
        // A read still going on once the window opens is that file's: no other is tried.
        const auto tryNext = [&] {
            return read.stored < 1 && m_readError.empty() && !m_graph.StartReadPending();
        };
        read = ReadRememberedFile(xValues, yValues);
        if (tryNext())
            read = ReadStartupFile(kDefaultDataFile, xValues, yValues);
        if (tryNext())
            read = ReadStartupFile(kFallbackDataFile, xValues, yValues);
        if (!m_readError.empty() || m_graph.StartReadPending())
            return 0;
        if (read.stored < 1) {
            std::fprintf(stderr, "%sno data read: %s: %s; %s: %s\n", kMessagePrefix,
                         kDefaultDataFile, WhyNoPoints(kDefaultDataFile).c_str(), kFallbackDataFile,
                         WhyNoPoints(kFallbackDataFile).c_str());
        }
    }
    // Following reads the file again as the window opens, and says what it keeps then.
    if (read.stored > 0 && !m_startOptions.follow)
        m_graph.NoteRead(read);
    return read.stored;
}

DataFileRead CMainDialog::ReadRememberedFile(float* xValues, float* yValues)
{
    std::error_code error;
    // The default file wins whenever it is there, whatever it holds.
    if (!m_remember || std::filesystem::exists(kDefaultDataFile, error))
        return {};
    std::optional<RememberedWindow> remembered = ReadRememberedWindow(UserSettings());
    if (!remembered || !std::filesystem::is_regular_file(remembered->file, error) ||
        !FitsFilePath(remembered->file.size()))
        return {};
    const DataFileRead read = ReadStartupFile(remembered->file.c_str(), xValues, yValues);
    if ((read.stored > 0 || m_graph.StartReadPending()) && m_readError.empty())
        m_remembered = std::move(remembered);
    return read;
}

void CMainDialog::RememberGraphWindow()
{
    if (!m_remember)
        return;
    const std::optional<RememberedWindow> shown = RememberedOf(m_graph);
    if (shown && !WriteRememberedWindow(UserSettings(), *shown))
        std::fprintf(stderr, "%scannot remember the window: the settings cannot be written\n",
                     kMessagePrefix);
}

void CMainDialog::OnGraph()
{
    // One buffer for both arrays: y in the first half, x in the second. The graph window
    // borrows the halves, and its Data command reads new files into them, for as long as it
    // runs, which is within this call. Zeroed, so that a window opened without points never
    // reads an unset value.
    float values[2 * kMaxDataPoints] = {};
    float* const yValues = values;
    float* const xValues = values + kMaxDataPoints;

    m_remember = RunPreferences(ReadPreferences(UserSettings()), m_startOptions).remember;
    // A slow read opens the window first, with its progress over it.
    m_graph.m_deferSlowStartRead = true;
    const int count = ReadStartupData(xValues, yValues);
    m_graph.m_deferSlowStartRead = false;
    if (!m_readError.empty()) {
        // The message is on stderr already; an empty window would only hide it.
        OnOK();
        return;
    }
    m_graph.m_onInitDialog = [this](CGraphDialog& graph) {
        // The size first, so that the view is fitted to the plot area it is shown in.
        if (m_remembered && m_remembered->width > 0)
            graph.SetClientSize(m_remembered->width, m_remembered->height);
        const auto start = [this](CGraphDialog& shown) {
            ApplyStartState(shown, m_remembered ? WithRememberedView(m_startOptions, *m_remembered)
                                                : m_startOptions);
            if (m_startOptions.follow)
                shown.StartFollowing();
        };
        if (!graph.StartReadPending()) {
            start(graph);
            return;
        }
        // The start state wants the points; they come once the window is shown.
        graph.m_afterStartRead = start;
        RunSoon([&graph] { graph.FinishStartRead(); });
    };
    m_graph.RunOnStartPoints(xValues, yValues, count, kStartupOptions);
    RememberGraphWindow();

    // However the graph window was closed, the program ends with it.
    OnOK();
}

void CMainDialog::OnExit() { OnOK(); }

void CMainDialog::OnSysCommand(UINT id, LPARAM /*lParam*/)
{
    // The low four bits of a system command are not part of its id; the layer masks them off
    // too.
    if ((id & 0xFFF0) == IDM_ABOUT) {
        CAboutDialog about;
        about.DoModal();
    } else if ((id & 0xFFF0) == IDM_PREFERENCES) {
        OnPreferences();
    } else {
        Default();
    }
}

void CMainDialog::OnPreferences()
{
    SettingsStore* store = UserSettings();
    CPreferencesDialog dialog(ReadPreferences(store), m_graph.IsWindow() ? &m_graph : nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    if (!WritePreferences(store, dialog.m_preferences)) {
        MessageBox("The preferences apply to this run, but they could not be kept.", "Preferences",
                   MB_OK | MB_ICONWARNING);
    }
    // What the user has just chosen stands now, whatever --no-preferences said of the kept.
    CommandLineOptions options = m_startOptions;
    options.noPreferences = false;
    const Preferences run = RunPreferences(dialog.m_preferences, options);
    ApplyPreferences(m_graph, run);
    m_remember = run.remember;
    if (m_graph.IsWindow() && !m_graph.m_beforeFirstPaint) {
        m_graph.m_needsPaint = 1;
        m_graph.SendMessage(WM_PAINT);
    }
}

void CMainDialog::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    CRect client;
    GetClientRect(&client);
    const CPoint at = CentredIconOrigin(client.Width(), client.Height(), iconWidth, iconHeight);
    dc.DrawIcon(at.x, at.y, m_icon);
}

HICON CMainDialog::OnQueryDragIcon() { return m_icon; }
