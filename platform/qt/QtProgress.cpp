// The wait for work on another thread: the desktop's events run, the window paints, and after
// a moment a bar with a Cancel button shows over the window. Input to the rest of the window
// waits, and so does closing it: the code that waits still runs on the window's behalf.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Window.h"
#include "platform/qt/QtDesktopBackend.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtDialogWindow.h"

namespace {

// The panel's resolution: a tenth of a per cent.
constexpr int kBarSteps = 1000;

// Keeps input from the window while the wait runs, the panel's own excepted; Escape anywhere
// in the window cancels.
class InputGate final : public QObject {
public:
    // The filter sits on the application because a filter on the window alone would not see events
    // sent to its child widgets.
    InputGate(QWidget* window, std::function<void()> cancel)
        : m_window(window), m_cancel(std::move(cancel))
    {
        qApp->installEventFilter(this);
    }
    ~InputGate() override { qApp->removeEventFilter(this); }
    void SetPanel(QWidget* panel) { m_panel = panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only the window and the widgets inside it are held back. isAncestorOf() is false across
        // window borders, so a separate dialog keeps its input, and with a null window nothing is
        // filtered.
        if (!widget || !m_window || (widget != m_window && !m_window->isAncestorOf(widget)))
            return false;
        const bool inPanel = m_panel && (widget == m_panel || m_panel->isAncestorOf(widget));
        switch (event->type()) {
        case QEvent::KeyPress:
            // Tested before the panel exception, so Escape also cancels when the focus is on the
            // panel's button, and before any panel is shown.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                m_cancel();
                return true;
            }
            return !inPanel;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return !inPanel;
        case QEvent::Close:
            if (widget == m_window) {
                // A close event starts out accepted, so swallowing it is not enough: without
                // ignore() Qt would go on to close the window.
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    QWidget* m_window;
    QWidget* m_panel = nullptr;
    std::function<void()> m_cancel;
};

}  // namespace

// Blocks the caller in a nested event loop that asks wait.done() every 10 ms. Cancelling only
// passes the request on; the loop runs until done() reports true, so the work has ended when the
// caller goes on.
void QtDesktopBackend::WaitWithProgress(CWnd& owner, const ProgressWait& wait)
{
    if (wait.done())
        return;
    auto* host = dynamic_cast<QtDialogHost*>(owner.GetSafeHwnd());
    // Without a Qt host the window is null: the wait still runs, but with no panel and no input
    // held back.
    QWidget* window = host ? host->Window() : nullptr;
    bool cancelled = false;
    const auto cancel = [&cancelled, &wait] {
        // Repeated Escapes or clicks reach wait.cancel once.
        if (cancelled)
            return;
        cancelled = true;
        if (wait.cancel)
            wait.cancel();
    };
    InputGate gate(window, cancel);

    std::unique_ptr<QFrame> panel;
    QProgressBar* bar = nullptr;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer clock;
    clock.start();
    const auto showPanel = [&] {
        panel = std::make_unique<QFrame>(window);
        panel->setObjectName(QStringLiteral("progressPanel"));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(panel.get());
        auto* label = new QLabel(QString::fromStdString(wait.text), panel.get());
        bar = new QProgressBar(panel.get());
        bar->setRange(0, kBarSteps);
        auto* button = new QPushButton(QStringLiteral("Cancel"), panel.get());
        button->setObjectName(QStringLiteral("progressCancel"));
        QObject::connect(button, &QPushButton::clicked, panel.get(), [&cancel] { cancel(); });
        layout->addWidget(label);
        layout->addWidget(bar);
        layout->addWidget(button);
        panel->adjustSize();
        panel->resize(std::max(panel->width(), 260), panel->height());
        // Centred once, when shown: a 260 pixel panel in an 800 pixel window starts at x = 270.
        // Later resizing does not move it.
        panel->move((window->width() - panel->width()) / 2,
                    (window->height() - panel->height()) / 2);
        gate.SetPanel(panel.get());
        panel->show();
        panel->raise();
    };
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Asked first, so work that finishes on the tick when the panel falls due does not flash
        // it up.
        if (wait.done()) {
            loop.quit();
            return;
        }
        if (!panel && window && window->isVisible() && clock.elapsed() >= wait.showAfterMs)
            showPanel();
        if (bar && wait.progress) {
            // A fraction outside 0 to 1 is cut to the bar's ends; 0.4567 becomes step 457 of 1000.
            const double fraction = std::clamp(wait.progress(), 0.0, 1.0);
            bar->setValue(static_cast<int>(std::lround(fraction * kBarSteps)));
        }
    });
    poll.start();
    loop.exec();
    // Locals die in reverse order, the panel before the gate. The gate still filters events while
    // the panel is being destroyed, so it must drop its pointer first.
    gate.SetPanel(nullptr);
}
