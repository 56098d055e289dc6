#include "app/GraphApp.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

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
    // More curves than a plot draws are refused as a wrong option is, never cut.
    const std::size_t files = 1 + m_commandLine.moreFiles.size();
    const std::size_t curves = files * (1 + m_commandLine.moreYColumns.size());
    const std::string tooMany = CGraphDialog::TooManyCurvesMessage(
        static_cast<int>(std::min<std::size_t>(curves, INT_MAX)));
    if (!tooMany.empty()) {
        std::fprintf(stderr, "%s%s\n", kMessagePrefix, tooMany.c_str());
        return kWrongOptionStatus;
    }
    if (!m_commandLine.dataFile)
        return 0;
    // Every file named must be there to read.
    std::vector<std::string> paths{*m_commandLine.dataFile};
    paths.insert(paths.end(), m_commandLine.moreFiles.begin(), m_commandLine.moreFiles.end());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        // A stream the user named first is read as one; anything else must be a file the
        // reader opens.
        const std::string problem = !FitsFilePath(path.size()) ? std::string(kNameTooLong)
                                    : i == 0 && NamesDataStream(path.c_str())
                                        ? DataStreamOpenProblem(path.c_str())
                                        : DataFileOpenProblem(path.c_str());
        if (!problem.empty()) {
            std::fprintf(stderr, "%scannot read %s: %s\n", kMessagePrefix, path.c_str(),
                         problem.c_str());
            return 1;
        }
    }
    return 0;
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
