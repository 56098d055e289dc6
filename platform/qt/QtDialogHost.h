#pragma once
// The Qt host of a dialog window: a top-level QtDialogWindow with its controls. It owns the
// widgets and the hosts of the controls; destroying it deletes them (later, when it happens
// inside one of the window's own event handlers).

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
