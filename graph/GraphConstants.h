#pragma once
// The graph window's numbers and texts: sizes, factors, the warnings and notes it shows, its
// file filters, and the prefix of every line the program writes on stderr. Apart from the
// class, so that what only needs a text (the application, a test) needs nothing more.

#include <cstddef>

#include "platform/Types.h"
#include "plot/PlotView.h"

inline constexpr int kFilePathSize = 200;  // m_filePath with its NUL
// The longest options text SetData takes: m_options must still hold the "&" and the NUL.
inline constexpr int kMaxOptionsLength = kOptionsSize - 2;
// Each of the caller's arrays has room for this many values; Data reads at most as many.
inline constexpr int kMaxDataPoints = 10000;
// Over the window while a big file is read.
inline constexpr char kReadingText[] = "Reading the data file...";
// The readout's note when the user cancelled the start's read.
inline constexpr char kStartReadCancelled[] = "reading cancelled: no data shown";

inline constexpr double kZoomOutFactor = 1.41421356237;
inline constexpr double kZoomInFactor = 0.5;
// What a log axis stores for a value that has no logarithm (zero, negative or not a number).
inline constexpr float kLogOfNonPositive = -10.0f;

// The Data dialog opens on the first filter; CSV, which the desktop entry offers the program
// for, comes after the three it has always had.
inline constexpr const char* kDataFileFilter =
    "Data Files (*.dat)|*.dat|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"
    "CSV Files (*.csv)|*.csv||";
inline constexpr const char* kWarningCaption = "Warning";
inline constexpr const char* kNoDataMessage = "No data points found. Old data kept";
// Why a path does not fit m_filePath: the one reason the command line and the Data warning give.
inline constexpr char kNameTooLong[] = "the name is longer than 199 characters";
inline constexpr const char* kReadoutFormat = "x = %8.3g, y = %8.3g";
// The readout's note on a read cut short by the point cap: stored, then held in the file.
inline constexpr const char* kCappedReadFormat = "%d of %lld points";
// The same while following a file that holds more than the window keeps: the newest points
// shown, then all the file holds.
inline constexpr const char* kFollowWindowFormat = "newest %d of %lld points";
// What begins every line the program writes on stderr.
inline constexpr const char* kMessagePrefix = "trazel: ";
// Save Picture As: PNG first, so that a name without an extension is a PNG.
inline constexpr const char* kPictureFileFilter =
    "PNG Image (*.png)|*.png|SVG Image (*.svg)|*.svg||";
inline constexpr const char* kSavePictureCaption = "Save Picture";
// Why a picture whose drawing ran out of memory is not written.
inline constexpr const char* kPictureTooBigMessage = "The picture does not fit in memory.";

// The F1 list's lines are at most this long, so that its message box never wraps one: the box
// wraps its text once it would be wider than half the screen, at most 500 pixels, which leaves
// its text about 427 pixels beside the icon (327 on an 800-pixel screen), and 48 characters of
// the desktop's sans face at 9 to 11 points stay inside that. A longer row goes on in lines
// that begin with the indent.
inline constexpr std::size_t kKeyListLineLength = 48;
inline constexpr char kKeyListIndent[] = "    ";

// The crosshair and the press mark reach this far beyond the plot area on every side.
inline constexpr int kCrossOverhang = 10;
// Dotted lines invert every third pixel, starting at the line's first.
inline constexpr int kDotSpacing = 3;
// Inverting flips the upper four bits of red, so drawing twice restores the pixel.
inline constexpr COLORREF kInvertMask = 0xF0;
// On the light plot the same flip would turn white into cyan, which hardly shows: this one turns
// white into a dark red, and drawing twice restores the pixel all the same.
inline constexpr COLORREF kLightInvertMask = RGB(255, 255, 255) ^ RGB(200, 0, 0);

// A wheel notch away from the user divides the span under the pointer by this; towards the
// user multiplies it.
inline constexpr double kWheelZoomFactor = 1.25;
// An arrow key moves the view by this share of its span.
inline constexpr double kArrowPanShare = 0.1;

// Whether a path of this many characters fits m_filePath; a longer one would be cut to some
// other file's name, so it is refused, wherever it comes from.
inline constexpr bool FitsFilePath(std::size_t length)
{
    return length < static_cast<std::size_t>(kFilePathSize);
}

// The message an x range box of a time axis shows for text that is no date and time.
inline constexpr const char* kNotATimeMessage =
    "Please enter a date and time (2003-02-01 12:30:05) or seconds since 1970.";
