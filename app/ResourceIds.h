#pragma once
// Resource and control ids of the program (the graph window's own are in graph/GraphIds.h).

#include "graph/GraphIds.h"
#include "platform/Types.h"

inline constexpr UINT IDD_ABOUT = 100;
inline constexpr UINT IDS_ABOUT = 101;
inline constexpr UINT IDD_MAIN = 102;
inline constexpr UINT IDR_MAINICON = 128;

inline constexpr int IDC_GRAPH = 1000;
inline constexpr int IDC_EXIT = 1001;

// System-menu command of the About entry.
inline constexpr UINT IDM_ABOUT = 0x0010;
