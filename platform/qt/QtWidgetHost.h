#pragma once
// What every Qt host of ours has: the widget it stands on.

#include <QWidget>

#include "platform/WindowHost.h"

class CWnd;

class QtWidgetHost : public WindowHost {
public:
    // Null once Qt has deleted the widget (a parent window went first).
    virtual QWidget* Widget() const = 0;
};

// The host behind a window or control of ours, or null.
QtWidgetHost* HostOf(const CWnd* window);
// The top-level widget of `window` when it is on screen, else null: a dialog owned by a
// hidden or absent window stands on its own, centred on the screen.
QWidget* VisibleTopLevelOf(const CWnd* window);
