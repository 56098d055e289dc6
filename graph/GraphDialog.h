#pragma once
// The graph window: the plot of one data set under a strip of range boxes, a coordinate
// readout, buttons and check boxes. The plot state and the engine are the base's
// (plot/PlotView.h); this class adds the window's own members, its message map and the
// handlers. Everything is public and plain so that tests drive it directly.
//
// Range mode: while m_options holds "&" every paint keeps the ranges the user set (typed,
// zoomed or dragged); without it every paint ranges the axes from the data. Replot and
// everything that ends in it, and the drag zoom, add the "&"; Full takes it out.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BackgroundRead.h"
#include "data/DataFile.h"
#include "data/FollowRead.h"
#include "data/FollowStream.h"
#include "graph/ExactValues.h"
#include "graph/GraphConstants.h"
#include "graph/GraphIds.h"
#include "graph/NearestPoint.h"
#include "graph/SeriesStore.h"
#include "graph/ViewHistory.h"
#include "platform/Dialog.h"
#include "platform/FileWatch.h"
#include "platform/String.h"
#include "plot/PlotView.h"
#include "plot/TimeAxis.h"
#include "plot/ViewRanges.h"

// The warning after a read that stored nothing: kNoDataMessage, and when the file could not be
// read at all, the reason on a line of its own ("No such file or directory").
std::string NoDataMessage(const char* path);
// The same for a path that does not fit m_filePath, with kNameTooLong as the reason.
std::string PathTooLongMessage();

// An entry of the window's right-button menu beyond the desktop's own items: the command it
// sends as WM_SYSCOMMAND and the string resource of its text.
struct GraphMenuEntry {
    UINT command;
    UINT textId;
};
// Entries shown together; a separator goes before each group.
using GraphMenuGroup = std::vector<GraphMenuEntry>;
// The window's own group, after its owner's: the picture of the window out to the clipboard
// or a file. Its keys are the window's accelerators.
inline const GraphMenuGroup kPictureGroup = {
    {IDM_COPY_PICTURE, IDS_COPY_PICTURE},
    {IDM_SAVE_PICTURE, IDS_SAVE_PICTURE},
};
// After it, in a group of its own: following the data file, checked while it goes on.
inline const GraphMenuGroup kFollowGroup = {
    {IDM_FOLLOW_FILE, IDS_FOLLOW_FILE},
};

// The owner's Preferences command, which the window's key Ctrl+P sends to the owner as the
// menu entry does, when the owner has added the entry.
inline constexpr UINT IDM_PREFERENCES = 0x0050;

// The readout's text with as many significant digits for each value as tell its pixel from
// the ones beside it (`xBefore`, `xAfter` and the same for y: their values), at least the
// usual three and at most 17, trailing zeros kept; "x = %#8.*g, y = %#8.*g".
std::string PreciseReadoutText(double x, double xBefore, double xAfter, double y, double yBefore,
                               double yAfter);

// The locked point's tooltip: its index, and x and y as the arrays hold them, each in the
// shortest text that reads back to the same float; a log axis's value (a log10) is followed
// by ten to that power in brackets, in the same form. "point 12: x = 0.512, y = 3.25e-05",
// "point 3: x = -0.29 (0.5128614), y = 2".
std::string LockedPointText(int index, float x, float y, bool logX, bool logY);
// The same with the values as the file states them beside the floats the plot holds: each
// value in the shortest text that reads back to the same double; on a log axis the float's
// logarithm first, then the value in brackets. "point 7: x = 19580309, y = 1000000000000.2".
std::string LockedPointText(int index, float x, float y, double xValue, double yValue, bool logX,
                            bool logY);

// A time in the text the window shows for one (plot/TimeAxis.h: TimeText), as coarse as
// still reads back as the time `readsBack` accepts: a day, a minute, a second, then a decimal
// more at a time, down to the microsecond.
inline constexpr double kMicrosecond = 1e-6;
template <typename ReadsBack>
std::string TimeTextReadingBack(double seconds, ReadsBack readsBack)
{
    std::string text;
    for (double resolution : {86400.0, 60.0, 1.0, 0.1, 0.01, 0.001, 1e-4, 1e-5, kMicrosecond}) {
        text = TimeText(seconds, resolution);
        double back = 0.0;
        if (TimeFromText(text, back) && readsBack(back))
            break;
    }
    return text;
}
// The locked point's time, to the microsecond where it has one; and a tooltip text with its
// x value written so.
std::string ExactTimeText(double seconds);
std::string WithTimeX(const std::string& text, double seconds);

// A row of the graph window's key list: the key or mouse action and what it does.
struct KeyListRow {
    const char* keys;
    const char* action;
};
// Every key and mouse action of the graph window, in the order the list shows them.
extern const std::vector<KeyListRow> kGraphKeyList;
// The key list as the F1 window shows it: one "keys: action" line a row.
std::string KeyListText();
inline constexpr const char* kKeyListCaption = "Keys and Mouse";

class CGraphDialog : public CPlotView {
public:
    explicit CGraphDialog(CWnd* parent = nullptr);
    ~CGraphDialog() override;

    DECLARE_MESSAGE_MAP()

    // The general window-creation call: every argument but the parent is ignored and the
    // window is made modeless from its own template. The program always runs the window
    // through SetData; the template-id form stays reachable for modeless use.
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, CCreateContext* context = nullptr) override;
    using CDialog::Create;
    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    // The window made as Create makes it, but never shown: for drawing a picture without a
    // desktop. Set the data and options first, as SetData would.
    BOOL CreateHidden(CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* exchange) override;

    // Borrows the two arrays (each with room for kMaxDataPoints values), or shows the
    // window's own (m_ownedX and m_ownedY, as a read left them) without borrowing them, and
    // runs the window modally; returns IDOK, IDCANCEL, or -1 when the window cannot be opened.
    // An options text longer than kMaxOptionsLength is refused with -1 and changes nothing.
    int SetData(float* xValues, float* yValues, int count, const char* options);

    // The start of a run, for its owner. How many points every read keeps (nothing: as
    // today) and which fields it takes.
    void UseReadOptions(std::optional<int> maxPoints, const DataReadOptions& options);
    // Reads `path` as the window's first data: into the caller's arrays (room for
    // kMaxDataPoints each), or with a point count of its own into the window's own; the path
    // becomes m_filePath. `error` says why when the points do not fit in memory.
    DataFileRead ReadStartFile(const char* path, float* xValues, float* yValues,
                               std::string& error);
    // The same for a file the user named: a stream (standard input as "-", a pipe, a device)
    // is read to its end into the window's own arrays.
    DataFileRead ReadNamedStartFile(const char* path, float* xValues, float* yValues,
                                    std::string& error);
    // Whether the start read a stream into the window's own arrays, whatever the point count.
    bool m_startedOwn = false;
    // The `count` points such a read left, shown from where it left them, with `options`:
    // RunOnStartPoints runs the window modally as SetData does; ShowStartPoints only sets
    // them, for a window that is never shown (a picture drawn without a desktop).
    int RunOnStartPoints(float* xValues, float* yValues, int count, const char* options);
    void ShowStartPoints(float* xValues, float* yValues, int count, const char* options);

    // Window.
    // The base's initialisation; then the window takes dropped files, its menu gets the
    // groups of m_menuGroups, and m_onInitDialog runs.
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);
    void OnReplot();
    void OnFull();
    // Enter (IDOK) and Escape (IDCANCEL) end the window, unless m_keepOpen: then Enter
    // replots from the boxes, as Replot does, and Escape only ends a drag in progress. The
    // close box ends the window either way.
    void OnOK() override;
    void OnCancel() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ctrl+P: the owner's Preferences, when it added the entry to the menu.
    void OnPreferences();

    // Commands.
    void OnZoomOut();
    void OnZoomIn();
    void OnData();
    void OnLogY();
    void OnLogX();
    void OnIncludeOrigin();
    void OnDots();
    void OnLockToCurve();
    // A dropped file is loaded as Data loads a chosen one; of several, the first.
    void OnDropFiles(HDROP drop);
    // The entries of m_menuGroups and of the window's own group: a command in this window's
    // own message map runs here, any other goes to the owner, which added it. The desktop's
    // items get the default processing.
    void OnSysCommand(UINT id, LPARAM lParam);
    // Copy Picture (Ctrl+C): the plot's pass, drawn as Save draws it (without the crosshair),
    // onto the clipboard.
    void OnCopyPicture();
    // Save Picture As (Ctrl+S): a save dialog for PNG or SVG, then the picture writer; a file
    // that cannot be written gets a message box with the writer's reason.
    void OnSavePicture();
    // Ctrl+G: the grid under the plot on or off, and the plot drawn anew.
    void OnToggleGrid();
    // F1 (ID_HELP): a message box with the window's keys and mouse actions, KeyListText().
    void OnHelp();
    // Draws the paint pass anew, recorded, and writes it to `path` as PNG or SVG, as its
    // extension says; false with a one-line reason in `error`, and then no file at `path`.
    bool DrawPictureTo(const std::string& path, std::string& error);

    // Following (graph/Follow.cpp). Follow File starts or stops following m_filePath: while on,
    // every change the desktop reports of the file is read from where the last read stopped
    // and added to the data (a file cut short or replaced is read anew), the newest
    // m_maxPoints kept. The ranges follow the data unless the user keeps ranges (Replot, a
    // zoom, a pan), and the plot is drawn anew after each change. Without a desktop the file
    // is read once, at the start, and no change is heard of.
    void OnFollowFile();
    void StartFollowing();
    void StopFollowing();
    // What the watch calls: reads what the file has gained, takes it in and draws it.
    void ReadFollowedFile();
    // Opens the stream at `path` ("-" for standard input, a pipe, a device) to be followed
    // when following starts, instead of read to its end; it becomes m_filePath. False with
    // the reason in `error` when it cannot be opened.
    bool OpenFollowedStream(const char* path, std::string& error);
    // What the stream's watch calls: takes what the stream holds now, without waiting, and
    // draws it; whether more can come.
    bool ReadFollowedStream();
    // Draws the plot anew after a follow read that changed the points.
    void ShowFollowedPoints();
    // The points of a follow read into the arrays: after the ones shown, or in place of them,
    // the oldest dropped beyond m_maxPoints (SeriesStore::TakeFollowRead).
    void TakeFollowedPoints(CFollowReader::Points& points, bool replace,
                            const std::vector<std::size_t>& blockStarts = {});
    // The readout's note while following: how many of the file's points are shown.
    void NoteFollowWindow();

    // Mouse.
    void XorDottedLine(int x1, int y1, int x2, int y2);
    // values sorted ascending, count >= 1: the index of the value nearest x; a tie goes to
    // the later index.
    int NearestPointIndex(const float* values, int count, float x);
    // The same search over many points, through an index kept for the data.
    NearestPointSearch m_nearest;
    void ToggleHoverRect();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    // With Lock to curve, point `index`'s values in a tooltip beside the crosshair while the
    // pointer is over the plot area; otherwise (an index below 0) no tooltip.
    void ShowLockedPoint(CPoint pointer, int index);

    // Helpers of the handlers above.
    using AxisRanges = ViewRanges;
    AxisRanges CurrentRanges() const;
    // Takes the ends as the ranges shown, with the scales that make them span the plot area,
    // unless no plot could be drawn on them: an end that is not finite, a range that is empty
    // or reversed, or a scale that does not come out a finite float. Returns whether it did.
    bool TakeRanges(const AxisRanges& ranges);
    // SetAxisRanges, unless its result could not be plotted; then `fallback` is taken again.
    void SetAxisRangesOrKeep(const AxisRanges& wanted, const AxisRanges& fallback);
    void ZoomAboutCentre(double factor);
    // Takes `path` as the data file and loads it, then shows the data in full: what Data does
    // with the file chosen in its dialog. A path too long for m_filePath is refused with a
    // warning and changes nothing but the view.
    void OpenDataFile(const CString& path);
    // Reads m_filePath into the arrays; a file without data warns and keeps the data, and so
    // does one whose points do not fit in memory. Whether the points read are shown.
    bool LoadDataFile();
    // Whether reads go into the window's own arrays (m_maxPoints is not kMaxDataPoints).
    // Several curves are always the window's own.
    bool ReadsIntoOwnArrays() const { return m_maxPoints != kMaxDataPoints || SeveralCurves(); }
    // Reads m_filePath into new arrays of the window's own, up to m_maxPoints points (0: all),
    // on every core. When it stores points they become the data shown (m_xValues, m_yValues,
    // m_count), as they are in the file; otherwise the data stays, and `error` says why when
    // the points do not fit in memory.
    // The read runs on a thread of its own while the window goes on painting; after
    // m_progressAfterMs it shows its progress with a Cancel button (Escape cancels too), and a
    // cancelled read sets *cancelled and changes nothing.
    DataFileRead ReadIntoOwnArrays(std::string& error, bool* cancelled = nullptr);
    // At start-up (m_deferSlowStartRead, before the window exists), a read into the window's
    // own arrays that takes longer than m_progressAfterMs is not waited for: it is kept here
    // (StartReadPending), the start read gives no points, and FinishStartRead takes it once
    // the window is shown, with the progress panel and its Cancel over the window; then it
    // runs m_afterStartRead (the start state). A quicker read starts as any other.
    bool m_deferSlowStartRead = false;
    std::unique_ptr<BackgroundRead> m_startRead;
    std::function<void(CGraphDialog&)> m_afterStartRead;
    bool StartReadPending() const { return m_startRead != nullptr; }
    void FinishStartRead();
    // Waits for the read up to m_progressAfterMs; whether it is done.
    bool WaitBriefly(const BackgroundRead& background) const;
    // The same for a stream the user named (standard input, a pipe), read to its end from
    // `descriptor`, which the read closes.
    DataFileRead ReadStreamIntoOwnArrays(int descriptor, std::string& error);
    // Waits for a read, with its progress, and takes what it stored into the window's own.
    DataFileRead TakeBackgroundRead(BackgroundRead& background, std::string& error,
                                    bool* cancelled);
    // Appends m_menuGroups and then the window's own groups (kPictureGroup, kFollowGroup) to the
    // system menu, each group after a separator; an entry whose text is empty is left out, and so
    // is a group left without entries.
    void AppendMenuGroups();
    const GraphMenuEntry* FindMenuEntry(UINT command) const;
    // After a read of m_filePath that stored points: when the cap cut it short, the readout
    // says so until the mouse writes it, and stderr gets the same; otherwise a note left
    // from an earlier read goes.
    void NoteRead(const DataFileRead& read);
    // When the user named fields (--columns) that no line read reached, what to tell them:
    // ColumnsNotReachedNote's line; otherwise empty.
    std::string ColumnsNote(int widestLine) const;
    // `note` becomes the readout's note, and goes to stderr with the file's name.
    void ShowReadNote(const std::string& note);
    // Before a window is made on this object (again): it starts as the first one did.
    void PrepareNewWindow();
    // Range mode: add or remove the "&" of m_options.
    void KeepRanges();
    void RangeFromData();
    void XorCross(int px, int py);
    bool InPlotStrip(int py) const { return py > m_top - kPlotStripOffset; }

    // Navigation (graph/Navigation.cpp): the wheel zooms about the point under the pointer
    // (Ctrl: x only, Shift: y only), the middle button drags the view, the arrows move it by a
    // tenth, and Alt+Left/Backspace and Alt+Right go back and forward through the views shown.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    void OnPanLeft();
    void OnPanRight();
    void OnPanUp();
    void OnPanDown();
    void OnViewBack();
    void OnViewForward();
    // While the middle button drags: the view moved so that the grabbed point is under `point`.
    void PanTo(CPoint point);
    // The end of a drag: the view it started from goes into the history, once.
    void EndPan();
    // Moves both ends of the ranges by these amounts of data units.
    void ShiftRanges(double dx, double dy);
    // Takes the ranges as they are (no rounding to ticks) and shows them, as the drag zoom
    // does; false, and nothing changed, when no plot could be drawn on them.
    bool ShowRanges(const AxisRanges& ranges);
    bool InPlotArea(CPoint point) const;
    // The view as the history keeps it, and putting one back: its log and Include Origin
    // states, then its ranges exactly, kept as a typed Replot keeps them.
    GraphView CurrentView() const;
    void ShowView(const GraphView& view);

    // Every change of the view runs inside one of these. The outermost one notes the view
    // before it and, when the view it leaves behind differs, records that in m_history, so a
    // command built from others (zoom ends in Replot) makes one entry. `record` false only
    // holds the nested ones off (a resize keeps the view the user chose). Nothing is recorded
    // before the first picture: the ranges then are no view anyone has seen.
    class ViewChange {
    public:
        explicit ViewChange(CGraphDialog& graph, bool record = true);
        ~ViewChange();
        ViewChange(const ViewChange&) = delete;
        ViewChange& operator=(const ViewChange&) = delete;

    private:
        CGraphDialog& m_graph;
        std::optional<GraphView> m_before;
    };

    char m_filePath[kFilePathSize] = {};
    // How many points a read of a data file keeps; 0 for all that the file holds, memory
    // permitting. At kMaxDataPoints the window reads into the arrays it borrowed, as it always
    // has; at any other count it reads into arrays of its own, sized to what was read.
    int m_maxPoints = kMaxDataPoints;
    // Which fields of a data line every read takes as x and y.
    DataReadOptions m_readOptions;
    // The read options of the window's reads: m_readOptions, with every value kept exactly.
    // Unless the user asked for a reading of x, a first data line whose x is an ISO date turns
    // the x column into time.
    DataReadOptions ExactReadOptions() const
    {
        DataReadOptions options = m_readOptions;
        options.exact = true;
        if (options.xTime == TimeReading::None)
            options.xTime = TimeReading::Automatic;
        return options;
    }
    // After a read that replaced the points: whether x is time, and given as UTC, as the read
    // found it; the points a caller lends are numbers.
    void TakeTimeAxis(const DataReadReport& report);
    // An x range box on a time axis: the end as a date and time, read back from one (or from
    // seconds since 1970); other text gets kNotATimeMessage, as other boxes refuse theirs.
    void ExchangeTimeEnd(CDataExchange* exchange, int id, float& end);
    // Whether the x axis shows times now: a time column on a linear axis.
    bool TimeOnX() const { return m_xTime && !m_logX; }
    // The readout with its x written as the date and time at pixel column px, as fine as a
    // pixel of the view tells; the y part as `readout` has it.
    std::string TimeReadoutText(const std::string& readout, int px) const;
    // The points shown, their exact values and their blocks: every read, follow and log switch
    // writes them here, and the plot's m_xValues, m_yValues and m_count are the first series'
    // view of them. A caller may still set those three directly, as SetData's caller once
    // did: each write starts from the points the plot shows.
    SeriesStore m_store;
    // The change count of the store that the plot's data generation has heard of.
    std::uint64_t m_storeChangesShown = 0;
    // Runs `write` on the store, its first series first brought to the points the plot shows,
    // then shows the first series.
    template <typename Write>
    void WriteSeries(Write write)
    {
        m_store.Shown(m_xValues, m_yValues, m_count);
        write(m_store);
        ShowFirstSeries();
    }
    // The plot's view becomes the first series': its arrays, count, blocks and offsets; and a
    // change the store took moves the data generation, so the pass summaries go.
    void ShowFirstSeries();
    // The log check boxes' states, for the store.
    LogAxes Logs() const { return {m_logX != 0, m_logY != 0}; }
    // The values of the points shown as the file states them, when a read of the window's
    // brought them (graph/ExactValues.h); empty for points a caller lent with SetData.
    ExactValues& m_exact = m_store.First().exact;
    // Set by RunOnStartPoints for the SetData it makes: the points are the start read's, and
    // keep their exact values.
    bool m_showsStartRead = false;
    // Brings the plot's offsets and the floats to the exact values and the log states: the
    // floats of an axis that draws through an offset or a log are written anew from the
    // values. Without exact values for the points shown, there are no offsets and the floats
    // stay as they are.
    void DrawFromExact();
    // A log check box's switch of its axis: from the exact values where there are some,
    // otherwise the floats in place (ToLogarithms, and ten to their power back).
    void SwitchLogarithms(bool xAxis);
    // The same with m_logKeepsView: the ranges shown are turned into the axis's new units, so
    // that the same data stays in view, and written into the boxes for the Replot after it.
    void SwitchLogarithmsKeepingView(bool xAxis);
    // A user's preference (app/Preferences.h): a log check box keeps the data in view; the
    // log axes are then labelled in values too (CPlotView::m_logValueLabels).
    bool m_logKeepsView = false;
    // Points a read has just stored, brought to the axes' states: drawn from their exact
    // values, or their floats made logarithms where a log box is checked.
    void ShowReadValues();
    // The arrays of the window's own, for every m_maxPoints but kMaxDataPoints; m_xValues and
    // m_yValues point into them once a read has stored points there.
    std::vector<float>& m_ownedX = m_store.First().ownedX;
    std::vector<float>& m_ownedY = m_store.First().ownedY;
    // The most points a read into the window's own arrays may allocate; 0 for what memory
    // holds. Tests set it to meet a file that does not fit without filling the memory.
    std::size_t m_pointLimit = 0;
    // How long a read runs before its progress shows; tests show it at once.
    int m_progressAfterMs = 300;
    CButton m_dataButton;
    CString m_readout;
    // What the right-button menu shows after the desktop's items, in this order. The owner
    // adds its groups before the window is made; the menu is built as each window opens.
    std::vector<GraphMenuGroup> m_menuGroups;
    // What the owner does once the window and its controls exist, before it is shown (the
    // command line's start state, say); run at the end of OnInitDialog.
    std::function<void(CGraphDialog&)> m_onInitDialog;
    CString m_readNote;  // the last note NoteRead put into the readout
    // Preferences of the user's (app/Preferences.h): Enter and Escape leave the window open;
    // the readout with the digits that tell neighbouring pixels apart.
    // What the crosshair's, the hover outline's and the press mark's dots flip in a pixel:
    // kInvertMask, or kLightInvertMask on the light plot.
    COLORREF m_invertMask = kInvertMask;
    bool m_keepOpen = false;
    bool m_preciseReadout = false;
    // Set while the close box's close runs, which ends the window whatever m_keepOpen says.
    bool m_closing = false;

    // The arrays the caller lent (SetData), each with room for kMaxDataPoints values. While
    // following, a limit that they cannot hold, or none, has the window keep the followed
    // points in its own arrays (m_ownedX, m_ownedY); at most m_maxPoints, the newest.
    float*& m_lentX = m_store.First().lentX;
    float*& m_lentY = m_store.First().lentY;
    // Following the data file (graph/Follow.cpp): whether it goes on, the reader that knows
    // where the last read stopped, and the desktop's watch on the file; or, for a stream named
    // on the command line with --follow, the stream's follower, which the watch is then on.
    // The watch goes before the stream, whose descriptor it watches.
    struct Following {
        bool on = false;
        CFollowReader reader;
        std::unique_ptr<CFollowStream> stream;
        std::unique_ptr<FileWatch> watch;
        // Each file of m_moreFiles, followed as the first is.
        struct File {
            CFollowReader reader;
            std::unique_ptr<FileWatch> watch;
        };
        std::vector<std::unique_ptr<File>> more;
    };
    // Reads what file `k` of m_moreFiles has gained, and draws it.
    void ReadFollowedMoreFile(std::size_t k);
    Following m_follow;

    // Several curves (graph/Curves.cpp): the fields after the first y of every file
    // (DataReadOptions::moreYColumns), and files after m_filePath, each read with the same
    // fields. The first curve is the window's one curve as it always was.
    // The files shown after m_filePath, in the order they were named; empty for one file.
    std::vector<std::string> m_moreFiles;
    // Whether reads give more than one curve.
    bool SeveralCurves() const
    {
        return !m_readOptions.moreYColumns.empty() || !m_moreFiles.empty();
    }
    // How many curves `files` files make with the fields read.
    int CurvesOf(std::size_t files) const
    {
        const std::size_t each = 1 + m_readOptions.moreYColumns.size();
        return static_cast<int>(std::min<std::size_t>(files * each, INT_MAX / 2));
    }
    // What is said of a wish for more curves than a plot draws; empty when they fit.
    static std::string TooManyCurvesMessage(int curves);
    // A read's points of one file as the wait for them leaves them (BackgroundRead), with its
    // progress and Cancel; `error` when they do not fit in memory.
    DataFilePoints WaitForRead(BackgroundRead& background, bool* cancelled);
    // The curves of the other fields of a read whose first curve is series `owner`, named from
    // the file's header or its name.
    void TakeMoreFields(std::size_t owner, const char* path, DataFilePoints& points);
    // Reads `path` and adds its curves; false, and nothing added, when it gives no point or
    // its x is another kind than the first file's (times against numbers), with `problem`
    // saying so in a line for the user ("" for a cancel).
    bool AddFileCurves(const char* path, std::string& problem);
    // After a read of m_filePath: every file of m_moreFiles read and added, then the offsets
    // chosen for all. A file that gives nothing is said (stderr, and a box while the window is
    // open) and left out; the others are still shown.
    void ReadMoreFiles();
    // Data with several files picked, a drop with Shift: the files' curves added to those
    // shown, as many as the plot takes; then the view in full.
    void AddDataFiles(const std::vector<std::string>& paths);
    // The legend's name of a curve: its field's name in the header, with the file's name
    // before it while several files are shown; the file's name and the field's number where
    // the header names none ("run2.dat: 3").
    std::string CurveName(const Series& series) const;
    // Series `series` is field `field` of `path`, whose header the read's report gives.
    void NameCurve(std::size_t series, const char* path, const DataReadReport& report, int field);
    // The plot's m_moreCurves become the store's series after the first.
    void ShowMoreSeries();
    // L: the legend shown or hidden; 1 to 9 and a click on an entry: that curve.
    void OnToggleLegend();
    void ToggleCurve(int curve);
    void OnToggleCurve1() { ToggleCurve(0); }
    void OnToggleCurve2() { ToggleCurve(1); }
    void OnToggleCurve3() { ToggleCurve(2); }
    void OnToggleCurve4() { ToggleCurve(3); }
    void OnToggleCurve5() { ToggleCurve(4); }
    void OnToggleCurve6() { ToggleCurve(5); }
    void OnToggleCurve7() { ToggleCurve(6); }
    void OnToggleCurve8() { ToggleCurve(7); }
    void OnToggleCurve9() { ToggleCurve(8); }
    // Whether a press at `point` fell on a legend entry, whose curve it then shows or hides.
    bool ClickLegend(CPoint point);
    // Lock to curve among several: on each shown curve the point nearest in x, and of those
    // the one nearest the pointer in pixels; the curve and the index, or -1 for none.
    std::pair<int, int> NearestShownPoint(CPoint pointer);
    // The curve of the point Lock to curve holds (0 the first).
    int m_lockedCurve = 0;
    // One kept search for each curve after the first, as m_nearest is for the first.
    std::vector<NearestPointSearch> m_moreNearest;

    // Navigation state.
    ViewHistory m_history;
    int m_viewChangeDepth = 0;
    // The wheel and the middle-button drag (graph/Navigation.cpp): a wheel's turn not yet a
    // whole notch, in WM_MOUSEWHEEL units; the drag, on while it lasts, with the pointer where
    // it began, the ranges and scales then, and the view it left.
    struct Moving {
        int wheelRemainder = 0;
        bool panning = false;
        CPoint panGrab;
        AxisRanges panFrom{};
        float panXScale = 1.0f;
        float panYScale = 1.0f;
        GraphView panStartView;
    };
    Moving m_moving;
};
