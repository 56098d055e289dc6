#pragma once
// The controls of a dialog as Qt widgets, each with the small host the layer talks to: static
// text -> QLabel, edit box -> QLineEdit, push button -> QPushButton, check box -> QCheckBox,
// icon -> QLabel with the picture.

#include <QPointer>

#include <memory>

#include "platform/DialogTemplate.h"
#include "platform/qt/QtWidgetHost.h"

class QtDialogWindow;

class QtControlHost final : public QtWidgetHost {
public:
    QtControlHost(QWidget* widget, ControlKind kind) : m_widget(widget), m_kind(kind) {}

    void Show(int command) override;
    bool IsVisible() const override;
    bool IsMinimized() const override { return false; }
    bool IsMaximized() const override { return false; }
    CSize ClientSize() const override;
    // Icon controls show the large picture.
    void SetIcon(const IconResource* icon, bool big) override;
    void Update(const CRect&) override {}
    void RunModalLoop() override {}
    void ExitModalLoop() override {}
    void SetText(const std::string& text) override;
    std::string GetText() const override;
    void SetFocus() override;
    // True when the control is its window's focus widget, whether or not that window is the
    // active one (a message box over it does not take the box's focus away).
    bool HasFocus() const override;
    int GetCheck() const override;
    void SetCheck(int check) override;

    QWidget* Widget() const override { return m_widget; }
    ControlKind Kind() const { return m_kind; }

private:
    QPointer<QWidget> m_widget;
    ControlKind m_kind;
};

// Makes the control's widget on `window` at its place and wires its clicks and keys to the
// window.
std::unique_ptr<QtControlHost> MakeControl(QtDialogWindow& window, const ControlTemplate& control,
                                           DialogUnits units);
