#pragma once
// The main dialog's, the About box's and the Preferences dialog's templates (the graph window's:
// app/GraphTemplate.h).

#include "platform/DialogTemplate.h"

extern const DialogTemplate kMainTemplate;         // IDD_MAIN
extern const DialogTemplate kAboutTemplate;        // IDD_ABOUT
extern const DialogTemplate kPreferencesTemplate;  // IDD_PREFERENCES
