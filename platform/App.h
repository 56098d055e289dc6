#pragma once
// The application object and process-wide helpers.

#include "platform/CommandLine.h"
#include "platform/Gdi.h"
#include "platform/MessageMap.h"
#include "platform/String.h"
#include "platform/Window.h"

class CWinApp : public CCmdTarget {
public:
    // There is one application object; constructing it makes it the one AfxGetApp returns.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    DECLARE_MESSAGE_MAP()

    // Looks at m_commandLine before any window system is asked for: returns 0 to go on, or the
    // exit status the process ends with at once, having said why on stderr.
    virtual int CheckCommandLine();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Runs InitInstance; when it returns FALSE the application ends with ExitInstance's code.
    virtual int Run();

    HICON LoadIcon(UINT id) const;
    void OnHelp();
    void Enable3dControls() {}

    CWnd* m_pMainWnd = nullptr;
    CString m_appName;                 // from the version block's product name when not given
    CommandLineOptions m_commandLine;  // set by the entry before CheckCommandLine
};

CWinApp* AfxGetApp();
void AfxEnableControlContainer();
int GetSystemMetrics(int index);
