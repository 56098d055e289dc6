// The main dialog's and the About box's templates.

#include "app/Templates.h"

#include "app/ResourceIds.h"

namespace {

// The icon control names its picture by the icon id IDR_MAINICON, as text.
constexpr ControlTemplate kAboutControls[] = {
    {IDC_STATIC, ControlKind::Icon, "128", 11, 17, 20, 20, 0},
    {IDC_STATIC, ControlKind::Static, "Trazel Version 1.0", 40, 10, 119, 8, WS_GROUP},
    {IDC_STATIC, ControlKind::Static, "Plots x-y data from text files", 40, 25, 119, 8, WS_GROUP},
    {IDOK, ControlKind::DefPushButton, "OK", 178, 7, 32, 14, WS_GROUP | WS_TABSTOP},
};

constexpr ControlTemplate kMainControls[] = {
    {IDC_GRAPH, ControlKind::PushButton, "&Graph", 128, 7, 50, 14, WS_TABSTOP},
    {IDC_EXIT, ControlKind::PushButton, "E&xit", 128, 71, 50, 14, WS_TABSTOP},
};

}  // namespace

constinit const DialogTemplate kAboutTemplate = {
    IDD_ABOUT,
    "About Trazel",
    217,
    55,
    8,
    "MS Sans Serif",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    kAboutControls,
};

// Visible, and in the task bar: in ordinary use it is never shown, since the graph window
// runs and ends it while it initialises, but when it is, it stands as the application.
constinit const DialogTemplate kMainTemplate = {
    IDD_MAIN,
    "Trazel",
    185,
    92,
    10,
    "System",
    DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_EX_APPWINDOW,
    kMainControls,
};
