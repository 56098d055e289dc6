// The main dialog's, the About box's and the Preferences dialog's templates.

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

constexpr DWORD kPreferenceBox = WS_TABSTOP;
constexpr ControlTemplate kPreferencesControls[] = {
    {IDC_PREF_CLIP, ControlKind::CheckBox, "&Clip the curve, dots and markers to the frame", 7, 7,
     200, 10, kPreferenceBox},
    {IDC_PREF_KEEP_OPEN, ControlKind::CheckBox,
     "&Enter in a range box replots; Escape keeps the window open", 7, 20, 200, 10, kPreferenceBox},
    {IDC_PREF_PRECISE, ControlKind::CheckBox, "&Readout with the digits that tell pixels apart", 7,
     33, 200, 10, kPreferenceBox},
    {IDC_PREF_LIGHT, ControlKind::CheckBox, "&Light background for print", 7, 46, 200, 10,
     kPreferenceBox},
    {IDC_PREF_LOG_VALUES, ControlKind::CheckBox, "Log axes in &values, keeping the view", 7, 59,
     200, 10, kPreferenceBox},
    {IDC_PREF_REMEMBER, ControlKind::CheckBox,
     "Re&member the last file, the window's size and view", 7, 72, 200, 10, kPreferenceBox},
    {IDC_PREF_AXIS_NAMES, ControlKind::CheckBox, "Name the &axes from the file's header", 7, 85,
     200, 10, kPreferenceBox},
    {IDC_STATIC, ControlKind::Static, "&Dot and marker size (1-3 pixels):", 7, 101, 150, 10,
     WS_GROUP},
    {IDC_PREF_DOT_SIZE, ControlKind::Edit, "", 160, 100, 20, 12,
     WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDOK, ControlKind::DefPushButton, "OK", 103, 121, 50, 14, WS_GROUP | WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 157, 121, 50, 14, WS_TABSTOP},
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

constinit const DialogTemplate kPreferencesTemplate = {
    IDD_PREFERENCES,
    "Preferences",
    214,
    142,
    8,
    "MS Sans Serif",
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    kPreferencesControls,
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
