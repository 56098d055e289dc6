// The open/save file dialog and the conversion of its filter text.

#include "platform/FileDialog.h"

#include <algorithm>

#include "platform/WindowHost.h"

// Carries a file dialog's settings from construction, through a modal run, to the path getters.
// DoModal parses the bar-separated filter, hands the backend a request and stores the answer; the
// getters only read that stored state, so before the first run they give the initial name.
// FileFilterToQtFilter joins a parsed filter list into the text Qt takes. Null strings passed at
// construction become empty ones.
CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName,
                         DWORD flags, LPCTSTR filter, CWnd* parent)
    : m_openFileDialog(openFileDialog),
      m_defaultExtension(defaultExtension ? defaultExtension : ""),
      m_fileName(fileName ? fileName : ""), m_flags(flags), m_filter(filter ? filter : ""),
      m_pParentWnd(parent), m_chosenPath(m_fileName)
{}

int CFileDialog::DoModal()
{
    std::vector<FileFilter> filters = ParseFileFilter(m_filter);
    FileDialogRequest request;
    request.open = m_openFileDialog != FALSE;
    request.title = m_openFileDialog ? "Open" : "Save As";
    // The program may spell the extension with its dot; the backend's request carries it
    // without.
    request.defaultExtension = m_defaultExtension;
    if (!request.defaultExtension.empty() && request.defaultExtension.front() == '.')
        request.defaultExtension.erase(0, 1);
    request.initialPath = m_fileName;
    // The request points at the locals `filters` and `more`, so it must not outlive this call.
    request.filters = &filters;
    request.parent = m_pParentWnd;
    request.flags = m_flags;
    std::vector<std::string> more;
    if (request.open && (m_flags & OFN_ALLOWMULTISELECT))
        request.morePaths = &more;

    std::string chosen;
    // Cleared before the run, so a cancel leaves no extra paths from an earlier multiple choice.
    m_morePaths.clear();
    if (RunFileDialog(request, chosen)) {
        m_chosenPath = chosen;
        m_morePaths = std::move(more);
        return IDOK;
    }
    m_chosenPath = m_fileName;
    return IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_chosenPath); }

std::vector<CString> CFileDialog::GetPathNames() const
{
    std::vector<CString> paths{CString(m_chosenPath)};
    for (const std::string& path : m_morePaths)
        paths.emplace_back(path);
    return paths;
}

std::vector<FileFilter> ParseFileFilter(const std::string& filter)
{
    // Description and patterns alternate between bars; an empty description ("||") ends the
    // list, and a description with no patterns after it is dropped.
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= filter.size()) {
        // With no bar left, npos is clamped to the size: the rest becomes the last part and
        // `start` passes the end. "A|*.a||" gives "A", "*.a", "", "".
        const std::string::size_type bar = std::min(filter.find('|', start), filter.size());
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Written as i + 1 so that an unpaired last part is never read as a pair.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        if (!parts[i + 1].empty())
            filters.push_back({parts[i], parts[i + 1]});
    }
    return filters;
}

namespace {

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test must come first, or the unsigned subtraction would wrap.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// {"Data", "*.a;*.b"} becomes "Data (*.a *.b)"; an empty list gives an empty string.
std::string FileFilterToQtFilter(const std::vector<FileFilter>& filters)
{
    std::string result;
    for (const FileFilter& filter : filters) {
        // Qt's file dialog reads the patterns from the last brackets, separated by blanks.
        std::string patterns = filter.patterns.empty() ? "*" : filter.patterns;
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        const std::string bracketed = "(" + patterns + ")";
        if (!result.empty())
            result += ";;";
        result += filter.description;
        if (!EndsWith(filter.description, bracketed) &&
            !EndsWith(filter.description, "(" + filter.patterns + ")"))
            result += " " + bracketed;
    }
    return result;
}
