// CDialog: windows made from templates, the modal run and the modeless window.

#include "platform/Dialog.h"

#include <utility>
#include <vector>

#include "platform/App.h"
#include "platform/Resources.h"
#include "platform/WindowHost.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_WM_INITDIALOG()
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId) { m_pParent = parent; }

CDialog::~CDialog() { DestroyWindow(); }

namespace {

// The object that stands for a control of this kind.
std::unique_ptr<CWnd> MakeControlObject(ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
        return std::make_unique<CButton>();
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::Static:
    case ControlKind::Icon:
        break;
    }
    return std::make_unique<CWnd>();
}

const ControlTemplate* FindControlTemplate(const DialogTemplate& dialog, int id)
{
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

}  // namespace

BOOL CDialog::CreateFromTemplate(CWnd* parent, BOOL modal)
{
    const DialogTemplate* dialog = FindDialogTemplate(m_templateId);
    if (!dialog || IsWindow())
        return FALSE;
    m_pParent = parent;
    m_modal = modal;
    m_inModalLoop = FALSE;
    m_endRequested = FALSE;
    m_modalResult = -1;

    // A modal window without a parent of its own belongs to the application's main window.
    CWnd* owner = parent;
    if (!owner && modal && AfxGetApp())
        owner = AfxGetApp()->m_pMainWnd;
    if (owner == this || (owner && !owner->IsWindow()))
        owner = nullptr;

    std::vector<std::pair<int, WindowHost*>> controlHosts;
    std::unique_ptr<WindowHost> host = CreateDialogHost(*this, *dialog, owner, controlHosts);
    if (!host)
        return FALSE;
    AdoptHost(std::move(host));
    m_pOwner = owner;

    for (const auto& [id, controlHost] : controlHosts) {
        // Static texts share the id -1 and are never asked for by id.
        if (id == IDC_STATIC || !controlHost || m_controls.count(id))
            continue;
        const ControlTemplate* control = FindControlTemplate(*dialog, id);
        std::unique_ptr<CWnd> object =
            MakeControlObject(control ? control->kind : ControlKind::Static);
        object->AttachHost(controlHost, id);
        object->m_pParent = this;
        m_controls.emplace(id, std::move(object));
    }

    const CSize client = m_hWnd->ClientSize();
    m_framebuffer = Framebuffer(client.cx, client.cy, kFaceColour);
    // The first size message comes while the window is being created, before WM_INITDIALOG,
    // so that the window has laid itself out for its client area before it initialises.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
    return IsWindow();
}

int CDialog::DoModal()
{
    if (IsWindow() || !CreateFromTemplate(m_pParent, TRUE))
        return -1;
    SendMessage(WM_INITDIALOG);
    // An EndDialog (or DestroyWindow) during initialisation ends the run unseen.
    if (IsWindow() && !m_endRequested) {
        InvalidateClient();
        // The loop shows the window itself: the backend makes a window modal only as it
        // shows it.
        m_inModalLoop = TRUE;
        m_hWnd->RunModalLoop();
        m_inModalLoop = FALSE;
    }
    DestroyWindow();
    return m_modalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    return CreateModeless(templateId, parent, true);
}

BOOL CDialog::CreateHidden(UINT templateId, CWnd* parent)
{
    return CreateModeless(templateId, parent, false);
}

BOOL CDialog::CreateModeless(UINT templateId, CWnd* parent, bool show)
{
    if (IsWindow())
        return FALSE;
    m_templateId = templateId;
    if (!CreateFromTemplate(parent, FALSE))
        return FALSE;
    SendMessage(WM_INITDIALOG);
    if (!IsWindow())
        return FALSE;
    if (!m_endRequested) {
        InvalidateClient();
        if (show)
            m_hWnd->Show(SW_SHOW);
    }
    return TRUE;
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent)
{
    const auto id = reinterpret_cast<std::uintptr_t>(templateName);
    if (id == 0 || id > 0xFFFF)
        return FALSE;
    return Create(static_cast<UINT>(id), parent);
}

void CDialog::EndDialog(int result)
{
    m_modalResult = result;
    m_endRequested = TRUE;
    if (!m_hWnd)
        return;
    if (m_inModalLoop)
        m_hWnd->ExitModalLoop();
    else if (!m_modal)
        m_hWnd->Show(SW_HIDE);
}

BOOL CDialog::DestroyWindow()
{
    if (m_inModalLoop) {
        m_endRequested = TRUE;
        if (m_hWnd)
            m_hWnd->ExitModalLoop();
        return TRUE;
    }
    return CWnd::DestroyWindow();
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The close box of a dialog is Cancel.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
