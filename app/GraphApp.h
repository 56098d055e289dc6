#pragma once
// The application object: runs the main dialog once and then lets the program end.

#include <cstddef>

#include "platform/App.h"

class CGraphApp : public CWinApp {
public:
    // Hands the program's resource table to the layer before the base is built, so that the
    // framework finds the version block, templates, strings and icons from the start.
    CGraphApp();

    DECLARE_MESSAGE_MAP()

    // A data file named on the command line must be one the reader can open, and its name
    // must fit the graph window's path; a picture to export must name a format we write;
    // otherwise the program ends with 1, saying why.
    int CheckCommandLine() override;
    // Runs the main dialog modally, on the data file of the command line when one was named;
    // returns FALSE so that no message loop follows.
    // With --export, draws the picture instead (see app/Export.h) and ends with its status.
    BOOL InitInstance() override;
    int ExitInstance() override { return m_exitStatus; }

    int m_exitStatus = 0;
    // The most points a read of the program's may allocate (the graph window's m_pointLimit);
    // 0 for what memory holds. Tests set it to meet a file that does not fit.
    std::size_t m_pointLimit = 0;
};
