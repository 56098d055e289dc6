#pragma once
// The open/save file dialog. The filter is "Description|pattern|...||", as the program
// spells it; it is shown as "Description (pattern);;...". After Cancel, GetPathName gives
// the initial file name.

#include <string>
#include <vector>

#include "platform/String.h"
#include "platform/Window.h"

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = 0, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
    // IDOK when a file was chosen, IDCANCEL otherwise.
    int DoModal();
    CString GetPathName() const;
    // With OFN_ALLOWMULTISELECT: every file chosen, the first being GetPathName's; after
    // Cancel, the initial name alone.
    std::vector<CString> GetPathNames() const;

    BOOL m_openFileDialog;
    std::string m_defaultExtension;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    CWnd* m_pParentWnd;
    std::string m_chosenPath;
    std::vector<std::string> m_morePaths;
};

struct FileFilter {
    std::string description;
    std::string patterns;  // "*.dat" or "*.a;*.b"
};
// "A|*.a|B|*.b||" -> {{"A", "*.a"}, {"B", "*.b"}}.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);
// {{"A", "*.a"}, {"B", "*.b"}} -> "A (*.a);;B (*.b)"; a description that already ends in its
// patterns in brackets is not given them twice.
std::string FileFilterToQtFilter(const std::vector<FileFilter>& filters);
