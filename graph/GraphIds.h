#pragma once
// Ids of the graph window's template and controls. The template itself is a resource of the
// application (app/); the window finds it by id.

#include "platform/Types.h"

inline constexpr UINT IDD_GRAPH = 129;

inline constexpr int IDC_XMAX = 1002;
inline constexpr int IDC_XMIN = 1003;
inline constexpr int IDC_YMAX = 1004;
inline constexpr int IDC_YMIN = 1005;
inline constexpr int IDC_REPLOT = 1008;
inline constexpr int IDC_READOUT = 1011;
inline constexpr int IDC_FULL = 1012;
inline constexpr int IDC_ZOOMOUT = 1013;
inline constexpr int IDC_ZOOMIN = 1014;
inline constexpr int IDC_DATA = 1016;
inline constexpr int IDC_LOGY = 1018;
inline constexpr int IDC_LOGX = 1019;
inline constexpr int IDC_ORIGIN = 1020;
inline constexpr int IDC_LOCK = 1021;
inline constexpr int IDC_DOTS = 1022;

// The window's own right-button menu group and its keys. System-menu commands keep their low
// four bits clear; these follow the owner's About (0x0010).
inline constexpr UINT IDM_COPY_PICTURE = 0x0020;
inline constexpr UINT IDM_SAVE_PICTURE = 0x0030;
// Following the data file as it grows, in a group of its own, checked while it goes on.
inline constexpr UINT IDM_FOLLOW_FILE = 0x0040;
// Their texts are string resources of the application.
inline constexpr UINT IDS_COPY_PICTURE = 140;
inline constexpr UINT IDS_SAVE_PICTURE = 141;
inline constexpr UINT IDS_FOLLOW_FILE = 142;

// Commands that only keys send (the window's accelerators), past every id of the template and
// of the menu: moving the view and going back and forward through the views it has shown.
inline constexpr UINT ID_VIEW_BACK = 0x8001;
inline constexpr UINT ID_VIEW_FORWARD = 0x8002;
inline constexpr UINT ID_PAN_LEFT = 0x8003;
inline constexpr UINT ID_PAN_RIGHT = 0x8004;
inline constexpr UINT ID_PAN_UP = 0x8005;
inline constexpr UINT ID_PAN_DOWN = 0x8006;

// Commands of keys alone, in no menu: the grid (Ctrl+G). Above the system-menu range's low
// ids, so that they never meet an entry of the right-button menu.
inline constexpr UINT IDM_TOGGLE_GRID = 0x8100;
// The legend (L), and each of the first nine curves (1 to 9), shown or hidden.
inline constexpr UINT ID_TOGGLE_LEGEND = 0x8101;
inline constexpr UINT ID_TOGGLE_CURVE_1 = 0x8110;
