/*
 * Moves a Preferences value into the dialog's controls and back out again. The constructor takes
 * the value into m_preferences, OnInitDialog shows it, and OnOK reads the controls into the same
 * member. OnOK tests the dot size before it assigns any field, so a refused OK leaves
 * m_preferences as it was. Nothing here writes the settings or changes a window.
 */
#include "app/PreferencesDialog.h"

#include <cstring>
#include <string>

#include "app/ResourceIds.h"

namespace {

constexpr char kBadDotSize[] = "The dot size is 1, 2 or 3 pixels.";

}  // namespace

int DotSizeFromText(const char* text)
{
    std::string size = text ? text : "";
    const std::size_t first = size.find_first_not_of(" \t");
    const std::size_t last = size.find_last_not_of(" \t");
    size = first == std::string::npos ? "" : size.substr(first, last - first + 1);
    // The size is taken as a single character from '1' to '3'. " 2 " is trimmed to "2" and gives
    // 2, while "02", "2.0", "4" and an empty box give 0, which is free to mean refused because no
    // valid size is 0.
    if (size.size() != 1 || size[0] < '0' + kMinDotSize || size[0] > '0' + kMaxDotSize)
        return 0;
    return size[0] - '0';
}

CPreferencesDialog::CPreferencesDialog(const Preferences& preferences, CWnd* parent)
    : CDialog(IDD_PREFERENCES, parent), m_preferences(preferences)
{}

BOOL CPreferencesDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_PREF_CLIP, m_preferences.clipToFrame ? 1 : 0);
    CheckDlgButton(IDC_PREF_KEEP_OPEN, m_preferences.keepOpen ? 1 : 0);
    CheckDlgButton(IDC_PREF_PRECISE, m_preferences.preciseReadout ? 1 : 0);
    CheckDlgButton(IDC_PREF_LIGHT, m_preferences.light ? 1 : 0);
    CheckDlgButton(IDC_PREF_LOG_VALUES, m_preferences.logValues ? 1 : 0);
    CheckDlgButton(IDC_PREF_AXIS_NAMES, m_preferences.axisNames ? 1 : 0);
    CheckDlgButton(IDC_PREF_REMEMBER, m_preferences.remember ? 1 : 0);
    if (CWnd* box = GetDlgItem(IDC_PREF_DOT_SIZE))
        box->SetWindowText(std::to_string(m_preferences.dotSize).c_str());
    return TRUE;
}

void CPreferencesDialog::OnOK()
{
    CString text;
    CWnd* box = GetDlgItem(IDC_PREF_DOT_SIZE);
    if (box)
        box->GetWindowText(text);
    // Without the box, text stays empty and reads as 0, so OK is refused then too.
    const int size = DotSizeFromText(text.GetString());
    if (size == 0) {
        MessageBox(kBadDotSize, "Preferences", MB_OK | MB_ICONWARNING);
        if (box)
            box->SetFocus();
        return;
    }
    m_preferences.clipToFrame = IsDlgButtonChecked(IDC_PREF_CLIP) != 0;
    m_preferences.keepOpen = IsDlgButtonChecked(IDC_PREF_KEEP_OPEN) != 0;
    m_preferences.preciseReadout = IsDlgButtonChecked(IDC_PREF_PRECISE) != 0;
    m_preferences.light = IsDlgButtonChecked(IDC_PREF_LIGHT) != 0;
    m_preferences.logValues = IsDlgButtonChecked(IDC_PREF_LOG_VALUES) != 0;
    m_preferences.axisNames = IsDlgButtonChecked(IDC_PREF_AXIS_NAMES) != 0;
    m_preferences.remember = IsDlgButtonChecked(IDC_PREF_REMEMBER) != 0;
    m_preferences.dotSize = size;
    EndDialog(IDOK);
}
