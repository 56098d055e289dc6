#pragma once
// Dialogs built from templates. Data exchange between members and controls
// (platform/DataExchange.h) comes with them, since every dialog's DoDataExchange uses it.

#include "platform/DataExchange.h"
#include "platform/Window.h"

struct DialogTemplate;

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    DECLARE_MESSAGE_MAP()

    // Creates the window, runs OnInitDialog, shows it and runs a nested event loop until
    // EndDialog; returns the code given to EndDialog, or -1 when the window cannot be created
    // (no template). An EndDialog during OnInitDialog ends the run before the window is shown.
    virtual int DoModal();
    // Creates the window modeless from the template (this becomes m_templateId), runs
    // OnInitDialog and shows it; FALSE when it cannot be created. The name form takes only a
    // template id carried in the pointer: our templates have no names.
    using CWnd::Create;
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
    // Create without the showing: the window exists, sized, with its controls, but stays off
    // the screen (for a picture drawn without a desktop, say).
    BOOL CreateHidden(UINT templateId, CWnd* parent = nullptr);
    // Modal: ends the run with `result` (before it starts, when called from OnInitDialog).
    // Modeless: hides the window and records `result`; DestroyWindow destroys it.
    void EndDialog(int result);
    // Inside the modal run the window goes when the run has ended, not under the loop's feet.
    BOOL DestroyWindow() override;

    // Default: UpdateData(FALSE); TRUE to let the framework set the focus.
    virtual BOOL OnInitDialog();
    // Default: UpdateData(TRUE) and, when it succeeds, EndDialog(IDOK).
    virtual void OnOK();
    // Default: EndDialog(IDCANCEL).
    virtual void OnCancel();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp = 0;
    UINT m_templateId = 0;

protected:
    // Shared by DoModal and Create: makes the host window and its controls.
    BOOL CreateFromTemplate(CWnd* parent, BOOL modal);
    BOOL CreateModeless(UINT templateId, CWnd* parent, bool show);

    BOOL m_modal = FALSE;
    BOOL m_inModalLoop = FALSE;
    BOOL m_endRequested = FALSE;
    int m_modalResult = -1;
};
