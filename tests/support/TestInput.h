#pragma once
// Real desktop input for tests: clicks, typing, keys and mouse moves delivered to a window as
// the toolkit's own input events (so they travel the same road a user's do), and answers to
// modal windows (file dialog, message box, our own dialogs) given from inside their loops.
// Everything works under QT_QPA_PLATFORM=offscreen.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

class CWnd;

namespace testinput {

// Mouse click (press and release, left button) in the middle of a control.
void ClickControl(CWnd& dialog, int controlId);
// Clicks an edit box `px` pixels from its left edge, halfway down, and gives where its cursor
// went: -1 when the control is no edit box.
int CursorAfterClick(CWnd& dialog, int controlId, int px);
// Focuses an edit box, selects its text and types `text` key by key, replacing it.
void TypeInto(CWnd& dialog, int controlId, const std::string& text);
enum class Key { Enter, Escape, Tab, Left, Right, Up, Down, Backspace };
// A key press to whatever has the focus in the window, with the modifiers (FCONTROL, FSHIFT,
// FALT) held.
void PressKey(CWnd& dialog, Key key, BYTE modifiers = 0);
// Ctrl with a letter ('C', 'S'), to whatever has the focus in the window.
void PressCtrlKey(CWnd& dialog, char letter);
// A function key, F1 to F12, without modifiers, to whatever has the focus in the window.
void PressFunctionKey(CWnd& dialog, int number);
// Focuses an edit box and selects all of its text, as a drag over it does.
void SelectText(CWnd& dialog, int controlId);
// Mouse input on the client area, in client pixels. A move while a button is down carries
// that button, as the desktop's moves do.
enum class Button { Left, Middle };
void MouseMove(CWnd& dialog, int px, int py);
void MousePress(CWnd& dialog, int px, int py, Button button = Button::Left);
void MouseRelease(CWnd& dialog, int px, int py, Button button = Button::Left);
// A move to a point between pixels, as a scaled or high-resolution pointer gives one, sent to
// the window itself.
void MouseMoveAt(CWnd& dialog, double px, double py);
// A press at one point, moves to the other and the release there.
void MouseDrag(CWnd& dialog, int fromX, int fromY, int toX, int toY, Button button = Button::Left);
// A turn of the wheel over a client point, in Qt's angle units (120 a notch; a positive turn
// is away from the user), with the modifiers (FCONTROL, FSHIFT, FALT) held.
// `timestamp` is the desktop's event time in milliseconds, 0 for none.
void Wheel(CWnd& dialog, int px, int py, int angleDelta, BYTE modifiers = 0,
           std::uint64_t timestamp = 0);
// The close box of the window's caption.
void CloseWindow(CWnd& dialog);
// Picks a system-menu item as a user does from the window's menu.
void ChooseSystemMenuItem(CWnd& dialog, UINT commandId);
// The menu a right click at a client point opens, as shown, top to bottom: each item's text
// ("&" included), "-" for a separator; the menu is closed again unchosen.
std::vector<std::string> RightClickMenu(CWnd& dialog, int px, int py);

// What a drag carries: urls ("file:///tmp/a.dat", "https://example.org/a.dat"), and text
// when it is not empty.
struct DragData {
    std::vector<std::string> urls;
    std::string text;
    // Shift held from the drag's start to its drop.
    bool shift = false;
};
// The url of a local file.
std::string FileUrl(const std::string& path);
// Drags `data` over the window to a client point and lets go there, as the desktop's drag
// does: enter and a move, then the drop when the window took the drag, else a leave. Handles
// the events that follow, so whatever the drop started (a message box, say) has run on
// return. True when the window took the drag.
bool DropAt(CWnd& dialog, int px, int py, const DragData& data);
// The same over the middle of a control.
bool DropOnControl(CWnd& dialog, int controlId, const DragData& data);

std::string ControlText(const CWnd& dialog, int controlId);
// The pixel the window shows at a client position, as the toolkit renders it (controls
// included); CLR_INVALID outside the window or when it has none.
COLORREF ShownPixel(const CWnd& dialog, int px, int py);
// How many client pixels the desktop shows differently from the window's surface, outside its
// controls: what has reached the screen (the window's backing store, read back as the desktop
// grabs it), not a fresh rendering as ShownPixel's. -1 when the desktop shows no picture of
// the window (hidden, or a platform that cannot grab one).
long ScreenMismatches(const CWnd& dialog);
// How many pixels of a control the desktop shows differently from a fresh rendering of the
// control alone: what a repaint of the control left on the screen. -1 as ScreenMismatches.
long ControlScreenMismatches(const CWnd& dialog, int controlId);
// How many pixels of an edit box with a sunken edge differ from what such a box is: a
// frameless edit box of the same size, font, colours, margins and text, its one-pixel edge
// dark at the top and left and light at the bottom and right. -1 when it is no edit box.
long SunkenBoxMismatches(const CWnd& dialog, int controlId);
// Has the desktop repaint the whole window, as when it is uncovered, and handles the events.
void RepaintWindow(CWnd& dialog);
// Renders the whole window into a picture of its own, as a screenshot does: its paint goes
// there, and the screen is left as it is.
void GrabWindow(const CWnd& dialog);
// Handles the events waiting, runs `action`, handles the events that follow, and gives how
// many client pixels outside the controls the window's paints covered meanwhile: what was
// shown anew.
long PaintedArea(CWnd& dialog, const std::function<void()>& action);
bool IsChecked(const CWnd& dialog, int controlId);

// The desktop's clipboard. An image on it, row by row, or empty pixels when it holds none.
struct ClipboardImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};
ClipboardImage ClipboardPicture();
std::string ClipboardText();
void ClearClipboard();

// A static text, push button or check box of a dialog's window: the width its widget needs to
// show the whole text at the window's font, beside the width it has. Static texts and check
// boxes give their widget's size hint (for a check box: the indicator, its spacing and the
// focus margins beside the text). A push button needs its text's width plus what the style
// keeps for the frame around the label; its size hint would ask for the style's minimum
// button width (80 pixels in Fusion), whatever its text.
struct TextControlWidth {
    std::string text;
    int needed;
    int width;
    // Static texts: how much of the text's ink the widget cuts off at any edge, against the
    // text drawn at the same place with nothing around it (summed darkness, 0 when whole).
    long lostInk = 0;
};
// In template order; icons and edit boxes are left out.
std::vector<TextControlWidth> TextControlWidths(const CWnd& dialog);
bool HasFocus(const CWnd& dialog, int controlId);
bool IsShown(const CWnd& dialog);

// A modal window as the answer function sees it.
class ModalWindow {
public:
    enum class Kind { FileDialog, MessageBox, Dialog };
    virtual ~ModalWindow() = default;
    virtual Kind GetKind() const = 0;
    virtual std::string Title() const = 0;
    // Message box: its text. File dialog: the initial file name (full path as offered).
    virtual std::string Text() const = 0;
    // File dialog: the filter as shown ("A (*.a);;B (*.b)"); empty for the others.
    virtual std::string Filter() const = 0;
    // File dialog: the default suffix; empty for the others.
    virtual std::string DefaultSuffix() const = 0;
    // File dialog: types the path into the name box and presses Open (or Save).
    virtual void ChooseFile(const std::string& path) = 0;
    // File dialog: picks the filter shown as `filter` ("B (*.b)"), as the user does from the
    // list of types.
    virtual void SelectFilter(const std::string& /*filter*/) {}
    // File dialog: types the path into the name box key by key, as the user does (so its
    // completion runs), and presses Return there.
    virtual void TypeFileName(const std::string& /*path*/) {}
    // File dialog: the names its list of files shows now, top to bottom.
    virtual std::vector<std::string> ShownNames() const { return {}; }
    // Message box, or our own dialog: presses the push button with this text ("OK"; an "&"
    // in either text is ignored).
    virtual void PressButton(const std::string& text) = 0;
    // Cancel / Escape.
    virtual void Cancel() = 0;
    // Our own dialog: the CWnd behind it; null for the others.
    virtual CWnd* Dialog() const = 0;
};

// Calls `answer` once, from inside the loop of the next modal window that is shown (within
// `timeoutMs`; after that the call is dropped and AllAnswered gives false). Answers queue up:
// the first one goes to the first modal window, and so on.
void WhenModalShown(std::function<void(ModalWindow&)> answer, int timeoutMs = 10000);
// True once every queued answer has been given.
bool AllAnswered();
// Drops answers that were never given.
void ClearAnswers();

void ProcessEvents(int waitMs = 0);

// Runs `action` once, `ms` from now, from the event loop that is running then (a wait's own,
// say).
void After(int ms, std::function<void()> action);
// The progress panel of a wait over the window: whether it shows, and a click on its Cancel.
bool ProgressPanelShown(const CWnd& dialog);
bool ClickProgressCancel(const CWnd& dialog);

// Pictures read back, for comparing what was written with what was drawn.
// A PNG's size and pixels (row-major, as COLORREFs); false when Qt cannot read it.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<COLORREF>& pixels);
// What an SVG holds, as QXmlStreamReader parses it: lines (<line>, and <polyline>s of two
// points), rectangles and texts in document order, each with the colour of its own attribute
// or of the nearest enclosing group's.
struct SvgLine {
    double x1, y1, x2, y2;
    std::string stroke;
};
struct SvgRect {
    double x, y, width, height;
    std::string fill;
};
struct SvgText {
    double x, y;
    std::string text;
    std::string family;
    std::string size;
    std::string fill;
};
struct SvgPicture {
    std::string error;  // empty when the file parsed whole
    std::string viewBox;
    std::vector<SvgLine> lines;
    std::vector<SvgRect> rects;
    std::vector<SvgText> texts;
};
SvgPicture ReadSvg(const std::string& path);

}  // namespace testinput
