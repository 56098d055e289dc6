// The dialog's top-level widget: desktop events in, the owner's messages out.
//
// [SECTION] Construction
// [SECTION] Messages to the owner
// [SECTION] Painting
// [SECTION] Size and state
// [SECTION] Keys, close box and system menu
// [SECTION] Mouse
// [SECTION] Tooltip
// [SECTION] Dropped files

#include "platform/qt/QtDialogWindow.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/Framebuffer.h"
#include "platform/Window.h"
#include "platform/qt/ShownPixels.h"

namespace {

// [SECTION] Construction

// The id Enter sends: the template's default push button, IDOK when it has none, so that
// Enter confirms a dialog whether or not its template marks a default button.
int DefaultCommandOf(const DialogTemplate& dialog)
{
    for (const ControlTemplate& control : dialog.controls) {
        if (control.kind == ControlKind::DefPushButton)
            return control.id;
    }
    return IDOK;
}

Qt::WindowFlags WindowFlagsFor(DWORD style, bool hasParent)
{
    Qt::WindowFlags flags = hasParent ? Qt::Dialog : Qt::Window;
    if (!(style & WS_CAPTION))
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The template's font sizes are points at 96 dots per inch: 8 points are 11 pixels. The faces
// it names ("MS Sans Serif") are not installed here, and the controls were laid out for their
// narrow letters: at 11 pixels Arial (Liberation Sans) cuts "y max" to "y ma" in its 28-pixel
// label, and a check box's indicator leaves "log y" too little room. Nimbus Sans Narrow (Debian
// fonts-urw-base35, the plot labels' face too) at the same size shows every text of our
// templates whole, and keeps the dialog units' 6 x 13 base, so no rectangle moves.
QFont DialogFont(const DialogTemplate& dialog)
{
    constexpr double kPixelsPerPoint = 96.0 / 72.0;
    QFont font(QStringLiteral("Nimbus Sans Narrow"));
    font.setStyleHint(QFont::SansSerif);
    const int points = dialog.fontPoints > 0 ? dialog.fontPoints : 8;
    font.setPixelSize(static_cast<int>(std::lround(points * kPixelsPerPoint)));
    return font;
}

QRgb ToQRgb(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The image the painter paints into, when our pixels can go into it straight: a 32-bit
// opaque-compatible image, unscaled, with the widget at a whole-pixel offset (in `offset`).
// That is the backing store of a window on an unscaled screen, and it spares a copy through
// QPainter per part. Null otherwise (a grab into a pixmap, a scaled screen, another format):
// the pixels then go through QPainter.
QImage* StraightTarget(QPainter& painter, QPoint& offset)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0)
        return nullptr;
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate)
        return nullptr;
    const double dx = transform.dx();
    const double dy = transform.dy();
    if (dx != std::floor(dx) || dy != std::floor(dy))
        return nullptr;
    offset = QPoint(static_cast<int>(dx), static_cast<int>(dy));
    return image;
}

// Mouse positions travel as signed 16-bit halves.
int ClampToShort(int value) { return std::clamp(value, -32768, 32767); }

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// [SECTION] Keys

BYTE AcceleratorModifiers(Qt::KeyboardModifiers modifiers)
{
    BYTE flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= FSHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= FCONTROL;
    if (modifiers & Qt::AltModifier)
        flags |= FALT;
    return flags;
}

// The accelerator key of a Qt key: letters and digits are their own codes in both; the named
// keys and the function keys a table can hold have VK_ codes; any other key matches no entry.
int AcceleratorKeyOf(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F1 + (VK_F12 - VK_F1))
        return VK_F1 + (qtKey - Qt::Key_F1);
    static constexpr struct {
        int qtKey;
        char key;
    } kNamedKeys[] = {
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    };
    for (const auto& named : kNamedKeys) {
        if (named.qtKey == qtKey)
            return static_cast<unsigned char>(named.key);
    }
    return -1;
}

// Whether a text box with the focus uses the key itself. Copy and cut act only on a
// selection, so without one the key is free for the window; the other editing keys always
// belong to the box.
bool TextBoxEditKey(const QWidget* receiver, const QKeyEvent& event)
{
    const auto* edit = qobject_cast<const QLineEdit*>(receiver);
    if (!edit)
        return false;
    if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut))
        return edit->hasSelectedText();
    return event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Undo) ||
           event.matches(QKeySequence::Redo) || event.matches(QKeySequence::SelectAll);
}

// [SECTION] Dropped files

// The local files a drag carries, as the program opens them; other urls and other data do not
// count.
std::vector<std::string> LocalFilesOf(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (!path.isEmpty())
            files.push_back(QFile::encodeName(path).toStdString());
    }
    return files;
}

// Reading a file takes nothing away from where it came from: a copy, never a move.
void AcceptAsCopy(QDropEvent* event)
{
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

}  // namespace

QtDialogWindow::QtDialogWindow(CWnd& owner, const DialogTemplate& dialog, QWidget* parent)
    : QWidget(parent, WindowFlagsFor(dialog.style, parent != nullptr)), m_owner(&owner),
      m_style(dialog.style), m_defaultCommand(DefaultCommandOf(dialog))
{
    // We paint every pixel from the framebuffer; Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    // Moves are reported without a button held, for the crosshair.
    setMouseTracking(true);
    setFont(DialogFont(dialog));

    const CSize client = DialogClientSize(dialog);
    // No sizing border. A window that can be maximised keeps a resizable frame all the same:
    // window managers offer no maximise button for a window whose size is fixed.
    if (dialog.style & WS_MAXIMIZEBOX) {
        setMinimumSize(client.cx, client.cy);
        resize(client.cx, client.cy);
    } else {
        setFixedSize(client.cx, client.cy);
    }
    // The layer sends the first WM_SIZE itself while it creates the window.
    m_reported = {SIZE_RESTORED, client.cx, client.cy};
}

QtDialogWindow::~QtDialogWindow()
{
    // Qt's own teardown (hiding, focus) must reach nobody.
    Detach();
}

// [SECTION] Messages to the owner

LRESULT QtDialogWindow::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_owner)
        return 0;
    DispatchScope scope(*this);
    return m_owner->SendMessage(message, wParam, lParam);
}

void QtDialogWindow::SendCommand(int id) { Send(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// [SECTION] Painting

void QtDialogWindow::AnswerPaintRequest()
{
    // A hidden window is only rendered (grabbed), never exposed: no paint request is due.
    if (!m_owner || !m_owner->NeedsValidation() || !isVisible())
        return;
    Send(WM_PAINT);
    // One request, one message: a handler that validated nothing is not asked again on every
    // expose.
    if (m_owner && m_owner->NeedsValidation())
        m_owner->ValidateClient();
}

void QtDialogWindow::paintEvent(QPaintEvent* event)
{
    AnswerPaintRequest();
    QPainter painter(this);
    // Every pixel painted here is opaque and replaces what was there: no blending to do.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRegion dirty = event->region();
    QRegion shown;
    if (m_owner) {
        const Framebuffer& framebuffer = m_owner->ClientFramebuffer();
        shown = dirty & QRect(0, 0, framebuffer.Width(), framebuffer.Height());
        // Only the parts asked for are converted: a crosshair's region is a few thin lines,
        // its bounding box nearly the whole plot. The painter's clip is the event's region,
        // and the parts are its rectangles, so writing them straight keeps to it.
        // What reaches the backing store, and so the screen, is noted in m_onScreen; a grab
        // paints into a picture of its own and changes nothing there.
        QPaintEngine* engine = painter.paintEngine();
        QBackingStore* store = backingStore();
        const bool toScreen = engine && store && engine->paintDevice() == store->paintDevice();
        QPoint offset;
        if (QImage* target = StraightTarget(painter, offset)) {
            // The painter has begun on the image, so it is not shared: bits() does not copy.
            const QRect bounds = target->rect().translated(-offset);
            uchar* bits = target->bits();
            for (const QRect& part : shown) {
                if (toScreen)
                    m_onScreen.ConvertToScreen(framebuffer, part & bounds, bits,
                                               target->bytesPerLine(), offset);
                else
                    ConvertFramebufferPart(framebuffer, part & bounds, bits, target->bytesPerLine(),
                                           offset);
            }
        } else {
            // Drawn through QPainter, scaled perhaps: not what m_onScreen could match.
            if (toScreen) {
                for (const QRect& part : shown)
                    m_onScreen.Forget(part);
            }
            if (m_shown.width() != framebuffer.Width() || m_shown.height() != framebuffer.Height())
                m_shown = QImage(framebuffer.Width(), framebuffer.Height(), QImage::Format_RGB32);
            // Each part is drawn clipped to itself alone: under a clip of several rectangles
            // Qt's raster engine walks the image span by span (handing long runs to its thread
            // pool) instead of copying rows. The changed tiles of a replot are hundreds of
            // parts; past a few, one drawing of their bounding box costs less than a drawing
            // each.
            constexpr int kMostParts = 16;
            const QRegion parts =
                shown.rectCount() > kMostParts ? QRegion(shown.boundingRect()) : shown;
            for (const QRect& part : parts) {
                ConvertFramebufferPart(framebuffer, part, m_shown.bits(), m_shown.bytesPerLine(),
                                       QPoint());
                painter.setClipRect(part);
                painter.drawImage(part.topLeft(), m_shown, part);
            }
        }
    }
    // Only while the framebuffer lags behind the widget (or the owner has gone).
    const QRegion uncovered = dirty - shown;
    for (const QRect& part : uncovered) {
        painter.setClipRect(part);
        painter.fillRect(part, QColor(ToQRgb(CWnd::kFaceColour)));
    }
}

// [SECTION] Size and state

void QtDialogWindow::ReportSize(SizeCause cause)
{
    if (!m_owner)
        return;
    SizeReport next;
    if (isMinimized()) {
        next = {SIZE_MINIMIZED, 0, 0};
    } else {
        // After a state change the platform may already hold the new geometry while the
        // widget has not had its resize event yet; that event reports, with the right size.
        const QWindow* handle = windowHandle();
        if (cause == SizeCause::StateChange && handle && handle->geometry().size() != size())
            return;
        next = {isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, width(), height()};
    }
    if (next == m_reported)
        return;
    const bool resized = next.cx != m_reported.cx || next.cy != m_reported.cy;
    m_reported = next;
    // The framebuffer first: the size handler may draw at once.
    m_owner->ClientFramebuffer().Resize(next.cx, next.cy, CWnd::kFaceColour);
    if (resized && next.type != SIZE_MINIMIZED) {
        m_owner->InvalidateClient();
        update();
    }
    Send(WM_SIZE, next.type, MAKELPARAM(next.cx, next.cy));
}

void QtDialogWindow::SetClientSize(int cx, int cy)
{
    if (minimumSize() == maximumSize()) {
        setFixedSize(cx, cy);
    } else {
        setMinimumSize(std::min(minimumWidth(), cx), std::min(minimumHeight(), cy));
        resize(cx, cy);
    }
    ReportSize(SizeCause::Resize);
}

void QtDialogWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ReportSize(SizeCause::Resize);
}

void QtDialogWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising, maximising and restoring arrive here even where the platform moves no
    // geometry (offscreen): QWidget::setWindowState sends this event itself.
    if (event->type() == QEvent::WindowStateChange)
        ReportSize(SizeCause::StateChange);
}

void QtDialogWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownBefore) {
        m_shownBefore = true;
        if (m_owner)
            m_owner->InvalidateClient();
    }
    ReportSize(SizeCause::StateChange);
    AnswerPaintRequest();
}

void QtDialogWindow::PlaceBeforeFirstShow()
{
    if (m_placed)
        return;
    m_placed = true;
    QRect area;
    if (QWidget* over = parentWidget(); over && over->isVisible())
        area = over->window()->geometry();
    else if (const QScreen* display = screen())
        area = display->availableGeometry();
    if (area.isEmpty())
        return;
    // Half-open arithmetic: QRect::center() counts the inclusive right edge.
    const int left = area.x() + (area.width() - width()) / 2;
    const int top = area.y() + (area.height() - height()) / 2;
    move(std::max(left, area.x()), std::max(top, area.y()));
}

// [SECTION] Keys, close box and system menu

bool QtDialogWindow::HandleDialogKey(QWidget* receiver, QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A push button with the focus is pressed; anywhere else Enter is the default
        // command. Qt's own default-button logic plays no part.
        auto* button = qobject_cast<QPushButton*>(receiver);
        if (button && button->isEnabled())
            button->click();
        else
            SendCommand(m_defaultCommand);
        return true;
    }
    if (key == Qt::Key_Escape) {
        SendCommand(IDCANCEL);
        return true;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_Space && modifiers == Qt::AltModifier)) {
        ShowSystemMenu(mapToGlobal(QPoint(0, 0)));
        return true;
    }
    return SendAccelerator(receiver, *event);
}

bool QtDialogWindow::SendAccelerator(QWidget* receiver, const QKeyEvent& event)
{
    if (!m_owner || TextBoxEditKey(receiver, event))
        return false;
    // Qt's codes for letters and digits are their upper-case characters.
    const int key = AcceleratorKeyOf(event.key());
    const BYTE modifiers = AcceleratorModifiers(event.modifiers());
    // Without Ctrl or Alt a key is typing or moving in a text box, never a command; a
    // function key types nothing, so it acts from anywhere.
    const bool functionKey = key >= VK_F1 && key <= VK_F12;
    if (!functionKey && !(modifiers & (FCONTROL | FALT)) &&
        qobject_cast<const QLineEdit*>(receiver))
        return false;
    for (const ACCEL& accelerator : m_owner->Accelerators()) {
        const BYTE wanted = accelerator.fVirt & static_cast<BYTE>(~FVIRTKEY);
        if (static_cast<unsigned char>(accelerator.key) == key && wanted == modifiers) {
            // Copied: the handler may change the owner's table.
            const int command = static_cast<int>(accelerator.cmd);
            SendCommand(command);
            return true;
        }
    }
    return false;
}

bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on our own controls: the dialog keys go to the dialog before any control can
    // take them.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        HandleDialogKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
        return true;
    // A file dropped on a range box loads the file, as anywhere else in the window, instead
    // of typing its name into the box.
    if (TakeFileDrag(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event)
{
    // A key a text box left unused (Up and Down, say) comes up to the window; it is still
    // the box's key, and no command.
    QWidget* focus = focusWidget();
    if (!HandleDialogKey(focus ? focus : this, event))
        QWidget::keyPressEvent(event);
}

void QtDialogWindow::closeEvent(QCloseEvent* event)
{
    if (!m_owner) {
        event->accept();
        return;
    }
    // The window decides for itself whether it closes: the close box is a system command.
    event->ignore();
    Send(WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool QtDialogWindow::SystemCommandAvailable(UINT command) const
{
    switch (command & 0xFFF0) {
    case SC_RESTORE:
        return isMinimized() || isMaximized();
    case SC_MINIMIZE:
        return (m_style & WS_MINIMIZEBOX) && !isMinimized();
    case SC_MAXIMIZE:
        return (m_style & WS_MAXIMIZEBOX) && !isMaximized();
    case SC_SIZE:
        return false;  // no sizing border
    default:
        return true;
    }
}

void QtDialogWindow::ShowSystemMenu(const QPoint& globalPos)
{
    // The window manager's own window menu cannot be extended from a program, so the owner's
    // system menu is the window's context menu.
    CMenu* systemMenu = m_owner ? m_owner->GetSystemMenu(FALSE) : nullptr;
    if (!systemMenu)
        return;
    QMenu menu(this);
    for (const CMenu::Item& item : systemMenu->Items()) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        action->setData(item.id);
        if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setEnabled(SystemCommandAvailable(item.id));
    }
    const QAction* chosen = nullptr;
    {
        // The menu runs its own loop; this window must outlive it.
        DispatchScope scope(*this);
        chosen = menu.exec(globalPos);
    }
    if (chosen)
        Send(WM_SYSCOMMAND, chosen->data().toUInt(), 0);
}

void QtDialogWindow::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    ShowSystemMenu(event->globalPos());
}

// [SECTION] Mouse

void QtDialogWindow::SendMouse(UINT message, const QMouseEvent& event)
{
    const QPointF position = event.position();
    const int px = static_cast<int>(std::floor(position.x()));
    const int py = static_cast<int>(std::floor(position.y()));
    // The program never captures the mouse, so it hears of it only while it is over the client
    // area: what Qt's implicit grab reports from outside, a release there included, is dropped.
    if (px < 0 || py < 0 || px >= width() || py >= height())
        return;
    Send(message, MouseKeyFlags(event.buttons(), event.modifiers()),
         MAKELPARAM(ClampToShort(px), ClampToShort(py)));
}

void QtDialogWindow::mouseMoveEvent(QMouseEvent* event) { SendMouse(WM_MOUSEMOVE, *event); }

void QtDialogWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SendMouse(WM_LBUTTONDOWN, *event);
    else if (event->button() == Qt::RightButton)
        SendMouse(WM_RBUTTONDOWN, *event);
    else if (event->button() == Qt::MiddleButton)
        SendMouse(WM_MBUTTONDOWN, *event);
}

void QtDialogWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SendMouse(WM_LBUTTONUP, *event);
    else if (event->button() == Qt::RightButton)
        SendMouse(WM_RBUTTONUP, *event);
    else if (event->button() == Qt::MiddleButton)
        SendMouse(WM_MBUTTONUP, *event);
}

// The vertical turn as Qt gives it, in eighths of a degree: 120 a notch, less from a wheel
// or touchpad that reports finer steps. The owner adds the parts up into notches, so nothing
// is rounded away here. A turn the owner leaves unanswered goes on to Qt's own handling.
// Turns that queued up while the last one was handled are merged into one (WheelTurns), sent
// once the desktop has handed over all it kept.
void QtDialogWindow::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    const QPointF position = event->position();
    if (delta == 0 || !m_owner) {
        event->ignore();
        return;
    }
    WheelTurns::Turn turn;
    turn.delta = delta;
    turn.px = static_cast<int>(std::floor(position.x()));
    turn.py = static_cast<int>(std::floor(position.y()));
    turn.keys = MouseKeyFlags(event->buttons(), event->modifiers());
    if (!m_clock.isValid())
        m_clock.start();
    const std::int64_t now = m_clock.elapsed();
    if (m_wheelTurns.Merge(turn, event->timestamp(), now)) {
        event->accept();
        if (!m_wheelFlushPosted) {
            m_wheelFlushPosted = true;
            QTimer::singleShot(0, this, [this] { SendMergedWheelTurn(); });
        }
        return;
    }
    // Whatever was merged came before this turn.
    SendMergedWheelTurn();
    event->setAccepted(SendWheelTurn(turn, event->timestamp(), now));
}

void QtDialogWindow::SendMergedWheelTurn()
{
    m_wheelFlushPosted = false;
    WheelTurns::Turn turn;
    if (m_wheelTurns.TakeMerged(turn))
        SendWheelTurn(turn, m_wheelTurns.MergedStamp(), m_wheelTurns.MergedArrival());
}

bool QtDialogWindow::SendWheelTurn(const WheelTurns::Turn& turn, std::uint64_t stamp,
                                   std::int64_t arrivedMs)
{
    const LRESULT taken =
        Send(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(turn.keys), ClampToShort(turn.delta)),
             MAKELPARAM(ClampToShort(turn.px), ClampToShort(turn.py)));
    m_wheelTurns.NoteHandled(turn, taken != 0, stamp, arrivedMs, m_clock.elapsed());
    return taken != 0;
}

// [SECTION] Tooltip

void QtDialogWindow::ShowToolTip(const QString& text, const QPoint& clientPos)
{
    if (!m_toolTip) {
        // A top-level of its own, so that it may reach past the window's edge; the desktop's
        // tooltip colours and frame. It takes no input: under the pointer it must not become
        // the widget the pointer is over, or the window would hear of a leave.
        m_toolTip =
            new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                 Qt::WindowDoesNotAcceptFocus);
        m_toolTip->setAttribute(Qt::WA_ShowWithoutActivating);
        m_toolTip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_toolTip->setForegroundRole(QPalette::ToolTipText);
        m_toolTip->setBackgroundRole(QPalette::ToolTipBase);
        m_toolTip->setAutoFillBackground(true);
        m_toolTip->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_toolTip->setMargin(2);
        m_toolTip->setTextFormat(Qt::PlainText);
    }
    if (m_toolTip->text() != text) {
        m_toolTip->setText(text);
        m_toolTip->adjustSize();
    }
    m_toolTip->move(mapToGlobal(clientPos));
    if (isVisible())
        m_toolTip->show();
}

void QtDialogWindow::HideToolTip()
{
    if (m_toolTip)
        m_toolTip->hide();
}

QString QtDialogWindow::ToolTipText() const
{
    return m_toolTip && m_toolTip->isVisible() ? m_toolTip->text() : QString();
}

void QtDialogWindow::hideEvent(QHideEvent* event)
{
    HideToolTip();
    QWidget::hideEvent(event);
}

void QtDialogWindow::leaveEvent(QEvent* event)
{
    HideToolTip();
    QWidget::leaveEvent(event);
}

// [SECTION] Dropped files

void QtDialogWindow::AcceptFiles(bool accept)
{
    m_acceptsFiles = accept;
    setAcceptDrops(accept);
}

bool QtDialogWindow::TakeFileDrag(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_acceptsFiles || !m_owner ||
        (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return false;
    // A drag enter is a drag move, and both are drops.
    auto* drag = static_cast<QDropEvent*>(event);
    std::vector<std::string> files = LocalFilesOf(drag->mimeData());
    if (files.empty())
        return false;
    AcceptAsCopy(drag);
    if (type != QEvent::Drop)
        return true;
    // The handler may run a message box, which must not run inside the desktop's drag: the
    // message is sent once this event has returned. A window gone by then gets nothing.
    const bool shift = (drag->modifiers() & Qt::ShiftModifier) != 0;
    QMetaObject::invokeMethod(
        this,
        [this, files = std::move(files), shift]() mutable {
            const DroppedFiles dropped{std::move(files), shift};
            Send(WM_DROPFILES, reinterpret_cast<WPARAM>(&dropped), 0);
        },
        Qt::QueuedConnection);
    return true;
}

void QtDialogWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!TakeFileDrag(event))
        event->ignore();
}

void QtDialogWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!TakeFileDrag(event))
        event->ignore();
}

void QtDialogWindow::dropEvent(QDropEvent* event)
{
    if (!TakeFileDrag(event))
        event->ignore();
}
