// The application object and the process-wide helpers.

#include "platform/App.h"

#include "platform/Resources.h"

namespace {

// The one application object of the process.
CWinApp* g_application = nullptr;

// The product name of the version block, when the program has handed its resources over.
const char* VersionProductName()
{
    const ResourceTable* table = AfxGetResourceTable();
    return table && table->version ? table->version->productName : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR appName) : m_appName(appName) { g_application = this; }

CWinApp::~CWinApp()
{
    if (g_application == this)
        g_application = nullptr;
}

int CWinApp::CheckCommandLine() { return 0; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run()
{
    // The application object is built before the resources are handed over, so its name is
    // derived here.
    if (m_appName.IsEmpty()) {
        if (const char* name = VersionProductName())
            m_appName = name;
    }
    // A program whose InitInstance returns TRUE would enter its main loop here; ours runs
    // everything inside InitInstance, so both ways end with ExitInstance.
    InitInstance();
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const { return FindIconResource(id); }

void CWinApp::OnHelp()
{
    // There is no help file; the command does nothing.
}

CWinApp* AfxGetApp() { return g_application; }

void AfxEnableControlContainer() {}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    default:
        return 0;
    }
}
