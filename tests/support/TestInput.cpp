// Test input through Qt's own events: QMouseEvent and QKeyEvent sent to the widget a user's
// input would reach (the control under the point, the focus widget for keys), so they travel
// through the same handlers. Modal windows are answered from a polling timer that runs inside
// their loops. No QtTest: Qt Widgets alone. It lives in the test support library, which only
// the test and benchmark programs link, so none of it ships in the program.
//
// [SECTION] Finding widgets
// [SECTION] Raw input
// [SECTION] Controls, keys and mouse
// [SECTION] Modal windows
// [SECTION] Answer queue

#include "tests/support/TestInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <QXmlStreamReader>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

#include "platform/DialogTemplate.h"
#include "platform/Framebuffer.h"
#include "platform/Window.h"
#include "platform/qt/PlatformSession.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtDialogWindow.h"

namespace testinput {

namespace {

// [SECTION] Finding widgets

QtDialogHost* DialogHostOf(const CWnd& dialog)
{
    // The cast yields null both for a CWnd without a window and for one whose handle is of another
    // kind. The helpers below pass that null on, so input to a missing window does nothing.
    return dynamic_cast<QtDialogHost*>(dialog.GetSafeHwnd());
}

// The step from the dialog to the Qt widget that draws it; most of the input functions begin here
// and return early on null.
QtDialogWindow* WindowOf(const CWnd& dialog)
{
    const QtDialogHost* host = DialogHostOf(dialog);
    return host ? host->Window() : nullptr;
}

// Null when either the window or the control with this id is missing.
QtControlHost* ControlOf(const CWnd& dialog, int controlId)
{
    const QtDialogHost* host = DialogHostOf(dialog);
    return host ? host->Control(controlId) : nullptr;
}

// The Qt widget behind a control, for callers that send it events or cast it to a particular
// widget class.
QWidget* ControlWidgetOf(const CWnd& dialog, int controlId)
{
    const QtControlHost* control = ControlOf(dialog, controlId);
    return control ? control->Widget() : nullptr;
}

// Where the keyboard of a window goes.
QWidget* FocusTarget(QWidget* window)
{
    // QWidget::focusWidget() remembers the child that last asked for the focus even while the
    // window is not active, so keys find their target without the desktop's help.
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

// "&Open" and "Open" name the same button.
QString WithoutMnemonics(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A single ampersand marks the next letter and is dropped.
        if (text[i] != u'&') {
            plain += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            // A doubled ampersand stands for a real one, so "Save && Exit" becomes "Save & Exit";
            // the extra step keeps the second from being read as a marker.
            plain += u'&';
            ++i;
        }
    }
    return plain;
}

QPushButton* FindButton(QWidget* parent, const std::string& text)
{
    // Both sides lose their markers, so a caller may write the text with or without them.
    const QString wanted = WithoutMnemonics(QString::fromStdString(text));
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        // Hidden buttons are passed over, as a user could not press them. The first visible match
        // wins, at any depth below the parent.
        if (button->isVisible() && WithoutMnemonics(button->text()) == wanted)
            return button;
    }
    return nullptr;
}

// [SECTION] Raw input

Qt::KeyboardModifiers ModifiersOf(BYTE modifiers)
{
    // The flags are bits and add up: FCONTROL with FSHIFT gives both modifiers.
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if (modifiers & FCONTROL)
        held |= Qt::ControlModifier;
    if (modifiers & FSHIFT)
        held |= Qt::ShiftModifier;
    if (modifiers & FALT)
        held |= Qt::AltModifier;
    return held;
}

void SendMouseEvent(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
                    Qt::MouseButtons buttons)
{
    // A mouse event carries its place three times, relative to the widget, to its window and to
    // the screen. They are derived from the one local point so that they agree.
    const QPoint scene = target->mapTo(target->window(), local);
    QMouseEvent event(type, QPointF(local), QPointF(scene), QPointF(target->mapToGlobal(local)),
                      button, buttons, Qt::NoModifier);
    // sendEvent runs the handlers before it returns, so the event may live on the stack, and the
    // target may be gone afterwards.
    QCoreApplication::sendEvent(target, &event);
}

// A press gives the focus to a widget that takes it on a click, as Qt does for the desktop's
// own presses.
void FocusLikeAPress(QWidget* target)
{
    // The policies StrongFocus and WheelFocus contain the ClickFocus bit, so they pass this test
    // too.
    if (target->focusPolicy() & Qt::ClickFocus)
        target->setFocus(Qt::MouseFocusReason);
}

void ClickWidget(QWidget* widget)
{
    const QPoint centre(widget->width() / 2, widget->height() / 2);
    // The press may lead a handler to delete the widget; the pointer then turns null and the
    // release is left out.
    const QPointer<QWidget> alive(widget);
    FocusLikeAPress(widget);
    // The press lists the left button among those held, the release no longer does, as in events
    // from a real mouse.
    SendMouseEvent(widget, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    if (alive)
        SendMouseEvent(widget, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // A key press such as Escape can close and destroy its target before the release is sent.
    const QPointer<QWidget> alive(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    if (!alive)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// Qt's key codes for Latin-1 characters are their upper-case code points.
int KeyFor(QChar character)
{
    // Both 'a' and 'A' give 0x41, which is Qt::Key_A. A character whose upper case lies beyond
    // Latin-1 gets Key_unknown, and the event's text still says what was typed.
    const char16_t code = character.toUpper().unicode();
    return code < 0x100 ? static_cast<int>(code) : static_cast<int>(Qt::Key_unknown);
}

// The widget that a press went to gets the moves and the release, as under the desktop's
// implicit pointer grab.
QPointer<QWidget> g_pressedWidget;
// Has a meaning only while g_pressedWidget is set. If that widget dies in the middle of a drag,
// its pointer clears itself and later moves report no button.
Qt::MouseButton g_pressedButton = Qt::NoButton;

// The widget under a client point, as the desktop picks it for the pointer.
QWidget* WidgetAt(QtDialogWindow* window, const QPoint& client)
{
    // childAt() gives null where no visible child covers the point; the window itself is then the
    // target.
    QWidget* child = window->childAt(client);
    return child ? child : window;
}

// Takes client coordinates of the dialog and translates them for the target. The last argument
// matters for presses and releases; a move reports the button of the press before it.
void SendClientMouse(const CWnd& dialog, QEvent::Type type, int px, int py,
                     Qt::MouseButton pressed = Qt::LeftButton)
{
    QtDialogWindow* window = WindowOf(dialog);
    if (!window)
        return;
    const QPoint client(px, py);
    QWidget* target = nullptr;
    // The grab holds only within its own window: input to another dialog goes to whatever lies
    // under the point there.
    if (g_pressedWidget && g_pressedWidget->window() == window)
        target = g_pressedWidget;
    else
        target = WidgetAt(window, client);

    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = g_pressedWidget ? g_pressedButton : Qt::NoButton;
    if (type == QEvent::MouseButtonPress) {
        // The press is recorded before its event goes out, so that moves sent from within its
        // handlers already follow the grab.
        g_pressedWidget = target;
        g_pressedButton = pressed;
        FocusLikeAPress(target);
        button = pressed;
        buttons = pressed;
    } else if (type == QEvent::MouseButtonRelease) {
        // Cleared before the release is sent: its handler may open a modal window and run further
        // input inside this call, which must not find a button still held.
        g_pressedWidget = nullptr;
        g_pressedButton = Qt::NoButton;
        button = pressed;
        buttons = Qt::NoButton;
    }
    // The point may fall outside the target during a drag, even at negative coordinates, just as
    // with a real grab.
    SendMouseEvent(target, type, target->mapFrom(window, client), button, buttons);
}

}  // namespace

// [SECTION] Controls, keys and mouse

void ClickControl(CWnd& dialog, int controlId)
{
    // Clicks the middle of the control, whatever lies there; a missing control is ignored.
    if (QWidget* control = ControlWidgetOf(dialog, controlId))
        ClickWidget(control);
}

int CursorAfterClick(CWnd& dialog, int controlId, int px)
{
    // Only a line edit has a cursor to report; any other control gives -1.
    auto* box = qobject_cast<QLineEdit*>(ControlWidgetOf(dialog, controlId));
    if (!box)
        return -1;
    // px counts from the box's own left edge, not from the dialog's.
    const QPoint at(px, box->height() / 2);
    const QPointer<QLineEdit> alive(box);
    FocusLikeAPress(box);
    SendMouseEvent(box, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    if (alive)
        SendMouseEvent(box, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The position is read after both events, and is -1 if they destroyed the box.
    return alive ? box->cursorPosition() : -1;
}

void TypeInto(CWnd& dialog, int controlId, const std::string& text)
{
    QWidget* control = ControlWidgetOf(dialog, controlId);
    if (!control)
        return;
    const QPointer<QWidget> alive(control);
    // The focus comes first, so that the box that had it before gets its focus-out handling, as
    // when a user moves on.
    control->setFocus(Qt::OtherFocusReason);
    SendKey(control, Qt::Key_A, Qt::ControlModifier, QString());  // select all
    // The first character replaces the selected text. With an empty string nothing follows the
    // selection, so the old text stays. The loop goes by UTF-16 units, so a character beyond the
    // first plane arrives as two key events.
    for (const QChar character : QString::fromStdString(text)) {
        // Checked before each character, since the one before may have closed the dialog.
        if (!alive)
            return;
        SendKey(control, KeyFor(character), Qt::NoModifier, QString(character));
    }
}

void PressKey(CWnd& dialog, Key key, BYTE modifiers)
{
    QtDialogWindow* window = WindowOf(dialog);
    if (!window)
        return;
    // Goes to the child with the focus, not the window; a key that the child leaves unhandled
    // passes on to its parents by Qt's own rules.
    QWidget* target = FocusTarget(window);
    const Qt::KeyboardModifiers held = ModifiersOf(modifiers);
    switch (key) {
    case Key::Enter:
        // Enter, Escape, Tab and Backspace carry their control character as text, as a keyboard's
        // do; the arrows carry none.
        SendKey(target, Qt::Key_Return, held, QStringLiteral("\r"));
        break;
    case Key::Escape:
        SendKey(target, Qt::Key_Escape, held, QStringLiteral("\x1b"));
        break;
    case Key::Tab:
        SendKey(target, Qt::Key_Tab, held, QStringLiteral("\t"));
        break;
    case Key::Left:
        SendKey(target, Qt::Key_Left, held, QString());
        break;
    case Key::Right:
        SendKey(target, Qt::Key_Right, held, QString());
        break;
    case Key::Up:
        SendKey(target, Qt::Key_Up, held, QString());
        break;
    case Key::Down:
        SendKey(target, Qt::Key_Down, held, QString());
        break;
    case Key::Backspace:
        SendKey(target, Qt::Key_Backspace, held, QStringLiteral("\b"));
        break;
    }
}

void PressCtrlKey(CWnd& dialog, char letter)
{
    // Upper and lower case letters give the same key code here, and Shift is not held in either
    // case.
    if (QtDialogWindow* window = WindowOf(dialog))
        SendKey(FocusTarget(window), KeyFor(QChar(letter)), Qt::ControlModifier, QString());
}

void PressFunctionKey(CWnd& dialog, int number)
{
    // Numbers outside 1 to 12 are ignored rather than turned into some other key.
    if (number < 1 || number > 12)
        return;
    // Qt numbers the function keys in sequence, so 5 gives Qt::Key_F1 + 4, which is F5.
    if (QtDialogWindow* window = WindowOf(dialog))
        SendKey(FocusTarget(window), Qt::Key_F1 + (number - 1), Qt::NoModifier, QString());
}

void SelectText(CWnd& dialog, int controlId)
{
    auto* edit = qobject_cast<QLineEdit*>(ControlWidgetOf(dialog, controlId));
    if (!edit)
        return;
    // The focus is given as well, so that a key pressed next goes to this box and acts on the
    // selection.
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// Whether this is a drag or a plain hover depends on state: after MousePress it carries that
// button and goes to the widget pressed, until MouseRelease.
void MouseMove(CWnd& dialog, int px, int py) { SendClientMouse(dialog, QEvent::MouseMove, px, py); }

Qt::MouseButton QtButtonOf(Button button)
{
    // Any value other than Middle counts as the left button.
    return button == Button::Middle ? Qt::MiddleButton : Qt::LeftButton;
}

void MousePress(CWnd& dialog, int px, int py, Button button)
{
    // Needs a MouseRelease to follow, or later moves in this window keep going to the widget
    // pressed.
    SendClientMouse(dialog, QEvent::MouseButtonPress, px, py, QtButtonOf(button));
}

void MouseRelease(CWnd& dialog, int px, int py, Button button)
{
    // Name the same button as in the press: the release reports this argument, not the one
    // remembered.
    SendClientMouse(dialog, QEvent::MouseButtonRelease, px, py, QtButtonOf(button));
}

void MouseDrag(CWnd& dialog, int fromX, int fromY, int toX, int toY, Button button)
{
    // The pointer jumps from the start to the end in a single move, so a handler that needs places
    // in between must be driven with MousePress, MouseMove and MouseRelease.
    MousePress(dialog, fromX, fromY, button);
    MouseMove(dialog, toX, toY);
    MouseRelease(dialog, toX, toY, button);
}

// A hover at a fraction of a pixel. It goes straight to the window with no button held and
// disregards both its children and a press in progress.
void MouseMoveAt(CWnd& dialog, double px, double py)
{
    QtDialogWindow* window = WindowOf(dialog);
    if (!window)
        return;
    const QPointF local(px, py);
    // The window is its own top level, so the local point serves as the scene point too.
    QMouseEvent event(QEvent::MouseMove, local, local, window->mapToGlobal(local), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void Wheel(CWnd& dialog, int px, int py, int angleDelta, BYTE modifiers, std::uint64_t timestamp)
{
    QtDialogWindow* window = WindowOf(dialog);
    if (!window)
        return;
    const QPoint client(px, py);
    // Chosen by the point alone, unlike a mouse move: a held button does not redirect the wheel.
    QWidget* target = WidgetAt(window, client);
    const QPoint local = target->mapFrom(window, client);
    // A turn a widget leaves goes on to its parents, as the desktop's do.
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(),
                      QPoint(0, angleDelta), Qt::NoButton, ModifiersOf(modifiers),
                      Qt::NoScrollPhase, false);
    // Set by the caller, so the time between two turns is what the test says and not what the
    // machine took. The angle is in eighths of a degree, 120 for one notch of a usual wheel.
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(target, &event);
}

void CloseWindow(CWnd& dialog)
{
    // QWidget::close() sends the close event the desktop's close box sends.
    if (QtDialogWindow* window = WindowOf(dialog))
        window->close();
}

void ChooseSystemMenuItem(CWnd& dialog, UINT commandId)
{
    QtDialogWindow* window = WindowOf(dialog);
    if (!window)
        return;
    // The menu runs its own loop; a timer inside it picks the item with the keyboard. A
    // greyed or missing item closes the menu unchosen, as a user could do no better.
    QTimer picker;
    picker.setInterval(5);
    // The menu already dealt with, which tells a first sight of it from a later one.
    QPointer<QMenu> picked;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        // Until the menu is up there is no popup, and the timer just tries again.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Seeing the same menu on a later tick means that the choice did not close it, so Escape
        // does; otherwise its loop would keep this function from returning. Another popup is left
        // alone.
        if (picked) {
            if (menu == picked)
                SendKey(menu, Qt::Key_Escape, Qt::NoModifier, QString());
            return;
        }
        // Noted before any key is sent, because the key may start handlers that run a loop of
        // their own while this call is still under way.
        picked = menu;
        QAction* item = nullptr;
        for (QAction* action : menu->actions()) {
            // The action's data holds the command id, so the search does not depend on the item's
            // wording. Separators are skipped whatever their data says.
            if (!action->isSeparator() && action->data().toUInt() == commandId)
                item = action;
        }
        if (!item || !item->isEnabled()) {
            SendKey(menu, Qt::Key_Escape, Qt::NoModifier, QString());
            return;
        }
        // Return triggers the active action, so the item must be made active first.
        menu->setActiveAction(item);
        SendKey(menu, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    });
    // Must run before the event is sent: that call does not return while the menu is open, and the
    // timer is what closes it.
    picker.start();
    // The keyboard's form of the request, at the client area's top left corner.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                            window->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(window, &event);
}

std::vector<std::string> RightClickMenu(CWnd& dialog, int px, int py)
{
    std::vector<std::string> shown;
    QtDialogWindow* window = WindowOf(dialog);
    if (!window)
        return shown;
    // Read from inside the menu's own loop, then closed with Escape.
    QTimer reader;
    reader.setInterval(5);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped first, so that the items are listed once even if the menu takes a moment to
        // close.
        reader.stop();
        // A separator is listed as "-", and other texts keep their ampersands.
        for (const QAction* action : menu->actions())
            shown.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        SendKey(menu, Qt::Key_Escape, Qt::NoModifier, QString());
    });
    // Started before the event for the same reason as in ChooseSystemMenuItem.
    reader.start();
    // What the toolkit makes of a right click, sent to the widget under the pointer.
    const QPoint client(px, py);
    QWidget* target = window->childAt(client);
    if (!target)
        target = window;
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(window, client),
                            window->mapToGlobal(client));
    QCoreApplication::sendEvent(target, &event);
    // Empty if the click opened no menu. The timer ends with this function, so it cannot fire
    // later into the local list.
    return shown;
}

std::string FileUrl(const std::string& path)
{
    // The path's bytes are decoded by Qt's rule for file names, not as UTF-8 outright, so the URL
    // names the file that Qt would open.
    return QUrl::fromLocalFile(QFile::decodeName(path.c_str())).toString().toStdString();
}

bool DropAt(CWnd& dialog, int px, int py, const DragData& data)
{
    QtDialogWindow* window = WindowOf(dialog);
    // A window has no handle until its native window is created, so a dialog that was never shown
    // takes no drop.
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle)
        return false;
    // The events hold only a pointer to this, so it must outlive the last of them.
    QMimeData mime;
    // Kinds of data not given are left out rather than set empty, so the target sees them as not
    // offered.
    if (!data.urls.empty()) {
        QList<QUrl> urls;
        for (const std::string& url : data.urls)
            urls.push_back(QUrl(QString::fromStdString(url)));
        mime.setUrls(urls);
    }
    if (!data.text.empty())
        mime.setText(QString::fromStdString(data.text));
    // The desktop's drag reaches the top-level window, which passes it on to the widget under
    // the point that takes drops, as Qt does with a real drag.
    const QPoint at(px, py);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const Qt::KeyboardModifiers held = data.shift ? Qt::ShiftModifier : Qt::NoModifier;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, held);
    QCoreApplication::sendEvent(handle, &enter);
    // Sent only after an accepted enter: a target that refused the enter gets no moves.
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, held);
    if (enter.isAccepted())
        QCoreApplication::sendEvent(handle, &move);
    // The first test shields the second, as a move that was not sent says nothing about the
    // target.
    const bool taken = enter.isAccepted() && move.isAccepted();
    if (taken) {
        // No button is held any more, because it is the release that ends a drag with a drop.
        QDropEvent drop(QPointF(at), actions, &mime, Qt::NoButton, held);
        QCoreApplication::sendEvent(handle, &drop);
    } else {
        // A refused drag must end too, or a target that marked itself on entering would stay
        // marked.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
    }
    // Lets work that the drop has put off to the event loop run before the caller looks at the
    // outcome.
    ProcessEvents();
    return taken;
}

bool DropOnControl(CWnd& dialog, int controlId, const DragData& data)
{
    QWidget* control = ControlWidgetOf(dialog, controlId);
    if (!control)
        return false;
    // The middle of the control, in the coordinates of its top-level window, which DropAt expects.
    const QPoint at = control->mapTo(control->window(), control->rect().center());
    return DropAt(dialog, at.x(), at.y(), data);
}

std::string ControlText(const CWnd& dialog, int controlId)
{
    const QtControlHost* control = ControlOf(dialog, controlId);
    // A missing control and an empty one both give an empty string.
    return control ? control->GetText() : std::string();
}

COLORREF ShownPixel(const CWnd& dialog, int px, int py)
{
    QtDialogWindow* window = WindowOf(dialog);
    // CLR_INVALID is no colour a pixel can have, so a point outside the client area cannot pass
    // for a match.
    if (!window || !window->rect().contains(px, py))
        return CLR_INVALID;
    // grab() has the window and its children paint into a picture, so this works while the window
    // is covered by others. It does not look at the screen; ScreenMismatches does.
    const QRgb shown = window->grab(QRect(px, py, 1, 1)).toImage().pixel(0, 0);
    return RGB(qRed(shown), qGreen(shown), qBlue(shown));
}

namespace {

// The client area that the window's visible controls cover.
QRegion ControlsOver(const QWidget& window)
{
    QRegion controls;
    // Direct children suffice, since Qt clips a deeper widget to its parent. Their geometry is in
    // the window's coordinates, as the callers need.
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            controls += child->geometry();
    }
    return controls;
}

}  // namespace

long ScreenMismatches(const CWnd& dialog)
{
    QtDialogWindow* window = WindowOf(dialog);
    // -1 stands for "could not compare" and must not be read as a count; 0 is a match.
    if (!window || !window->isVisible())
        return -1;
    // A window shown a moment ago has painted its surface, but the desktop may not have
    // exposed it yet; until then nothing of it is on the screen.
    const QDeadlineTimer deadline(5000);
    // Waits in short rounds of 10 ms, for 5 seconds at most, so a desktop that never exposes the
    // window cannot hang the test.
    while (!window->windowHandle()->isExposed() && !deadline.hasExpired())
        ProcessEvents(10);
    ProcessEvents();
    // Taken from the screen itself, unlike grab(), which would ask the window to paint again and
    // hide a picture that did not arrive.
    const QImage shown = window->screen()
                             ->grabWindow(window->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // With a picture of another size the pixels would not line up, so no count is given.
    if (shown.size() != window->size())
        return -1;
    const QRegion controls = ControlsOver(*window);
    const Framebuffer& surface = dialog.ClientFramebuffer();
    long mismatches = 0;
    for (int py = 0; py < std::min(surface.Height(), shown.height()); ++py) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(py));
        for (int px = 0; px < std::min(surface.Width(), shown.width()); ++px) {
            const COLORREF colour = RGB(qRed(row[px]), qGreen(row[px]), qBlue(row[px]));
            // Controls paint themselves over the surface, so a difference under one of them is
            // expected and not counted.
            if (colour != surface.GetPixel(px, py) && !controls.contains(QPoint(px, py)))
                ++mismatches;
        }
    }
    return mismatches;
}

namespace {

long Mismatches(const QImage& a, const QImage& b)
{
    // One common format without transparency, so that pixels compare by colour alone.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    // As in ScreenMismatches, -1 means that the pictures could not be compared.
    if (left.size() != right.size())
        return -1;
    long mismatches = 0;
    for (int py = 0; py < left.height(); ++py) {
        for (int px = 0; px < left.width(); ++px)
            mismatches += left.pixel(px, py) != right.pixel(px, py) ? 1 : 0;
    }
    return mismatches;
}

}  // namespace

long ControlScreenMismatches(const CWnd& dialog, int controlId)
{
    QtDialogWindow* window = WindowOf(dialog);
    QWidget* control = ControlWidgetOf(dialog, controlId);
    if (!window || !window->isVisible() || !control)
        return -1;
    // Lets pending paints reach the screen before the picture is taken.
    ProcessEvents();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    if (shown.size() != window->size())
        return -1;
    // Compares the control as the screen has it with the same control painted afresh; the
    // control's geometry picks its part out of the window's picture.
    return Mismatches(shown.copy(control->geometry()), control->grab().toImage());
}

long SunkenBoxMismatches(const CWnd& dialog, int controlId)
{
    auto* box = qobject_cast<QLineEdit*>(ControlWidgetOf(dialog, controlId));
    if (!box)
        return -1;
    // The expected look is built from scratch: a frameless line edit with the same font, colours,
    // margins, size and text, onto which one-pixel edges are drawn.
    QLineEdit plain;
    // Without this the style's own frame would lie under the edges drawn below.
    plain.setFrame(false);
    plain.setTextMargins(box->textMargins());
    plain.setFont(box->font());
    plain.setPalette(box->palette());
    plain.resize(box->size());
    plain.setText(box->text());
    // After setText, which moves the cursor to the end. In a text wider than the box, the cursor
    // decides which part is in view.
    plain.setCursorPosition(box->cursorPosition());
    QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    {
        // The inner block ends the painter before the picture is compared.
        QPainter painter(&expected);
        const int w = expected.width();
        const int h = expected.height();
        const QColor dark = box->palette().color(QPalette::Dark);
        const QColor light = box->palette().color(QPalette::Light);
        painter.fillRect(QRect(0, 0, w, 1), dark);
        painter.fillRect(QRect(0, 0, 1, h), dark);
        // The light edges come after the dark ones, so the corners where they meet, bottom left
        // and top right, are light.
        painter.fillRect(QRect(0, h - 1, w, 1), light);
        painter.fillRect(QRect(w - 1, 0, 1, h), light);
    }
    return Mismatches(box->grab().toImage(), expected);
}

void RepaintWindow(CWnd& dialog)
{
    // update() merely posts a request; the events handled below do the painting.
    if (QtDialogWindow* window = WindowOf(dialog))
        window->update();
    ProcessEvents();
}

void GrabWindow(const CWnd& dialog)
{
    // The picture is thrown away: the point is that the window's paint code has run by the time
    // this returns.
    if (QtDialogWindow* window = WindowOf(dialog))
        window->grab();
}

namespace {

// Adds up the area of each paint event that reaches the watched widget itself.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* watched) : m_watched(watched)
    {
        // The counter listens from here until it is destroyed, and must be a local of the thread
        // that owns the widget.
        watched->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        // The widget may have been deleted while it was watched.
        if (m_watched)
            m_watched->removeEventFilter(this);
    }
    // The watched widget knows the filter by its address, so a copy would not be installed.
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A child's paint events go to the child, so what arrives here is the window's own
        // painting.
        if (watched == m_watched && event->type() == QEvent::Paint) {
            // What a control's own repaint (a blinking text cursor) has painted under it
            // is not the client area's.
            const QRegion painted =
                static_cast<QPaintEvent*>(event)->region() - ControlsOver(*m_watched);
            // The rectangles of a QRegion do not overlap, so their areas add up to its area.
            for (const QRect& part : painted)
                area += static_cast<long>(part.width()) * part.height();
        }
        // False lets the event go on to the widget; true would keep it from painting.
        return false;
    }

    // In pixels, summed over paint events: two full repaints count the window twice.
    long area = 0;

private:
    QPointer<QWidget> m_watched;
};

}  // namespace

long PaintedArea(CWnd& dialog, const std::function<void()>& action)
{
    QtDialogWindow* window = WindowOf(dialog);
    // The action runs even without a window, so a caller can rely on its effects.
    if (!window) {
        action();
        ProcessEvents();
        return 0;
    }
    // A paint is asked for by an event posted while events are handled, so one round of them
    // may end before it: what was asked for before goes first, and rounds follow the action
    // until a wait has passed with all of them handled.
    ProcessEvents(20);
    // Installed after the earlier requests have been painted, so they do not count towards the
    // action.
    PaintCounter counter(window);
    action();
    ProcessEvents();
    ProcessEvents(20);
    return counter.area;
}

bool IsChecked(const CWnd& dialog, int controlId)
{
    const QtControlHost* control = ControlOf(dialog, controlId);
    // Any state but zero counts as checked; a missing control counts as unchecked.
    return control && control->GetCheck() != 0;
}

ClipboardImage ClipboardPicture()
{
    ClipboardImage result;
    const QImage image =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    // A clipboard without a picture gives a null image, and the result goes back as it was
    // constructed.
    if (image.isNull())
        return result;
    result.width = image.width();
    result.height = image.height();
    // Widened before the multiplication, so that a large picture does not overflow an int.
    result.pixels.reserve(static_cast<std::size_t>(result.width) * result.height);
    // Pixels follow row by row from the top left, so (x, y) is at y * width + x.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            result.pixels.push_back(RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
    }
    return result;
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

// For use before an action that should copy something, so that older content cannot pass for its
// result.
void ClearClipboard() { QGuiApplication::clipboard()->clear(); }

namespace {

// Summed darkness of an image against its background colour.
long InkOf(const QImage& image, QRgb background)
{
    long ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        // A black pixel on white adds 255 and a grey edge pixel less, so partly covered edges
        // count in proportion. Pixels brighter than the background add nothing.
        for (int x = 0; x < image.width(); ++x)
            ink += std::max(0, qGray(background) - qGray(image.pixel(x, y)));
    }
    return ink;
}

// What a label loses of its text: the label as shown against its text drawn in the same
// rectangle and alignment, but with room all round and no clip, as QLabel draws it.
long LostInk(QLabel& label)
{
    const QRgb background = label.palette().color(label.backgroundRole()).rgb();
    // The label's own painting clips the text at its edges; this is the ink that survives.
    const long shown = InkOf(label.grab().toImage(), background);
    // Text that reaches further out than this is cut in the free drawing too, so the loss found is
    // a lower bound in that case.
    constexpr int kRoom = 16;
    QImage free(label.width() + 2 * kRoom, label.height() + 2 * kRoom, QImage::Format_RGB32);
    free.fill(background);
    QPainter painter(&free);
    painter.setFont(label.font());
    painter.setPen(label.palette().color(label.foregroundRole()));
    // The same size and alignment as the label, moved in by the margin, so the text falls where
    // the label puts it but may run over the edges.
    painter.drawText(QRect(kRoom, kRoom, label.width(), label.height()),
                     static_cast<int>(label.alignment()) | Qt::TextDontClip, label.text());
    // The painter must let go of the picture before its pixels are read.
    painter.end();
    // Slight differences between the two drawings may leave the label with more ink, which is no
    // loss.
    return std::max(0L, InkOf(free, background) - shown);
}

}  // namespace

std::vector<TextControlWidth> TextControlWidths(const CWnd& dialog)
{
    std::vector<TextControlWidth> widths;
    const QtDialogHost* host = DialogHostOf(dialog);
    if (!host)
        return widths;
    for (const auto& [id, control] : host->Controls()) {
        QWidget* widget = control->Widget();
        // Pairs the width a control's text needs with the width the control has; the caller
        // compares the two.
        const auto add = [&](const QString& text, int needed) {
            widths.push_back({text.toStdString(), needed, widget->width()});
        };
        if (auto* label = qobject_cast<QLabel*>(widget);
            label && control->Kind() == ControlKind::Static) {
            // A label's size hint covers its whole text, whatever its present size.
            add(label->text(), label->sizeHint().width());
            // Fills in the entry just added, so it has to follow add() directly.
            widths.back().lostInk = LostInk(*label);
        } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
            add(box->text(), box->sizeHint().width());
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            // The style decides where a button's text goes, and it has to be asked with an option
            // that describes this button.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            // A style may draw a wider frame round the default button, which leaves less room for
            // the text.
            if (button->isDefault())
                option.features |= QStyleOptionButton::DefaultButton;
            const QRect label =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            // Measured with the marker ampersand taken out, as the button shows its text.
            const int textWidth =
                button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
            // The text plus what the style takes off the button's width: 80 wide with 70 left for
            // contents and a text of 60 needs 70.
            add(button->text(), textWidth + button->width() - label.width());
        }
    }
    return widths;
}

bool HasFocus(const CWnd& dialog, int controlId)
{
    const QtControlHost* control = ControlOf(dialog, controlId);
    // Asks the control's host rather than the widget; a missing control has no focus.
    return control && control->HasFocus();
}

bool IsShown(const CWnd& dialog)
{
    const QtDialogHost* host = DialogHostOf(dialog);
    // False for a dialog whose window does not exist, the same as for a hidden one.
    return host && host->IsVisible();
}

namespace {

// [SECTION] Modal windows

constexpr const char* kInitialPathProperty = "trazelInitialPath";  // set by RunFileDialog

// Drives Qt's own file dialog through the object names of its inner widgets. Where those are not
// found, it falls back on the dialog's public functions or does nothing.
class FileDialogWindow final : public ModalWindow {
public:
    explicit FileDialogWindow(QFileDialog& dialog) : m_dialog(&dialog) {}
    Kind GetKind() const override { return Kind::FileDialog; }
    std::string Title() const override { return m_dialog->windowTitle().toStdString(); }
    std::string Text() const override
    {
        // The path the dialog was opened with, left on it as a property; empty if none was set.
        return m_dialog->property(kInitialPathProperty).toString().toStdString();
    }
    std::string Filter() const override
    {
        return m_dialog->nameFilters().join(QStringLiteral(";;")).toStdString();
    }
    std::string DefaultSuffix() const override { return m_dialog->defaultSuffix().toStdString(); }
    void ChooseFile(const std::string& path) override
    {
        auto* name = m_dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The accepting button is Open or Save according to the dialog's mode, and asking for the
        // wrong one would give null.
        QPushButton* accept =
            Button(m_dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                     : QDialogButtonBox::Save);
        const QString chosen = QFile::decodeName(path.c_str());
        // With both widgets there, the file is chosen as a user does it, by the name box and the
        // button.
        if (name && accept && accept->isVisible()) {
            name->setFocus(Qt::OtherFocusReason);
            name->setText(chosen);
            ClickWidget(accept);
            return;
        }
        m_dialog->selectFile(chosen);
        // Through QDialog, where accept() is public; the file dialog's own checks still run.
        static_cast<QDialog*>(m_dialog)->accept();
    }
    void TypeFileName(const std::string& path) override
    {
        // Key by key, unlike ChooseFile, so whatever listens to typing in the name box runs for
        // each character.
        auto* name = m_dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        const QPointer<QLineEdit> alive(name);
        name->setFocus(Qt::OtherFocusReason);
        name->selectAll();
        for (const QChar character : QFile::decodeName(path.c_str())) {
            if (!alive)
                return;
            SendKey(name, KeyFor(character), Qt::NoModifier, QString(character));
        }
        if (alive)
            SendKey(name, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    }
    std::vector<std::string> ShownNames() const override
    {
        std::vector<std::string> names;
        const auto* list = m_dialog->findChild<QListView*>(QStringLiteral("listView"));
        const QAbstractItemModel* model = list ? list->model() : nullptr;
        if (!model)
            return names;
        // The list shows the rows below its root index, which is the current folder; rows
        // elsewhere in the model are not on view.
        const QModelIndex folder = list->rootIndex();
        for (int row = 0; row < model->rowCount(folder); ++row)
            names.push_back(
                QFile::encodeName(model->index(row, 0, folder).data().toString()).toStdString());
        return names;
    }
    void SelectFilter(const std::string& filter) override
    {
        // The user's pick from the list of types, which tells the dialog as filterSelected.
        auto* types = m_dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // -1 both for a missing list and for a filter not in it; the dialog is then told directly.
        const int index = types ? types->findText(QString::fromStdString(filter)) : -1;
        if (index >= 0) {
            types->setCurrentIndex(index);
            // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user,
            // so it is emitted here for the dialog to follow.
            emit types->activated(index);
        } else
            m_dialog->selectNameFilter(QString::fromStdString(filter));
    }
    void PressButton(const std::string& text) override
    {
        if (QPushButton* button = FindButton(m_dialog, text))
            ClickWidget(button);
    }
    void Cancel() override
    {
        // Found by its role, not its text, so the language does not matter.
        if (QPushButton* cancel = Button(QDialogButtonBox::Cancel))
            ClickWidget(cancel);
        else
            m_dialog->reject();
    }
    // This is a Qt window with no CWnd behind it, so the functions that take a dialog cannot be
    // used on it.
    CWnd* Dialog() const override { return nullptr; }

private:
    QPushButton* Button(QDialogButtonBox::StandardButton which) const
    {
        // Null while the dialog has no such box or the box no such button; each caller tests for
        // it.
        auto* box = m_dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return box ? box->button(which) : nullptr;
    }

    // Not owned. The wrapper is made for one answer and must not be kept beyond it.
    QFileDialog* m_dialog;
};

class MessageBoxWindow final : public ModalWindow {
public:
    explicit MessageBoxWindow(QMessageBox& box) : m_box(&box) {}
    Kind GetKind() const override { return Kind::MessageBox; }
    std::string Title() const override { return m_box->windowTitle().toStdString(); }
    std::string Text() const override { return m_box->text().toStdString(); }
    std::string Filter() const override { return {}; }
    std::string DefaultSuffix() const override { return {}; }
    // A message box has no file to choose, so the call is ignored.
    void ChooseFile(const std::string&) override {}
    void PressButton(const std::string& text) override
    {
        if (QPushButton* button = FindButton(m_box, text))
            ClickWidget(button);
    }
    // Qt closes a message box on Escape only if one of its buttons counts as the escape button.
    void Cancel() override { SendKey(m_box, Qt::Key_Escape, Qt::NoModifier, QString()); }
    CWnd* Dialog() const override { return nullptr; }

private:
    QMessageBox* m_box;
};

class OurDialogWindow final : public ModalWindow {
public:
    explicit OurDialogWindow(QtDialogWindow& window) : m_window(&window) {}
    Kind GetKind() const override { return Kind::Dialog; }
    std::string Title() const override
    {
        const QtDialogHost* host = m_window->Host();
        // The title comes from the dialog's host, which may already be gone.
        return host ? host->GetText() : std::string();
    }
    std::string Text() const override { return {}; }
    std::string Filter() const override { return {}; }
    std::string DefaultSuffix() const override { return {}; }
    void ChooseFile(const std::string&) override {}
    void PressButton(const std::string& text) override
    {
        if (QPushButton* button = FindButton(m_window, text))
            ClickWidget(button);
    }
    void Cancel() override
    {
        // Sent to the control with the focus, so a control that uses Escape for itself gets it
        // first.
        SendKey(FocusTarget(m_window), Qt::Key_Escape, Qt::NoModifier, QString());
    }
    // With this an answer can go on to use the functions above, such as TypeInto or ClickControl,
    // on the dialog it was given.
    CWnd* Dialog() const override { return m_window->Owner(); }

private:
    QtDialogWindow* m_window;
};

// Turns a widget into the wrapper that can answer it, or null if it is no window known here. Poll
// also uses it as a test and throws the result away.
std::unique_ptr<ModalWindow> ModalWindowFor(QWidget* widget)
{
    if (auto* fileDialog = qobject_cast<QFileDialog*>(widget))
        return std::make_unique<FileDialogWindow>(*fileDialog);
    if (auto* box = qobject_cast<QMessageBox*>(widget))
        return std::make_unique<MessageBoxWindow>(*box);
    const QtDialogHost* host = QtDialogHost::FromWidget(widget);
    // One of the program's own dialogs counts only while it runs its modal loop.
    if (host && host->InModalLoop())
        return std::make_unique<OurDialogWindow>(*host->Window());
    return nullptr;
}

// [SECTION] Answer queue

struct PendingAnswer {
    // Run once, with a wrapper that lives for the length of the call.
    std::function<void(ModalWindow&)> answer;
    // Starts when the answer is queued, not when it reaches the front.
    QDeadlineTimer deadline;
};

struct AnswerQueue {
    // First in, first out: the answers must be queued in the order in which the windows will open.
    std::deque<PendingAnswer> pending;
    // Set when an answer expired or its window vanished, and kept until ClearAnswers, so that
    // AllAnswered can report it at the end.
    bool dropped = false;
    // The modal window answered last: it is not answered twice.
    QPointer<QWidget> lastAnswered;
    // The application owns the timer and deletes it; the pointer then turns null, and
    // WhenModalShown makes a new one.
    QPointer<QTimer> poll;
};

AnswerQueue& Answers()
{
    // Made on first use and shared by the poll, the queued calls and the public functions.
    static AnswerQueue queue;
    return queue;
}

void GiveAnswer(const QPointer<QWidget>& target, const std::function<void(ModalWindow&)>& answer)
{
    // Looked up again, because the window may have closed between the poll and this call; the
    // answer then counts as dropped.
    std::unique_ptr<ModalWindow> window = target ? ModalWindowFor(target) : nullptr;
    if (!window) {
        Answers().dropped = true;
        return;
    }
    answer(*window);
}

void Poll()
{
    AnswerQueue& queue = Answers();
    // Only the front is tested, so an answer with a short limit behind one with a long limit
    // expires once it gets there.
    while (!queue.pending.empty() && queue.pending.front().deadline.hasExpired()) {
        queue.pending.pop_front();
        queue.dropped = true;
    }
    // Nothing left to wait for, so the timer rests until WhenModalShown starts it again.
    if (queue.pending.empty()) {
        if (queue.poll)
            queue.poll->stop();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // Leaves the answer in the queue for a later tick. A window just answered may take a while to
    // close and must not use up the next answer; one of unknown kind uses up none.
    if (!modal || !modal->isVisible() || modal == queue.lastAnswered || !ModalWindowFor(modal))
        return;
    // Noted before the answer is given. The same window object is not answered again until another
    // has been, or ClearAnswers is called.
    queue.lastAnswered = modal;
    const QPointer<QWidget> target(modal);
    // Moved out before the entry is removed, as the answer may itself queue further ones.
    std::function<void(ModalWindow&)> answer = std::move(queue.pending.front().answer);
    queue.pending.pop_front();
    // Inside the modal window's loop but outside this timer's slot: Qt does not run a timer
    // again while its slot runs, and an answer may open the next modal window.
    QMetaObject::invokeMethod(
        qApp, [target, answer = std::move(answer)] { GiveAnswer(target, answer); },
        Qt::QueuedConnection);
}

}  // namespace

// Call this before the action that opens the window: that action does not return until the window
// closes.
void WhenModalShown(std::function<void(ModalWindow&)> answer, int timeoutMs)
{
    AnswerQueue& queue = Answers();
    queue.pending.push_back({std::move(answer), QDeadlineTimer(timeoutMs)});
    // The timer needs an application. Without one the answer just waits in the queue, and a later
    // call can still start the timer.
    if (!queue.poll && QCoreApplication::instance()) {
        queue.poll = new QTimer(QCoreApplication::instance());
        queue.poll->setInterval(5);
        QObject::connect(queue.poll.data(), &QTimer::timeout, &Poll);
    }
    if (queue.poll)
        queue.poll->start();
}

bool AllAnswered()
{
    const AnswerQueue& queue = Answers();
    // An answer leaves the queue when Poll takes it, so this turns true at that moment if nothing
    // was dropped.
    return queue.pending.empty() && !queue.dropped;
}

void ClearAnswers()
{
    AnswerQueue& queue = Answers();
    // The timer may still be running; it finds the queue empty at its next tick and stops itself.
    queue.pending.clear();
    queue.dropped = false;
    queue.lastAnswered = nullptr;
}

void ProcessEvents(int waitMs) { PlatformSession::ProcessEvents(waitMs); }

void After(int ms, std::function<void()> action)
{
    // Runs from the event loop, a modal window's included, and is discarded if the application
    // goes first.
    QTimer::singleShot(ms, qApp, std::move(action));
}

namespace {

QWidget* ProgressPanelOf(const CWnd& dialog)
{
    QtDialogWindow* window = WindowOf(dialog);
    // Found by its object name at any depth, so the name must match the one the window gives its
    // panel.
    return window ? window->findChild<QWidget*>(QStringLiteral("progressPanel")) : nullptr;
}

}  // namespace

bool ProgressPanelShown(const CWnd& dialog)
{
    QWidget* panel = ProgressPanelOf(dialog);
    // A panel that exists but is hidden counts as not shown.
    return panel && panel->isVisible();
}

bool ClickProgressCancel(const CWnd& dialog)
{
    QWidget* panel = ProgressPanelOf(dialog);
    auto* button =
        panel ? panel->findChild<QPushButton*>(QStringLiteral("progressCancel")) : nullptr;
    if (!button)
        return false;
    // Emits the button's signals without any mouse events, so it does not matter what lies over
    // the button. The result says that the button was found.
    button->click();
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<COLORREF>& pixels)
{
    QImage image;
    // The format is fixed, so a file of another type fails whatever its name. On failure the
    // output arguments keep their values.
    if (!image.load(QString::fromStdString(path), "PNG"))
        return false;
    width = image.width();
    height = image.height();
    pixels.clear();
    pixels.reserve(static_cast<std::size_t>(width) * height);
    // The same order as ClipboardPicture, row by row from the top left, so the two can be compared
    // directly.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = image.pixel(x, y);
            pixels.push_back(RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
    }
    return true;
}

SvgPicture ReadSvg(const std::string& path)
{
    SvgPicture picture;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        picture.error = "cannot open " + path;
        return picture;
    }
    struct Style {
        std::string fill, stroke, family, size;
    };
    // The stack begins with an empty style that is never popped, so back() is valid outside any
    // group too.
    std::vector<Style> groups{Style{}};
    QXmlStreamReader reader(&file);
    auto attribute = [&reader](const char* name) {
        return reader.attributes().value(QLatin1String(name)).toString().toStdString();
    };
    auto number = [&reader](const char* name) {
        // A missing or unreadable attribute gives 0, and the caller cannot tell it from a written
        // zero.
        return reader.attributes().value(QLatin1String(name)).toDouble();
    };
    // An element's own attribute wins; otherwise the innermost group's value applies, which
    // already includes what its outer groups set.
    auto inherited = [&](const char* name, std::string Style::*member) {
        const std::string own = attribute(name);
        return own.empty() ? groups.back().*member : own;
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("g")) {
            // Keeps the bottom entry in place.
            if (groups.size() > 1)
                groups.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (name == QLatin1String("svg")) {
            picture.viewBox = attribute("viewBox");
        } else if (name == QLatin1String("g")) {
            // Each entry is resolved in full when pushed, so a group without a fill copies its
            // parent's and one look at the top is enough later.
            groups.push_back({inherited("fill", &Style::fill), inherited("stroke", &Style::stroke),
                              inherited("font-family", &Style::family),
                              inherited("font-size", &Style::size)});
        } else if (name == QLatin1String("line")) {
            picture.lines.push_back({number("x1"), number("y1"), number("x2"), number("y2"),
                                     inherited("stroke", &Style::stroke)});
        } else if (name == QLatin1String("polyline")) {
            const QStringList points = reader.attributes()
                                           .value(QLatin1String("points"))
                                           .toString()
                                           .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            std::vector<double> xy;
            // Each "x,y" pair is flattened, so two points give four numbers.
            for (const QString& point : points) {
                for (const QString& part : point.split(QLatin1Char(',')))
                    xy.push_back(part.toDouble());
            }
            // A polyline of two points is recorded as a line. Any other number is noted as an
            // error, while the reading goes on.
            if (xy.size() == 4)
                picture.lines.push_back(
                    {xy[0], xy[1], xy[2], xy[3], inherited("stroke", &Style::stroke)});
            else
                picture.error = "a polyline of " + std::to_string(xy.size() / 2) + " points";
        } else if (name == QLatin1String("rect")) {
            picture.rects.push_back({number("x"), number("y"), number("width"), number("height"),
                                     inherited("fill", &Style::fill)});
        } else if (name == QLatin1String("text")) {
            SvgText text{number("x"),
                         number("y"),
                         {},
                         inherited("font-family", &Style::family),
                         inherited("font-size", &Style::size),
                         inherited("fill", &Style::fill)};
            // This moves the reader to the end tag, where the attributes are no longer to be had,
            // so they are collected above first.
            text.text = reader.readElementText().toStdString();
            picture.texts.push_back(std::move(text));
        }
    }
    // Broken XML ends the loop early and replaces an error noted before; what was read up to there
    // stays in the picture.
    if (reader.hasError())
        picture.error = reader.errorString().toStdString();
    return picture;
}

}  // namespace testinput
