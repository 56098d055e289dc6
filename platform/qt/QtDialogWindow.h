#pragma once
// The top-level widget of a dialog: its client area is the owner's framebuffer, its controls
// are child widgets over it, and its desktop events become the owner's messages.
//
// The widget is the client area itself (a top-level QWidget's geometry excludes the frame), so
// widget coordinates are client pixels. Like Qt's scribble example, painting only copies the
// dirty part of the framebuffer; drawing happens elsewhere, through the program's device
// contexts.

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>

#include "platform/Types.h"
#include "platform/qt/ShownPixels.h"
#include "platform/qt/WheelTurns.h"

class CWnd;
class QLabel;
class QtDialogHost;
struct DialogTemplate;

class QtDialogWindow final : public QWidget {
public:
    QtDialogWindow(CWnd& owner, const DialogTemplate& dialog, QWidget* parent);
    ~QtDialogWindow() override;

    // The owner and the host are going: from now on events reach nobody.
    void Detach()
    {
        m_owner = nullptr;
        m_host = nullptr;
    }
    CWnd* Owner() const { return m_owner; }
    void SetHost(QtDialogHost* host) { m_host = host; }
    QtDialogHost* Host() const { return m_host; }
    // True while one of this window's events is being handled by the owner (the widget must
    // not be deleted under its own feet then).
    bool InDispatch() const { return m_dispatchDepth > 0; }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // WM_COMMAND with BN_CLICKED, as a button click or a dialog key sends it.
    void SendCommand(int id);
    // Tells the owner the client size (WM_SIZE) if it changed since it was last told; see
    // the .cpp for when a state change waits for the resize that follows it.
    enum class SizeCause { Resize, StateChange };
    void ReportSize(SizeCause cause);
    // The client size the owner was last told (0 x 0 while minimised).
    CSize ReportedSize() const { return {m_reported.cx, m_reported.cy}; }
    // Resizes the client area and reports the size at once: a hidden widget gets its resize
    // event only when it is shown, and a window drawn for a picture never is. The template's
    // size limits give way to the size asked for.
    void SetClientSize(int cx, int cy);
    // Centres the window over its parent (or the screen) before it is first shown.
    void PlaceBeforeFirstShow();
    // The owner's system menu as a pop-up at `globalPos`; the chosen item -> WM_SYSCOMMAND.
    void ShowSystemMenu(const QPoint& globalPos);
    // Whether drags of local files are taken, over the client area and every control alike.
    void AcceptFiles(bool accept);
    // The owner's tooltip: a small frameless label with its top-left corner at a client point,
    // which takes no input, so the pointer under it still moves over the window. Hidden when
    // the pointer leaves the window and when the window hides; it goes with the window.
    void ShowToolTip(const QString& text, const QPoint& clientPos);
    // What the backing store shows of the framebuffer, as far as the window has painted it.
    ShownPixels& OnScreen() { return m_onScreen; }
    void HideToolTip();
    // The text shown now, empty when hidden.
    QString ToolTipText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct SizeReport {
        UINT type = SIZE_RESTORED;
        int cx = 0;
        int cy = 0;
        bool operator==(const SizeReport&) const = default;
    };
    // Counts a handler of ours on the stack for InDispatch.
    class DispatchScope {
    public:
        explicit DispatchScope(QtDialogWindow& window) : m_window(window)
        {
            ++m_window.m_dispatchDepth;
        }
        ~DispatchScope() { --m_window.m_dispatchDepth; }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        QtDialogWindow& m_window;
    };

    // Enter, Escape, the system-menu keys and the owner's accelerators, wherever the focus
    // is; true when taken.
    bool HandleDialogKey(QWidget* receiver, QKeyEvent* event);
    // The owner's accelerator for the key, as WM_COMMAND, unless a text box with the focus
    // edits with it; true when sent.
    bool SendAccelerator(QWidget* receiver, const QKeyEvent& event);
    // WM_PAINT when the owner has a paint request waiting.
    void AnswerPaintRequest();
    void SendMouse(UINT message, const QMouseEvent& event);
    bool SystemCommandAvailable(UINT command) const;
    // A drag or drop of local files, wherever in the window it arrives; true when taken.
    bool TakeFileDrag(QEvent* event);
    // WM_MOUSEWHEEL for a turn, noted for the merging of the turns after it; true when taken.
    bool SendWheelTurn(const WheelTurns::Turn& turn, std::uint64_t stamp, std::int64_t arrivedMs);
    void SendMergedWheelTurn();

    CWnd* m_owner;
    QtDialogHost* m_host = nullptr;
    DWORD m_style;
    int m_defaultCommand;  // what Enter sends when no push button has the focus
    bool m_placed = false;
    bool m_acceptsFiles = false;
    bool m_shownBefore = false;
    SizeReport m_reported;
    int m_dispatchDepth = 0;
    QPointer<QLabel> m_toolTip;  // made when first shown
    // The framebuffer as Qt's pixels, where a paint cannot write into its target straight: it
    // converts into this only the parts it shows, and draws them from it.
    QImage m_shown;
    // What this window's backing store shows of the framebuffer.
    ShownPixels m_onScreen;
    WheelTurns m_wheelTurns;
    bool m_wheelFlushPosted = false;
    QElapsedTimer m_clock;  // the window's own time, for how long a turn took
};
