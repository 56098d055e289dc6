#pragma once
// The application object: runs the main dialog once and then lets the program end.

#include "platform/App.h"

class CGraphApp : public CWinApp {
public:
    // Hands the program's resource table to the layer before the base is built, so that the
    // framework finds the version block, templates, strings and icons from the start.
    CGraphApp();

    DECLARE_MESSAGE_MAP()

    // A data file named on the command line must be one the reader can open, and its name
    // must fit the graph window's path; otherwise the program ends with 1, saying why.
    int CheckCommandLine() override;
    // Runs the main dialog modally, on the data file of the command line when one was named;
    // returns FALSE so that no message loop follows.
    BOOL InitInstance() override;
};
