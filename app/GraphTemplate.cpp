// The graph window's template: the control strip along the top of the client area, the plot
// below it. Positions and sizes are dialog units of 8-point "MS Sans Serif"; the order of the
// controls is also the tab order.

#include "app/GraphTemplate.h"
#include "graph/GraphIds.h"

namespace {

constexpr DWORD kLabel = WS_VISIBLE | WS_GROUP;
constexpr DWORD kRangeBox = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
// The readout is an ordinary edit box with a sunken edge; it is not read-only.
constexpr DWORD kReadoutBox = kRangeBox | WS_EX_STATICEDGE;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kCheckBox = WS_VISIBLE | WS_TABSTOP;

constexpr ControlTemplate kGraphControls[] = {
    {IDC_STATIC, ControlKind::Static, "x min", 339, 3, 24, 8, kLabel},
    {IDC_XMAX, ControlKind::Edit, "", 371, 12, 40, 12, kRangeBox},
    {IDC_XMIN, ControlKind::Edit, "", 329, 12, 40, 12, kRangeBox},
    {IDC_YMAX, ControlKind::Edit, "", 286, 3, 40, 12, kRangeBox},
    {IDC_YMIN, ControlKind::Edit, "", 286, 15, 40, 12, kRangeBox},
    {IDC_STATIC, ControlKind::Static, "y max", 263, 3, 19, 8, kLabel},
    {IDC_STATIC, ControlKind::Static, "y min", 265, 17, 17, 8, kLabel},
    {IDC_STATIC, ControlKind::Static, "x max", 377, 3, 24, 8, kLabel},
    {IDC_REPLOT, ControlKind::PushButton, "Replot", 445, 3, 29, 14, kButton},
    {IDC_READOUT, ControlKind::Edit, "", 7, 3, 219, 12, kReadoutBox},
    {IDC_FULL, ControlKind::PushButton, "Full", 421, 3, 20, 11, kButton},
    {IDC_ZOOMOUT, ControlKind::PushButton, "<<", 421, 14, 10, 12, kButton},
    {IDC_DATA, ControlKind::PushButton, "Data", 230, 3, 29, 14, kButton},
    {IDC_ZOOMIN, ControlKind::PushButton, ">>", 431, 14, 10, 12, kButton},
    {IDC_LOGY, ControlKind::CheckBox, "log y", 7, 16, 31, 10, kCheckBox},
    {IDC_LOGX, ControlKind::CheckBox, "log x", 43, 16, 31, 10, kCheckBox},
    {IDC_ORIGIN, ControlKind::CheckBox, "Include Origin", 78, 16, 59, 10, kCheckBox},
    {IDC_LOCK, ControlKind::CheckBox, "Lock to curve", 138, 16, 60, 10, kCheckBox},
    {IDC_DOTS, ControlKind::CheckBox, "Dots", 199, 16, 31, 10, kCheckBox},
};

// No sizing border: the window changes size only by maximising, minimising and restoring.
// Hidden until its run shows it; in the task bar as the program's window.
constexpr DWORD kGraphStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                              DS_MODALFRAME | DS_3DLOOK | WS_EX_APPWINDOW;

}  // namespace

const DialogTemplate kGraphTemplate = {
    IDD_GRAPH, "Graph", 481, 298, 8, "MS Sans Serif", kGraphStyle, kGraphControls,
};
