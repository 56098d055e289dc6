#pragma once
// The program's dialog templates.

#include "platform/DialogTemplate.h"

extern const DialogTemplate kGraphTemplate;  // IDD_GRAPH, graph/ builds its window from it
extern const DialogTemplate kMainTemplate;   // IDD_MAIN
extern const DialogTemplate kAboutTemplate;  // IDD_ABOUT
