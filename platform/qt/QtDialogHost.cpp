// The dialog host: CreateQtDialogHost, the window's state, its modal loop and its lifetime.

#include "platform/qt/QtDialogHost.h"

#include <QMetaObject>
#include <QRegion>

#include <QApplication>
#include <QEventLoop>

#include <algorithm>

#include "platform/TileMarks.h"
#include "platform/Window.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtIcons.h"

namespace {

// A window of ours stays with its owner's window (centred over it, above it) unless it stands
// in the task bar: an application window, or one without an owner on screen.
QWidget* QtParentFor(const DialogTemplate& dialog, const CWnd* parent)
{
    if (dialog.style & WS_EX_APPWINDOW)
        return nullptr;
    return VisibleTopLevelOf(parent);
}

// Qt reads "[*]" in a title as the modified-document mark; ours are plain text.
QString TitleText(const std::string& caption)
{
    return QString::fromStdString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

}  // namespace

std::unique_ptr<WindowHost> CreateQtDialogHost(CWnd& owner, const DialogTemplate& dialog,
                                               CWnd* parent,
                                               std::vector<std::pair<int, WindowHost*>>& controls)
{
    controls.clear();
    // Without the desktop session there is no window to make.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    auto host = std::make_unique<QtDialogHost>(owner, dialog, QtParentFor(dialog, parent));
    for (const auto& [id, control] : host->Controls())
        controls.emplace_back(id, control.get());
    return host;
}

QtDialogHost::QtDialogHost(CWnd& owner, const DialogTemplate& dialog, QWidget* qtParent)
    : m_window(new QtDialogWindow(owner, dialog, qtParent)),
      m_caption(dialog.caption ? dialog.caption : "")
{
    m_window->SetHost(this);
    m_window->setWindowTitle(TitleText(m_caption));
    const DialogUnits units = DialogBaseUnits(dialog);
    for (const ControlTemplate& control : dialog.controls)
        m_controls.emplace_back(control.id, MakeControl(*m_window, control, units));
}

QtDialogHost::~QtDialogHost()
{
    m_alive.reset();
    if (m_loop)
        m_loop->exit();
    m_controls.clear();
    QtDialogWindow* window = m_window.data();
    if (!window)
        return;
    window->Detach();
    if (window->InDispatch()) {
        // Destroyed from inside one of its own handlers (a modeless window's button that ends
        // it): the widget goes once that event is over. Hidden now, it reaches nobody.
        window->hide();
        window->deleteLater();
    } else {
        delete window;
    }
}

QWidget* QtDialogHost::Widget() const { return m_window; }

QtDialogHost* QtDialogHost::FromWidget(const QWidget* window)
{
    const auto* dialogWindow = dynamic_cast<const QtDialogWindow*>(window);
    return dialogWindow ? dialogWindow->Host() : nullptr;
}

QtControlHost* QtDialogHost::Control(int id) const
{
    for (const auto& [controlId, control] : m_controls) {
        if (controlId == id)
            return control.get();
    }
    return nullptr;
}

void QtDialogHost::Show(int command)
{
    QtDialogWindow* window = m_window.data();
    if (!window)
        return;
    if (command != SW_HIDE)
        window->PlaceBeforeFirstShow();
    switch (command) {
    case SW_HIDE:
        window->hide();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        window->showNormal();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        window->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        window->showMaximized();
        break;
    default:
        window->show();
        break;
    }
    // Where the platform changes no state of its own, the owner still hears of it.
    window->ReportSize(QtDialogWindow::SizeCause::StateChange);
}

bool QtDialogHost::IsVisible() const { return m_window && m_window->isVisible(); }

bool QtDialogHost::IsMinimized() const { return m_window && m_window->isMinimized(); }

bool QtDialogHost::IsMaximized() const { return m_window && m_window->isMaximized(); }

void QtDialogHost::SetClientSize(int cx, int cy)
{
    if (m_window)
        m_window->SetClientSize(cx, cy);
}

void QtDialogHost::ShowToolTip(const std::string& text, CPoint clientPos)
{
    if (m_window)
        m_window->ShowToolTip(QString::fromStdString(text), QPoint(clientPos.x, clientPos.y));
}

void QtDialogHost::HideToolTip()
{
    if (m_window)
        m_window->HideToolTip();
}

std::string QtDialogHost::ToolTipText() const
{
    return m_window ? m_window->ToolTipText().toStdString() : std::string();
}

CSize QtDialogHost::ClientSize() const { return m_window ? m_window->ReportedSize() : CSize(); }

void QtDialogHost::SetIcon(const IconResource* icon, bool big)
{
    (big ? m_bigIcon : m_smallIcon) = icon;
    if (m_window)
        m_window->setWindowIcon(WindowIcon(m_bigIcon, m_smallIcon));
}

void QtDialogHost::Update(const CRect& rect)
{
    if (!m_window)
        return;
    // This runs once for every device context, thousands of times in a paint pass, so the
    // bookkeeping is plain ints until the flush hands Qt one region.
    const QSize size = m_window->size();
    const CRect part(std::max(rect.left, 0), std::max(rect.top, 0),
                     std::min(rect.right, size.width()), std::min(rect.bottom, size.height()));
    if (part.IsRectEmpty())
        return;
    // A part inside one already pending adds nothing: a paint pass clears the plot strip
    // first and draws inside it after, so most of its parts end here.
    for (const CRect& pending : m_pendingParts) {
        if (pending.left <= part.left && pending.top <= part.top && part.right <= pending.right &&
            part.bottom <= pending.bottom)
            return;
    }
    // Few separate parts stay separate (a crosshair is four thin lines); past that their
    // bounding box stands for all of them.
    if (m_pendingParts.size() < kMaxPendingParts) {
        m_pendingParts.push_back(part);
    } else {
        CRect bounds = part;
        for (const CRect& pending : m_pendingParts) {
            bounds.left = std::min(bounds.left, pending.left);
            bounds.top = std::min(bounds.top, pending.top);
            bounds.right = std::max(bounds.right, pending.right);
            bounds.bottom = std::max(bounds.bottom, pending.bottom);
        }
        m_pendingParts.assign(1, bounds);
    }
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    std::weak_ptr<int> alive = m_alive;
    QMetaObject::invokeMethod(
        m_window.data(),
        [this, alive] {
            if (!alive.expired())
                FlushUpdates();
        },
        Qt::QueuedConnection);
}

void QtDialogHost::FlushUpdates()
{
    m_flushPosted = false;
    CWnd* owner = m_window ? m_window->Owner() : nullptr;
    Framebuffer* framebuffer = owner ? &owner->ClientFramebuffer() : nullptr;
    // Half-open to Qt's position and size; QRect::right() is never involved.
    QRegion region;
    std::vector<CRect> changed;
    std::vector<QRect> rects;
    bool refined = false;
    bool foundDifferent = false;
    for (const CRect& part : m_pendingParts) {
        // A large part (a replot's whole plot strip) shows only its tiles that changed; a
        // small or thin one (a crosshair's line, a label) is shown as it stands.
        constexpr int kSmallArea = 64 * 64;
        const bool small = part.Width() <= 2 * TileMarks::kWidth ||
                           part.Height() <= 2 * TileMarks::kHeight ||
                           part.Width() * part.Height() <= kSmallArea;
        if (!framebuffer || small) {
            region += QRect(part.left, part.top, part.Width(), part.Height());
            continue;
        }
        changed.clear();
        framebuffer->AppendChangedParts(part, changed);
        refined = true;
        if (changed.empty())
            continue;
        rects.clear();
        for (const CRect& piece : changed) {
            // A replot of a view that stands still clears and draws the same pixels again:
            // the screen shows them already.
            const QRect rect(piece.left, piece.top, piece.Width(), piece.Height());
            const ShownPixels::Holding holding =
                m_window ? m_window->OnScreen().Holds(*framebuffer, rect)
                         : ShownPixels::Holding::Unknown;
            foundDifferent = foundDifferent || holding == ShownPixels::Holding::Different;
            if (holding != ShownPixels::Holding::Same)
                rects.push_back(rect);
        }
        if (rects.empty())
            continue;
        QRegion pieces;
        pieces.setRects(rects.data(), static_cast<int>(rects.size()));
        region += pieces;
    }
    // What the window is asked to show now holds every change of the parts: all of the
    // framebuffer's after a refined part, those of the parts alone after a crosshair's few
    // lines.
    if (framebuffer) {
        if (refined) {
            if (m_window)
                m_window->OnScreen().NoteChanges(foundDifferent);
            framebuffer->ForgetChanges(framebuffer->Bounds());
        } else {
            for (const CRect& part : m_pendingParts)
                framebuffer->ForgetChanges(part);
        }
    }
    m_pendingParts.clear();
    if (m_window && !region.isEmpty())
        m_window->update(region);
}

void QtDialogHost::RunModalLoop()
{
    if (m_exitPending) {
        m_exitPending = false;
        return;
    }
    QtDialogWindow* window = m_window.data();
    if (!window)
        return;
    if (window->windowModality() != Qt::ApplicationModal) {
        const bool onScreen = window->isVisible();
        if (onScreen)
            window->hide();
        window->setWindowModality(Qt::ApplicationModal);
        if (onScreen)
            window->show();
    }
    if (!window->isVisible())
        Show(SW_SHOW);
    // Showing can run the window's first handlers, and one of them may already have ended it.
    if (m_exitPending || !m_window) {
        m_exitPending = false;
        return;
    }

    QEventLoop loop;
    m_loop = &loop;
    const std::weak_ptr<int> alive = m_alive;
    loop.exec(QEventLoop::DialogExec);
    if (!alive.expired())
        m_loop = nullptr;
}

void QtDialogHost::ExitModalLoop()
{
    if (m_loop)
        m_loop->exit();
    else
        m_exitPending = true;
}

void QtDialogHost::AcceptDroppedFiles(bool accept)
{
    if (m_window)
        m_window->AcceptFiles(accept);
}

void QtDialogHost::SetText(const std::string& text)
{
    m_caption = text;
    if (m_window)
        m_window->setWindowTitle(TitleText(text));
}

std::string QtDialogHost::GetText() const { return m_caption; }

// The window itself takes the keys, from whichever of its controls had them.
void QtDialogHost::SetFocus()
{
    if (!m_window)
        return;
    m_window->activateWindow();
    m_window->setFocus(Qt::OtherFocusReason);
}

bool QtDialogHost::HasFocus() const { return m_window && m_window->isActiveWindow(); }
