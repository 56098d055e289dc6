#pragma once
// The graph window's start state from the command line: the check boxes log y, log x,
// Include Origin and Dots, then the typed ranges, set as a user sets them.

#include <optional>
#include <string>

#include "platform/CommandLine.h"

class CGraphDialog;
class SettingsStore;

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

// What a window that remembers (the Remember preference) keeps of itself when it ends, for a
// later start without a file: the data file it shows, its client size and its view, the view
// as the start state options set one (the log boxes and Include Origin clicked, then both
// ranges typed in the units the boxes show).
struct RememberedWindow {
    // Absolute, of a plain file: a stream cannot be read again.
    std::string file;
    // 0 by 0 when the size is not known (a window minimised as it ended, nonsense kept).
    int width = 0;
    int height = 0;
    // Only logX, logY, includeOrigin, xRange and yRange; all at their defaults when no view
    // is known.
    CommandLineOptions view;
};

// The client sizes a remembered window takes: from the smallest that still shows its labels
// to what the desktop draws.
inline constexpr int kMinRememberedWidth = 200;
inline constexpr int kMinRememberedHeight = 150;
inline constexpr int kMaxRememberedSide = 16384;

// What `store` keeps, or nothing without an absolute file name kept (a null store keeps
// nothing). A size out of the bounds above reads as unknown, and the view as none unless every
// part of it reads (each range two texts the boxes take).
std::optional<RememberedWindow> ReadRememberedWindow(const SettingsStore* store);
// Keeps `remembered`: the file and the view always, the size only when it is known; false
// when the store cannot be written (or there is none).
bool WriteRememberedWindow(SettingsStore* store, const RememberedWindow& remembered);
// What `graph` shows now, worth remembering: nothing unless it shows points of a plain file.
// A time axis's range is left out, since its boxes take dates rather than numbers.
std::optional<RememberedWindow> RememberedOf(const CGraphDialog& graph);
// The start state of a run that opens a remembered window: `options` with the remembered view
// on them, unless they ask for a view of their own (a log box, Include Origin or a range).
CommandLineOptions WithRememberedView(const CommandLineOptions& options,
                                      const RememberedWindow& remembered);
