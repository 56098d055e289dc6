/*
 * Ties the About box to its dialog template, naming no parent window.
 */
#include "app/AboutDialog.h"

#include "app/ResourceIds.h"

CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUT, nullptr) {}
