// The graph window as a whole: its message map, the data exchange with its boxes, its run,
// its reaction to size changes and the two replots that the other commands end in.

#include "graph/GraphDialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "data/DataStream.h"

BEGIN_MESSAGE_MAP(CGraphDialog, CPlotView)
    ON_BN_CLICKED(IDC_REPLOT, &CGraphDialog::OnReplot)
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_BN_CLICKED(IDC_FULL, &CGraphDialog::OnFull)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_ZOOMOUT, &CGraphDialog::OnZoomOut)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_BN_CLICKED(IDC_DATA, &CGraphDialog::OnData)
    ON_BN_CLICKED(IDC_ZOOMIN, &CGraphDialog::OnZoomIn)
    ON_BN_CLICKED(IDC_LOGY, &CGraphDialog::OnLogY)
    ON_BN_CLICKED(IDC_LOGX, &CGraphDialog::OnLogX)
    ON_BN_CLICKED(IDC_ORIGIN, &CGraphDialog::OnIncludeOrigin)
    ON_BN_CLICKED(IDC_DOTS, &CGraphDialog::OnDots)
    ON_BN_CLICKED(IDC_LOCK, &CGraphDialog::OnLockToCurve)
    ON_WM_DROPFILES()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(IDM_TOGGLE_GRID, &CGraphDialog::OnToggleGrid)
    ON_COMMAND(ID_HELP, &CGraphDialog::OnHelp)
    ON_COMMAND(IDM_COPY_PICTURE, &CGraphDialog::OnCopyPicture)
    ON_COMMAND(IDM_SAVE_PICTURE, &CGraphDialog::OnSavePicture)
    ON_COMMAND(IDM_FOLLOW_FILE, &CGraphDialog::OnFollowFile)
    ON_COMMAND(IDM_PREFERENCES, &CGraphDialog::OnPreferences)
    ON_WM_MOUSEWHEEL()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_COMMAND(ID_PAN_LEFT, &CGraphDialog::OnPanLeft)
    ON_COMMAND(ID_PAN_RIGHT, &CGraphDialog::OnPanRight)
    ON_COMMAND(ID_PAN_UP, &CGraphDialog::OnPanUp)
    ON_COMMAND(ID_PAN_DOWN, &CGraphDialog::OnPanDown)
    ON_COMMAND(ID_VIEW_BACK, &CGraphDialog::OnViewBack)
    ON_COMMAND(ID_VIEW_FORWARD, &CGraphDialog::OnViewForward)
    ON_COMMAND(ID_TOGGLE_LEGEND, &CGraphDialog::OnToggleLegend)
    ON_COMMAND(ID_TOGGLE_CURVE_1, &CGraphDialog::OnToggleCurve1)
    ON_COMMAND(ID_TOGGLE_CURVE_1 + 1, &CGraphDialog::OnToggleCurve2)
    ON_COMMAND(ID_TOGGLE_CURVE_1 + 2, &CGraphDialog::OnToggleCurve3)
    ON_COMMAND(ID_TOGGLE_CURVE_1 + 3, &CGraphDialog::OnToggleCurve4)
    ON_COMMAND(ID_TOGGLE_CURVE_1 + 4, &CGraphDialog::OnToggleCurve5)
    ON_COMMAND(ID_TOGGLE_CURVE_1 + 5, &CGraphDialog::OnToggleCurve6)
    ON_COMMAND(ID_TOGGLE_CURVE_1 + 6, &CGraphDialog::OnToggleCurve7)
    ON_COMMAND(ID_TOGGLE_CURVE_1 + 7, &CGraphDialog::OnToggleCurve8)
    ON_COMMAND(ID_TOGGLE_CURVE_1 + 8, &CGraphDialog::OnToggleCurve9)
END_MESSAGE_MAP()

CGraphDialog::CGraphDialog(CWnd* parent) : CPlotView(IDD_GRAPH, parent)
{
    // The keys desktop menus show beside the same commands, and the keys of the window's
    // own aids (the grid, the key list).
    SetAccelerators({
        {FCONTROL, 'G', IDM_TOGGLE_GRID},
        {FVIRTKEY, static_cast<char>(VK_F1), ID_HELP},
        {FCONTROL, 'C', IDM_COPY_PICTURE},
        {FCONTROL, 'S', IDM_SAVE_PICTURE},
        {FCONTROL, 'P', IDM_PREFERENCES},
        // Moving the view, and back and forward through the views, as a browser goes through
        // its pages. The keys without Alt stay with a range box that has the focus.
        {0, VK_LEFT, ID_PAN_LEFT},
        {0, VK_RIGHT, ID_PAN_RIGHT},
        {0, VK_UP, ID_PAN_UP},
        {0, VK_DOWN, ID_PAN_DOWN},
        {FALT, VK_LEFT, ID_VIEW_BACK},
        {0, VK_BACK, ID_VIEW_BACK},
        {FALT, VK_RIGHT, ID_VIEW_FORWARD},
        // The curves of a plot of several, and their legend; like the arrows, never while a
        // range box takes the keys.
        {0, 'L', ID_TOGGLE_LEGEND},
        {0, '1', ID_TOGGLE_CURVE_1},
        {0, '2', ID_TOGGLE_CURVE_1 + 1},
        {0, '3', ID_TOGGLE_CURVE_1 + 2},
        {0, '4', ID_TOGGLE_CURVE_1 + 3},
        {0, '5', ID_TOGGLE_CURVE_1 + 4},
        {0, '6', ID_TOGGLE_CURVE_1 + 5},
        {0, '7', ID_TOGGLE_CURVE_1 + 6},
        {0, '8', ID_TOGGLE_CURVE_1 + 7},
        {0, '9', ID_TOGGLE_CURVE_1 + 8},
    });
}

CGraphDialog::~CGraphDialog() = default;

BOOL CGraphDialog::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd* parent, UINT, CCreateContext*)
{
    return Create(IDD_GRAPH, parent);
}

BOOL CGraphDialog::Create(UINT templateId, CWnd* parent)
{
    PrepareNewWindow();
    return CDialog::Create(templateId, parent);
}

BOOL CGraphDialog::CreateHidden(CWnd* parent)
{
    PrepareNewWindow();
    return CDialog::CreateHidden(IDD_GRAPH, parent);
}

// A new window has a new, blank screen and empty boxes, whatever the object did before: its
// first paint must draw, and the size message of its creation must not replot from boxes that
// hold nothing yet. Nothing of an earlier window's crosshair, outline or press is on it. A
// window that is open already keeps its state; its creation is refused.
void CGraphDialog::PrepareNewWindow()
{
    if (IsWindow())
        return;
    m_beforeFirstPaint = 1;
    m_needsPaint = 1;
    m_crossX = 0;
    m_crossY = 0;
    m_hoverShown = 0;
    m_downX = 0;
    m_downY = 0;
    m_history.Clear();
    m_moving.wheelRemainder = 0;
    m_moving.panning = false;
    // Each window starts without following; the owner may start it as the window opens.
    StopFollowing();
}

BOOL CGraphDialog::OnInitDialog()
{
    const BOOL result = CPlotView::OnInitDialog();
    DragAcceptFiles();
    AppendMenuGroups();
    if (m_onInitDialog)
        m_onInitDialog(*this);
    // The start state is where the window opens; there is nothing before it to go back to.
    m_history.Clear();
    return result;
}

// Always every box in both directions: whatever shows new ranges or a new readout also
// rewrites the other boxes.
void CGraphDialog::DoDataExchange(CDataExchange* exchange)
{
    DDX_Control(exchange, IDC_DATA, m_dataButton);
    // An axis drawn through an offset shows its ends as the file's values, in every digit
    // they need; the others as the floats they are.
    const auto exchangeEnd = [exchange](int id, float& end, const AxisOffset& offset) {
        if (offset.Identity()) {
            DDX_Text(exchange, id, end);
            return;
        }
        double value = offset.ToData(end);
        DDX_Text(exchange, id, value);
        if (exchange->m_bSaveAndValidate)
            end = offset.ToView(value);
    };
    if (TimeOnX()) {
        ExchangeTimeEnd(exchange, IDC_XMAX, m_xMax);
        ExchangeTimeEnd(exchange, IDC_XMIN, m_xMin);
    } else {
        exchangeEnd(IDC_XMAX, m_xMax, m_xOffset);
        exchangeEnd(IDC_XMIN, m_xMin, m_xOffset);
    }
    exchangeEnd(IDC_YMAX, m_yMax, m_yOffset);
    exchangeEnd(IDC_YMIN, m_yMin, m_yOffset);
    DDX_Text(exchange, IDC_READOUT, m_readout);
}

void CGraphDialog::ExchangeTimeEnd(CDataExchange* exchange, int id, float& end)
{
    // The coarsest text that reads back to the same end.
    const auto toText = [this](float view) {
        return TimeTextReadingBack(m_xOffset.ToData(view), [this, view](double back) {
            return m_xOffset.ToView(back) == view;
        });
    };
    // A date and time, or seconds since 1970 as a number.
    const auto fromText = [this](const std::string& text, float& view) {
        double seconds = 0.0;
        if (!TimeFromText(text, seconds) && !BoxTextToDouble(text, seconds))
            return false;
        const float read = m_xOffset.ToView(seconds);
        if (!std::isfinite(read))
            return false;
        view = read;
        return true;
    };
    DDX_TextAs(exchange, id, end, toText, fromText, kNotATimeMessage);
}

int CGraphDialog::SetData(float* xValues, float* yValues, int count, const char* options)
{
    const std::size_t length = std::strlen(options);
    if (length > static_cast<std::size_t>(kMaxOptionsLength))
        return -1;
    // A caller's arrays hold the caller's floats, whatever was read into them before; only the
    // points of the window's own start read keep the values it read beside them.
    WriteSeries([&](SeriesStore& store) {
        // A caller's arrays are the one curve; the curves of a start read stay with it.
        if (!m_showsStartRead)
            store.DropMore();
        store.Lend(xValues, yValues);
        if (!store.ShowArrays(xValues, yValues, count, m_showsStartRead, Logs()))
            m_xTime = false;
    });
    m_showsStartRead = false;
    std::memcpy(m_options, options, length + 1);
    PrepareNewWindow();
    return DoModal();
}

void CGraphDialog::UseReadOptions(std::optional<int> maxPoints, const DataReadOptions& options)
{
    if (maxPoints)
        m_maxPoints = *maxPoints;
    m_readOptions = options;
    m_gapsAtNaN = options.gaps;
}

DataFileRead CGraphDialog::ReadStartFile(const char* path, float* xValues, float* yValues,
                                         std::string& error)
{
    std::snprintf(m_filePath, sizeof m_filePath, "%s", path);
    if (ReadsIntoOwnArrays())
        return ReadIntoOwnArrays(error);
    std::vector<double> xExact(kMaxDataPoints);
    std::vector<double> yExact(kMaxDataPoints);
    const DataFileRead read =
        ReadAndCountDataFile(m_filePath, 0, xValues, yValues, xExact.data(), yExact.data(),
                             kMaxDataPoints, ExactReadOptions());
    if (read.stored > 0) {
        WriteSeries([&](SeriesStore& store) {
            store.TakeRead(xValues, yValues, read.stored, std::move(xExact), std::move(yExact),
                           read.report.blockStarts, m_readOptions.allBlocks);
            NameCurve(0, m_filePath, read.report, m_readOptions.yColumn);
        });
        TakeTimeAxis(read.report);
    }
    return read;
}

DataFileRead CGraphDialog::ReadNamedStartFile(const char* path, float* xValues, float* yValues,
                                              std::string& error)
{
    if (!NamesDataStream(path))
        return ReadStartFile(path, xValues, yValues, error);
    std::snprintf(m_filePath, sizeof m_filePath, "%s", path);
    std::string problem;
    const int descriptor = OpenDataStream(path, problem);
    if (descriptor < 0) {
        error = problem;
        return {};
    }
    return ReadStreamIntoOwnArrays(descriptor, error);
}

int CGraphDialog::RunOnStartPoints(float* xValues, float* yValues, int count, const char* options)
{
    // Points read into the window's own arrays are shown from there; the caller's stay the
    // window's for a start without points.
    const bool own = count > 0 && (ReadsIntoOwnArrays() || m_startedOwn);
    m_showsStartRead = true;
    return SetData(own ? m_ownedX.data() : xValues, own ? m_ownedY.data() : yValues, count,
                   options);
}

void CGraphDialog::ShowStartPoints(float* xValues, float* yValues, int count, const char* options)
{
    const bool own = count > 0 && (ReadsIntoOwnArrays() || m_startedOwn);
    WriteSeries([&](SeriesStore& store) {
        store.ShowArrays(own ? m_ownedX.data() : xValues, own ? m_ownedY.data() : yValues, count,
                         true, Logs());
    });
    std::snprintf(m_options, sizeof m_options, "%s", options);
}

void CGraphDialog::ShowFirstSeries()
{
    const Series& first = m_store.First();
    m_xValues = first.x;
    m_yValues = first.y;
    m_count = first.count;
    m_sweepBreaks = first.blockStarts;
    m_xOffset = first.xDrawn;
    m_yOffset = first.yDrawn;
    if (m_store.Changes() != m_storeChangesShown) {
        m_storeChangesShown = m_store.Changes();
        NoteDataChanged();
    }
    ShowMoreSeries();
}

// The plot area follows the client area: 80 pixels on the left, 15 on the right, m_top
// above and 30 below. The first size message comes before anything is drawn; only later
// ones replot, and they keep the ranges shown.
void CGraphDialog::OnSize(UINT, int cx, int cy)
{
    Default();
    m_width = cx - (kPlotLeft + kPlotRightMargin);
    m_height = cy - m_top - kPlotBottomMargin;
    // The view is the one the user chose, only fitted to the new size: no step in the history.
    ViewChange unrecorded(*this, false);
    if (!m_beforeFirstPaint)
        OnReplot();
}

void CGraphDialog::OnReplot()
{
    ViewChange change(*this);
    const AxisRanges shown = CurrentRanges();
    // A box that does not hold a finite float has said so and focused itself; it and the
    // boxes after it keep their members, which are always finite floats.
    UpdateData(TRUE);
    // A pair typed the wrong way round is taken in order.
    if (m_xMin > m_xMax)
        std::swap(m_xMin, m_xMax);
    if (m_yMin > m_yMax)
        std::swap(m_yMin, m_yMax);
    SetAxisRangesOrKeep(CurrentRanges(), shown);
    UpdateData(FALSE);
    KeepRanges();
    m_needsPaint = 1;
    OnPaint();
}

void CGraphDialog::OnFull()
{
    ViewChange change(*this);
    RangeFromData();
    m_needsPaint = 1;
    OnPaint();
}

CGraphDialog::AxisRanges CGraphDialog::CurrentRanges() const
{
    return {m_xMin, m_xMax, m_yMin, m_yMax};
}

bool CGraphDialog::TakeRanges(const AxisRanges& r)
{
    const bool ordered = r.xMin < r.xMax && r.yMin < r.yMax;  // false for a NaN, too
    if (!ordered || !std::isfinite(r.xMin) || !std::isfinite(r.xMax) || !std::isfinite(r.yMin) ||
        !std::isfinite(r.yMax))
        return false;
    // The scales come from the stored 32-bit ends, and are stored as floats themselves.
    const float xScale = static_cast<float>(m_width / (static_cast<double>(r.xMax) - r.xMin));
    const float yScale = static_cast<float>(-m_height / (static_cast<double>(r.yMax) - r.yMin));
    // A range a few float steps wide near zero gives a scale beyond the float range.
    if (!std::isfinite(xScale) || !std::isfinite(yScale))
        return false;
    m_xMin = r.xMin;
    m_xMax = r.xMax;
    m_yMin = r.yMin;
    m_yMax = r.yMax;
    m_xScale = xScale;
    m_yScale = yScale;
    return true;
}

void CGraphDialog::SetAxisRangesOrKeep(const AxisRanges& wanted, const AxisRanges& fallback)
{
    SetAxisRanges(wanted.xMin, wanted.xMax, wanted.yMin, wanted.yMax);
    const AxisRanges result = CurrentRanges();
    if (!TakeRanges(result))
        TakeRanges(fallback);
}

void CGraphDialog::KeepRanges()
{
    if (HasOption('&'))
        return;
    const std::size_t length = std::strlen(m_options);
    if (length + 1 < sizeof m_options) {
        m_options[length] = '&';
        m_options[length + 1] = '\0';
    }
}

void CGraphDialog::RangeFromData()
{
    char* amp = std::strchr(m_options, '&');
    if (amp != nullptr)
        std::memmove(amp, amp + 1, std::strlen(amp + 1) + 1);
}

void CGraphDialog::OnOK()
{
    if (!m_keepOpen) {
        CPlotView::OnOK();
        return;
    }
    // Enter confirms what was typed into the boxes, as Replot does.
    OnReplot();
}

void CGraphDialog::OnCancel()
{
    if (!m_keepOpen || m_closing) {
        CPlotView::OnCancel();
        return;
    }
    // Escape lets go of a drag: a zoom rectangle begun is forgotten, with its press mark,
    // and a pan ends where it is.
    if (m_downX != 0 || m_downY != 0) {
        XorCross(m_downX, m_downY);
        m_downX = 0;
        m_downY = 0;
    }
    EndPan();
}

LRESULT CGraphDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The close box's close comes here as WM_CLOSE, and ends in IDCANCEL as Escape does.
    if (message != WM_CLOSE)
        return CPlotView::DefWindowProc(message, wParam, lParam);
    m_closing = true;
    const LRESULT result = CPlotView::DefWindowProc(message, wParam, lParam);
    m_closing = false;
    return result;
}

void CGraphDialog::OnPreferences()
{
    if (FindMenuEntry(IDM_PREFERENCES) == nullptr)
        return;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SYSCOMMAND, IDM_PREFERENCES, 0);
}
