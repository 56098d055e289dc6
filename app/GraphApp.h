#pragma once
// The application object: runs the main dialog once and then lets the program end.

#include "platform/App.h"

class CGraphApp : public CWinApp {
public:
    // Hands the program's resource table to the layer before the base is built, so that the
    // framework finds the version block, templates, strings and icons from the start.
    CGraphApp();

    DECLARE_MESSAGE_MAP()

    // Runs the main dialog modally; returns FALSE so that no message loop follows.
    BOOL InitInstance() override;
};
