#pragma once
// The About box: the icon, the program's name and version and one line on what it does.

#include "platform/Dialog.h"

class CAboutDialog : public CDialog {
public:
    CAboutDialog();
};
