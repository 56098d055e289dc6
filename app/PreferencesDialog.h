#pragma once
// The Preferences dialog: a check box for each preference that is on or off, the dot size in
// a box, OK and Cancel. It shows m_preferences and, after OK, holds what was chosen.

#include "app/Preferences.h"
#include "platform/Dialog.h"

// The text of the dot-size box as a size, 1 to 3 alone (blanks around it allowed); 0 for
// anything else.
int DotSizeFromText(const char* text);

class CPreferencesDialog : public CDialog {
public:
    explicit CPreferencesDialog(const Preferences& preferences, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Takes the boxes; a dot size that is not 1, 2 or 3 gets a message and the box, and the
    // dialog stays.
    void OnOK() override;

    Preferences m_preferences;
};
