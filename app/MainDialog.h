#pragma once
// The main dialog. In ordinary use nobody sees it: while it initialises it loads the default
// data file and runs the graph window on it, and when that window closes it ends itself, and
// with it the program. It also carries the About entry of the system menu (and gives it to
// the graph window's menu, whose About command it answers) and draws the program's icon when
// minimised.

#include <optional>
#include <string>

#include "app/StartState.h"
#include "graph/GraphDialog.h"
#include "platform/CommandLine.h"
#include "platform/Dialog.h"
#include "platform/Gdi.h"

// The data file read at start-up from the working folder, and the built-in path tried when it
// yields no point.
inline constexpr char kDefaultDataFile[] = "vexolin.dat";
inline constexpr char kFallbackDataFile[] = "h:\\orv\\vexolin.dat";
// The plot options the graph window starts with: auto-ranged axes, joined curve and dots.
inline constexpr char kStartupOptions[] = "ajd";

// Where a minimised window draws its icon so that it sits in the middle of the client area:
// each half is truncated toward zero, so an area smaller than the icon gives a negative
// offset closer to zero than floor division would.
CPoint CentredIconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight);

class CMainDialog : public CDialog {
public:
    explicit CMainDialog(CWnd* parent = nullptr);

    DECLARE_MESSAGE_MAP()

    BOOL OnInitDialog() override;
    void OnGraph();
    void OnExit();
    void OnSysCommand(UINT id, LPARAM lParam);
    // The Preferences dialog on the kept preferences; after OK they are kept and the graph
    // window draws and acts as they say, with this run's options still over them.
    void OnPreferences();
    void OnPaint();
    HICON OnQueryDragIcon();

    // Helpers of OnInitDialog and OnGraph.
    void AddAboutToSystemMenu();
    // Reads m_startupFile, or without one the remembered file (ReadRememberedFile), or the
    // default data file, or the fallback when that yields no point, into the two arrays;
    // m_graph.m_filePath keeps the path read last. Says on stderr when nothing was read, and notes
    // a read cut at the cap. Returns the point count. With a point count other than kMaxDataPoints
    // the points go into the graph window's own arrays instead, which it then shows; points that do
    // not fit in memory set m_readError.
    int ReadStartupData(float* xValues, float* yValues);
    // `named`: the user named the file, so a stream ("-", a pipe) is read too.
    DataFileRead ReadStartupFile(const char* path, float* xValues, float* yValues,
                                 bool named = false);
    // The command line's say in every read of the graph window: how many points, which fields.
    void UseReadOptions(const CommandLineOptions& options);
    // With Remember on and no default data file in the working folder, the remembered file,
    // when it is still a plain file: read as the start's, and m_remembered set when it yields
    // points. Nothing is read otherwise.
    DataFileRead ReadRememberedFile(float* xValues, float* yValues);
    // With Remember on, keeps what the graph window showed as it ended (RememberedOf); says on
    // stderr when the store cannot be written.
    void RememberGraphWindow();

    CGraphDialog m_graph;
    HICON m_icon;
    // The data file named on the command line, read in place of the default and the fallback;
    // empty for the default start.
    CString m_startupFile;
    // The command line, for the graph window's start state (log boxes, origin, dots, ranges),
    // set once the window is up and before it is shown, so that its first picture is that.
    CommandLineOptions m_startOptions;
    // Why the start-up read failed for want of memory, as said on stderr; empty when it did not.
    // The program then ends with status 1 without opening the window.
    std::string m_readError;
    // Whether this run remembers the graph window (the Remember preference, or --remember).
    bool m_remember = false;
    // The remembered window this start opened: its size and view are the graph window's first.
    std::optional<RememberedWindow> m_remembered;
};
