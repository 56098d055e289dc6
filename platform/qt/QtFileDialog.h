#pragma once
// The file dialog as Qt's own QFileDialog (see QtFileDialog.cpp for how it behaves).

#include <string>

#include "platform/WindowHost.h"

// Runs the dialog modally. True and the chosen path when the user accepted.
bool RunQtFileDialog(const FileDialogRequest& request, std::string& chosenPath);
