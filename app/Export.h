#pragma once
// trazel --export PATH: the graph window's paint pass, run on a window that is never shown,
// written as a picture.

#include <cstddef>

#include "platform/CommandLine.h"

// Reads the start-up data as the window's start does (FILE, or the default files), draws it
// at the graph window's client size or the size asked for, and writes options.exportPath.
// Returns the exit status: 0, or 1 having said on stderr why nothing was written.
// `pointLimit` is the graph window's m_pointLimit for the read (0: what memory holds).
int ExportPicture(const CommandLineOptions& options, std::size_t pointLimit = 0);
