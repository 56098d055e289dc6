#include "app/GraphApp.h"

#include "app/MainDialog.h"
#include "app/Resources.h"

namespace {

// Runs in the base's initialiser list: sets the table and gives the base no name of its own,
// so it derives one from the version block it can already see.
LPCTSTR UseProgramResources()
{
    AfxSetResourceTable(&TrazelResources());
    return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGraphApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CGraphApp::CGraphApp() : CWinApp(UseProgramResources()) {}

BOOL CGraphApp::InitInstance()
{
    if (AfxGetResourceTable() == nullptr)
        AfxSetResourceTable(&TrazelResources());

    AfxEnableControlContainer();
    Enable3dControls();

    {
        CMainDialog dialog(nullptr);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        // The dialog goes at the end of this block; nothing may find it as the main window
        // after that.
        m_pMainWnd = nullptr;
    }
    return FALSE;
}
