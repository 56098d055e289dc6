#pragma once
// Dialogs built from templates, and data exchange between members and controls.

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

    BOOL m_modal = FALSE;
    BOOL m_inModalLoop = FALSE;
    BOOL m_endRequested = FALSE;
    int m_modalResult = -1;
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {
    }
    // Reports nothing itself: stops the exchange (UpdateData then returns FALSE). The caller
    // has shown its message and focused the control before.
    [[noreturn]] void Fail();
    // Called by each DDX_ function before it touches a control.
    CWnd* PrepareCtrl(int id);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
};

// Float boxes show at most six significant digits (FloatToBoxText). A box whose text is still
// the one written gives back exactly the float it was written from; any other text is read.
// Reading takes the whole text (blanks around it allowed) and refuses anything else, and any
// value that is not a finite float, with a message; that box gets the focus and the exchange
// stops there.
void DDX_Text(CDataExchange* exchange, int id, float& value);
void DDX_Text(CDataExchange* exchange, int id, CString& value);
// Attaches the control object to the dialog's control the first time.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

// The message a float box shows for text it cannot take.
inline constexpr const char* kNotANumberMessage = "Please enter a number.";

// Text forms of floats used by DDX_Text (exposed so that tests can use the same rule).
// At most kBoxDigits significant digits, as printf's "%.6g" in the C locale.
inline constexpr int kBoxDigits = 6;
std::string FloatToBoxText(float value);
// False for anything but a whole finite float (blanks around it allowed).
bool BoxTextToFloat(const std::string& text, float& value);
