#include "app/GraphApp.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "app/Export.h"
#include "app/MainDialog.h"
#include "app/Resources.h"
#include "data/DataStream.h"
#include "data/TimeScan.h"
#include "platform/Picture.h"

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

namespace {

// The status of a wrong option, as the command line's own refusals end with.
constexpr int kWrongOptionStatus = 2;

}  // namespace

int CGraphApp::CheckCommandLine()
{
    // A time format the readers cannot follow is refused as a wrong option is.
    if (m_commandLine.timeFormat) {
        const std::string problem = timescan::FormatProblem(*m_commandLine.timeFormat);
        if (!problem.empty()) {
            std::fprintf(stderr, "%sbad --time-format '%s': %s\n", kMessagePrefix,
                         m_commandLine.timeFormat->c_str(), problem.c_str());
            return kWrongOptionStatus;
        }
    }
    if (m_commandLine.exportPath && !PictureFormatOf(*m_commandLine.exportPath)) {
        std::fprintf(stderr, "%scannot write %s: %s\n", kMessagePrefix,
                     m_commandLine.exportPath->c_str(), kUnknownPictureFormat);
        return 1;
    }
    if (!m_commandLine.dataFile)
        return 0;
    const std::string& path = *m_commandLine.dataFile;
    // A stream the user named is read as one; anything else must be a file the reader opens.
    const std::string problem = !FitsFilePath(path.size()) ? std::string(kNameTooLong)
                                : NamesDataStream(path.c_str())
                                    ? DataStreamOpenProblem(path.c_str())
                                    : DataFileOpenProblem(path.c_str());
    if (problem.empty())
        return 0;
    std::fprintf(stderr, "%scannot read %s: %s\n", kMessagePrefix, path.c_str(), problem.c_str());
    return 1;
}

BOOL CGraphApp::InitInstance()
{
    if (AfxGetResourceTable() == nullptr)
        AfxSetResourceTable(&TrazelResources());

    AfxEnableControlContainer();
    Enable3dControls();

    if (m_commandLine.exportPath) {
        m_exitStatus = ExportPicture(m_commandLine, m_pointLimit);
        return FALSE;
    }

    {
        CMainDialog dialog(nullptr);
        if (m_commandLine.dataFile)
            dialog.m_startupFile = *m_commandLine.dataFile;
        dialog.m_startOptions = m_commandLine;
        dialog.UseReadOptions(m_commandLine);
        dialog.m_graph.m_pointLimit = m_pointLimit;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        if (!dialog.m_readError.empty())
            m_exitStatus = 1;
        // The dialog goes at the end of this block; nothing may find it as the main window
        // after that.
        m_pMainWnd = nullptr;
    }
    return FALSE;
}
