#pragma once
// Dialog templates as data: caption, size in dialog units, font, style, and the controls with
// id, kind, text, position and size. Dialog units become pixels by the usual 4 x 8
// dialog-unit convention: x = dlu * baseX / 4 and y = dlu * baseY / 8, rounded to nearest;
// for the 8-point "MS Sans Serif" font baseX is 6 and baseY is 13.

#include <span>

#include "platform/Types.h"

enum class ControlKind {
    Static,  // left-aligned static text
    Edit,    // single-line edit box, border, scrolls sideways
    PushButton,
    DefPushButton,  // the dialog's default push button
    CheckBox,       // automatic check box: flips its own mark on a click
    Icon,           // static picture of an icon resource; text holds the icon id as decimal
};

// Style bits our templates use (the values are ours).
inline constexpr DWORD DS_MODALFRAME = 0x0001;
inline constexpr DWORD WS_CAPTION = 0x0002;
inline constexpr DWORD WS_SYSMENU = 0x0004;
inline constexpr DWORD WS_MINIMIZEBOX = 0x0008;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x0010;
inline constexpr DWORD WS_VISIBLE = 0x0020;
inline constexpr DWORD WS_POPUP = 0x0040;
inline constexpr DWORD DS_3DLOOK = 0x0080;
inline constexpr DWORD WS_EX_APPWINDOW = 0x0100;   // stands in the task bar
inline constexpr DWORD WS_EX_STATICEDGE = 0x0200;  // sunken edge (controls)
inline constexpr DWORD WS_TABSTOP = 0x0400;
inline constexpr DWORD WS_GROUP = 0x0800;
inline constexpr DWORD ES_AUTOHSCROLL = 0x1000;
inline constexpr DWORD WS_BORDER = 0x2000;

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;  // dialog units
    DWORD style;
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    int cx, cy;  // dialog units
    int fontPoints;
    const char* fontFace;
    DWORD style;
    std::span<const ControlTemplate> controls;
};

struct DialogUnits {
    int baseX;
    int baseY;
};
// The base units of a template's font: 6 x 13 for 8-point "MS Sans Serif", 8 x 16 for the
// 10-point "System" font, and 6 x 13 for anything else.
DialogUnits DialogBaseUnits(const DialogTemplate& dialog);
int DluToPixelsX(int dlu, DialogUnits units);
int DluToPixelsY(int dlu, DialogUnits units);
// A control's rectangle in client pixels.
CRect ControlRectPixels(const ControlTemplate& control, DialogUnits units);
// The client size in pixels.
CSize DialogClientSize(const DialogTemplate& dialog);
