#pragma once
// Resource and control ids of the program (the graph window's own are in graph/GraphIds.h).

#include "graph/GraphIds.h"
#include "platform/Types.h"

inline constexpr UINT IDD_ABOUT = 100;
inline constexpr UINT IDS_ABOUT = 101;
inline constexpr UINT IDD_MAIN = 102;
inline constexpr UINT IDR_MAINICON = 128;
inline constexpr UINT IDD_PREFERENCES = 103;
inline constexpr UINT IDS_PREFERENCES = 104;

inline constexpr int IDC_GRAPH = 1000;
inline constexpr int IDC_EXIT = 1001;
// The Preferences dialog's controls.
inline constexpr int IDC_PREF_CLIP = 1100;
inline constexpr int IDC_PREF_KEEP_OPEN = 1101;
inline constexpr int IDC_PREF_PRECISE = 1102;
inline constexpr int IDC_PREF_LIGHT = 1103;
inline constexpr int IDC_PREF_DOT_SIZE = 1104;
inline constexpr int IDC_PREF_LOG_VALUES = 1105;
inline constexpr int IDC_PREF_REMEMBER = 1106;
inline constexpr int IDC_PREF_AXIS_NAMES = 1107;

// System-menu command of the About entry. The Preferences entry's, IDM_PREFERENCES, is the
// graph window's (graph/GraphDialog.h), which sends it here from its key too.
inline constexpr UINT IDM_ABOUT = 0x0010;
