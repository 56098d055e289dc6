#pragma once
// The main dialog's and the About box's templates (the graph window's: app/GraphTemplate.h).

#include "platform/DialogTemplate.h"

extern const DialogTemplate kMainTemplate;   // IDD_MAIN
extern const DialogTemplate kAboutTemplate;  // IDD_ABOUT
