#pragma once
// The user's preferences: ways of working that today's users expect, each off unless chosen,
// so that with none chosen the program looks and acts as it always has. They are kept in the
// user's settings (platform/Settings.h) from the Preferences dialog, and each has a
// command-line option for one run.

#include "platform/CommandLine.h"
#include "platform/Settings.h"
#include "platform/Types.h"

class CGraphDialog;

inline constexpr int kMinDotSize = 1;
inline constexpr int kMaxDotSize = 3;

struct Preferences {
    // The curve, the dots and the markers stay inside the frame.
    bool clipToFrame = false;
    // Enter in a range box replots and Escape leaves the window open.
    bool keepOpen = false;
    // The readout has the digits that tell neighbouring pixels apart.
    bool preciseReadout = false;
    // A white plot with dark lines and text, for print.
    bool light = false;
    // Dots and markers this many pixels across.
    int dotSize = kMinDotSize;
    // A log check box keeps the data in view, and log axes label their ticks with values.
    bool logValues = false;
    // The window keeps its data file, size and view when it ends, for a start without a file.
    bool remember = false;
    // The axes named from the file's header line with one curve too (x below its axis, y
    // above the plot where room is left); with several, x is always named.
    bool axisNames = false;
    bool operator==(const Preferences&) const = default;
};

// The light plot's colours.
inline constexpr COLORREF kLightBackground = RGB(255, 255, 255);
inline constexpr COLORREF kLightAxis = RGB(0, 0, 0);
inline constexpr COLORREF kLightLabel = RGB(0, 0, 0);
inline constexpr COLORREF kLightCurve = RGB(0, 0, 160);
inline constexpr COLORREF kLightDot = RGB(160, 0, 0);
inline constexpr COLORREF kLightGrid = RGB(110, 110, 110);

// What `store` keeps; the default for each preference it does not keep, or keeps as anything
// but one of the values WritePreferences writes. A null store keeps nothing.
Preferences ReadPreferences(const SettingsStore* store);
// Keeps every preference; false when the store cannot be written (or there is none).
bool WritePreferences(SettingsStore* store, const Preferences& preferences);
// The run's preferences: `kept`, or the defaults with --no-preferences, and on them each
// preference the command line asks for.
Preferences RunPreferences(const Preferences& kept, const CommandLineOptions& options);
// Sets the window to draw and act as `preferences` say, from its next action on; nothing is
// drawn here.
void ApplyPreferences(CGraphDialog& graph, const Preferences& preferences);
