#pragma once
// Message boxes as QMessageBox, and the name Qt knows the application by.

#include <string>

#include "platform/Types.h"

class CWnd;

// Runs a QMessageBox modally over the parent's top-level window; returns IDOK, IDCANCEL,
// IDYES or IDNO.
int RunQtMessageBox(CWnd* parent, const std::string& text, const std::string& caption, UINT type);
std::string QtApplicationName();
