#pragma once
// The Qt host of a dialog window: a top-level QtDialogWindow with its controls. It owns the
// widgets and the hosts of the controls; destroying it deletes them (later, when it happens
// inside one of the window's own event handlers).
//
// The way from a drawing to the screen holds three caches. Each is kept right by what is said
// of it here; a new way to draw, paint or resize must keep them right as well.
// - The framebuffer's tile marks (platform/TileMarks.h, one per window, in its Framebuffer):
//   which tiles changed and which hold one colour. Every write marks the tiles it writes as
//   changed and of no known colour, except that a fill marks only the tiles that do not hold
//   its colour already, and those it covers whole as holding it. A new framebuffer's tiles
//   are all changed and of its colour; a resize marks every tile changed and of no known
//   colour. The changes are forgotten (ForgetChanges) once Update's flush has asked the window
//   to show them.
// - The shown pixels (ShownPixels, platform/qt/ShownPixels.h, one per QtDialogWindow): a copy
//   of what the window's paints gave its backing store, and the tiles of it known to be that.
//   A paint that writes a part straight into the backing store without taking the copy (a
//   crosshair's thin column, changes that have not settled) and one through QPainter (scaled,
//   or a backing store it cannot write) make the part unknown; a change of the framebuffer's
//   size makes all of it unknown. A grab paints elsewhere and changes nothing there.
// - The readout's line (PlainLine, platform/qt/PlainLine.h, one per sunken edit box, of which
//   the readout is the one repainted at every mouse move): the letters and neighbouring pairs
//   of the box's font, each laid out by Qt once. A change of the box's font replaces it with
//   a new one; nothing else does.

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

#include "platform/qt/QtControlHost.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtWidgetHost.h"

class QEventLoop;

class QtDialogHost final : public QtWidgetHost {
public:
    QtDialogHost(CWnd& owner, const DialogTemplate& dialog, QWidget* qtParent);
    ~QtDialogHost() override;
    QtDialogHost(const QtDialogHost&) = delete;
    QtDialogHost& operator=(const QtDialogHost&) = delete;

    // SW_SHOW and SW_SHOWNORMAL show (SW_SHOWNORMAL and SW_RESTORE also restore),
    // SW_MINIMIZE and SW_SHOWMINIMIZED minimise, SW_SHOWMAXIMIZED maximises, SW_HIDE hides.
    void Show(int command) override;
    bool IsVisible() const override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    CSize ClientSize() const override;
    void SetIcon(const IconResource* icon, bool big) override;
    void Update(const CRect& rect) override;
    // Shows the window application-modal (a window already on screen is shown again: Qt
    // takes modality when a window is shown) and runs a nested loop until ExitModalLoop. An
    // ExitModalLoop that comes before the loop ends the next run at once.
    void RunModalLoop() override;
    void ExitModalLoop() override;
    void AcceptDroppedFiles(bool accept) override;
    void SetClientSize(int cx, int cy) override;
    void ShowToolTip(const std::string& text, CPoint clientPos) override;
    void HideToolTip() override;
    std::string ToolTipText() const override;
    void SetText(const std::string& text) override;
    std::string GetText() const override;
    void SetFocus() override;
    bool HasFocus() const override;
    int GetCheck() const override { return 0; }
    void SetCheck(int) override {}

    QWidget* Widget() const override;
    QtDialogWindow* Window() const { return m_window; }
    // For test input: the first control with this id, or null.
    QtControlHost* Control(int id) const;
    bool InModalLoop() const { return m_loop != nullptr; }
    const std::vector<std::pair<int, std::unique_ptr<QtControlHost>>>& Controls() const
    {
        return m_controls;
    }
    // The host of one of our top-level windows, or null.
    static QtDialogHost* FromWidget(const QWidget* window);

private:
    QPointer<QtDialogWindow> m_window;
    std::vector<std::pair<int, std::unique_ptr<QtControlHost>>> m_controls;
    std::string m_caption;
    const IconResource* m_bigIcon = nullptr;
    const IconResource* m_smallIcon = nullptr;
    // Parts of the client area drawn since the last flush. A paint pass draws through thousands
    // of device contexts; asking Qt for each of them would cost more than the drawing, so the
    // parts are collected and handed over once, when the event loop next runs.
    void FlushUpdates();
    static constexpr std::size_t kMaxPendingParts = 16;
    std::vector<CRect> m_pendingParts;  // on the client area, none empty
    bool m_flushPosted = false;
    QEventLoop* m_loop = nullptr;
    bool m_exitPending = false;
    // Expires with the host, so a loop that returns after it went touches nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Makes the top-level window for a dialog with its controls (the backend's side of
// CreateDialogHost; see platform/WindowHost.h for the bargain).
std::unique_ptr<WindowHost> CreateQtDialogHost(CWnd& owner, const DialogTemplate& dialog,
                                               CWnd* parent,
                                               std::vector<std::pair<int, WindowHost*>>& controls);
