// Finding the Qt host and the top-level widget behind a window of ours.

#include "platform/qt/QtWidgetHost.h"

#include "platform/Window.h"

QtWidgetHost* HostOf(const CWnd* window)
{
    return window ? dynamic_cast<QtWidgetHost*>(window->GetSafeHwnd()) : nullptr;
}

QWidget* VisibleTopLevelOf(const CWnd* window)
{
    const QtWidgetHost* host = HostOf(window);
    QWidget* widget = host ? host->Widget() : nullptr;
    if (!widget || !widget->window()->isVisible())
        return nullptr;
    return widget->window();
}
