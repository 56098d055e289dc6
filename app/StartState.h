#pragma once
// The graph window's start state from the command line: the check boxes log y, log x,
// Include Origin and Dots, then the typed ranges, set as a user sets them.

#include "platform/CommandLine.h"

class CGraphDialog;

// Sets the start state of `options` on a window that exists, shown or not. The window is
// brought to its first picture first, unless it has drawn one, because that is what a user
// sees before the first click: the data's full view, its ranges in the boxes. Then each
// check box asked for and not yet checked is checked and its handler runs, as a click does,
// in the order of the window's strip (log y, log x, Include Origin, Dots); then the ranges
// given are written into their boxes as typed text and Replot runs, which takes a minimum
// above its maximum in order, as it does for typed ones. The boxes of a range not given keep
// what they show. On return the framebuffer holds the picture and nothing waits to be
// painted.
//
// Without any start state nothing happens, not even the first picture. A range whose text the
// boxes would refuse (the parser refuses those first) would stop on a message box, so the
// call then changes nothing and returns false.
//
// First of all the window takes the run's preferences: the kept ones (unless
// --no-preferences) with the options' on them (app/Preferences.h).
bool ApplyStartState(CGraphDialog& graph, const CommandLineOptions& options);
