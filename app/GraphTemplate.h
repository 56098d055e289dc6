#pragma once
// The graph window's dialog template.

#include "platform/DialogTemplate.h"

extern const DialogTemplate kGraphTemplate;  // IDD_GRAPH, graph/ builds its window from it
