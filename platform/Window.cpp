// CWnd: message dispatch through the message maps, the default processing, and the window's
// parts that go through its host (caption, visibility, focus, controls, system menu).
//
// [SECTION] Menus
// [SECTION] Dispatch
// [SECTION] Default processing
// [SECTION] Lifetime and hosts
// [SECTION] Window state through the host
// [SECTION] Controls
// [SECTION] System menu and message boxes

#include "platform/Window.h"

#include <algorithm>

#include "platform/Resources.h"
#include "platform/WindowHost.h"

// [SECTION] Menus

BOOL CMenu::AppendMenu(UINT flags, UINT id, LPCTSTR text)
{
    m_items.push_back({flags, id, (flags & MF_SEPARATOR) || !text ? std::string() : text});
    return TRUE;
}

int CMenu::CheckMenuItem(UINT id, UINT check)
{
    for (Item& item : m_items) {
        if (item.id != id || (item.flags & MF_SEPARATOR))
            continue;
        const int before = static_cast<int>(item.flags & MF_CHECKED);
        item.flags = (item.flags & ~MF_CHECKED) | (check & MF_CHECKED);
        return before;
    }
    return -1;
}

// [SECTION] Dispatch

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    DestroyWindow();
    if (m_hostLender)
        m_hostLender->m_borrowers.erase(
            std::remove(m_hostLender->m_borrowers.begin(), m_hostLender->m_borrowers.end(), this),
            m_hostLender->m_borrowers.end());
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may send further messages; Default() must still see its own one afterwards.
    const CurrentMessage saved = m_current;
    m_current = {message, wParam, lParam};
    const LRESULT result = WindowProc(message, wParam, lParam);
    m_current = saved;
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

namespace {

// The first entry for a message that is not WM_COMMAND, from the class's map to its bases.
const MessageMapEntry* FindWindowMessageEntry(const MessageMap* map, UINT message)
{
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->kind != HandlerKind::End;
             ++entry) {
            if (entry->message == message && entry->kind != HandlerKind::Command)
                return entry;
        }
    }
    return nullptr;
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    if (message == WM_COMMAND)
        return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));

    const MessageMapEntry* entry = FindWindowMessageEntry(GetMessageMap(), message);
    if (!entry)
        return FALSE;
    const MessageHandler& handler = entry->handler;
    switch (entry->kind) {
    case HandlerKind::Paint:
        (this->*handler.command)();
        break;
    case HandlerKind::Size:
        (this->*handler.size)(static_cast<UINT>(wParam), LOWORD(static_cast<WPARAM>(lParam)),
                              HIWORD(static_cast<WPARAM>(lParam)));
        break;
    case HandlerKind::Mouse:
        (this->*handler.mouse)(static_cast<UINT>(wParam),
                               CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case HandlerKind::SysCommand:
        (this->*handler.sysCommand)(static_cast<UINT>(wParam), lParam);
        break;
    case HandlerKind::QueryIcon:
        *result = reinterpret_cast<LRESULT>((this->*handler.queryIcon)());
        break;
    case HandlerKind::InitDialog:
        *result = (this->*handler.initDialog)();
        break;
    case HandlerKind::DropFiles:
        (this->*handler.dropFiles)(reinterpret_cast<HDROP>(wParam));
        break;
    case HandlerKind::MouseWheel:
        *result = (this->*handler.mouseWheel)(static_cast<UINT>(GET_KEYSTATE_WPARAM(wParam)),
                                              static_cast<short>(GET_WHEEL_DELTA_WPARAM(wParam)),
                                              CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case HandlerKind::Command:
    case HandlerKind::End:
        return FALSE;
    }
    return TRUE;
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

// [SECTION] Default processing

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // Nobody drew: the request is answered all the same, or it would come back forever.
        ValidateClient();
        return 0;
    case WM_SYSCOMMAND:
        switch (static_cast<UINT>(wParam) & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(WM_CLOSE);
            break;
        case SC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SETICON:
        if (m_hWnd)
            m_hWnd->SetIcon(reinterpret_cast<const IconResource*>(lParam), wParam == ICON_BIG);
        return 0;
    case WM_QUERYDRAGICON:
        return 0;
    default:
        return 0;
    }
}

// [SECTION] Lifetime and hosts

BOOL CWnd::Create(LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*)
{
    return FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd && m_borrowers.empty() && m_controls.empty())
        return FALSE;

    // Every view of a control host lets go before the hosts themselves go, so no object is
    // left pointing at a deleted host.
    for (CWnd* borrower : m_borrowers) {
        borrower->DetachHost();
        borrower->m_pParent = nullptr;
        borrower->m_hostLender = nullptr;
    }
    m_borrowers.clear();
    for (auto& [id, control] : m_controls)
        control->DetachHost();
    m_controls.clear();
    m_shownFloats.clear();

    // The host may still report events while it is torn down; they find no window.
    std::unique_ptr<WindowHost> host = std::move(m_ownedHost);
    m_hWnd = nullptr;
    m_pOwner = nullptr;
    m_controlId = 0;
    m_needsValidation = FALSE;
    // A new window gets a fresh system menu.
    m_systemMenu.RemoveAll();
    m_systemMenuFilled = FALSE;
    host.reset();
    return TRUE;
}

void CWnd::AttachHost(HWND host, int controlId)
{
    m_hWnd = host;
    m_controlId = controlId;
}

void CWnd::DetachHost()
{
    m_hWnd = nullptr;
    m_controlId = 0;
}

void CWnd::AdoptHost(std::unique_ptr<WindowHost> host)
{
    m_ownedHost = std::move(host);
    m_hWnd = m_ownedHost.get();
    m_controlId = 0;
}

// [SECTION] Window state through the host

BOOL CWnd::ShowWindow(int command)
{
    if (!m_hWnd)
        return FALSE;
    const BOOL wasVisible = m_hWnd->IsVisible() ? TRUE : FALSE;
    m_hWnd->Show(command);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_hWnd && m_hWnd->IsVisible() ? TRUE : FALSE; }

BOOL CWnd::IsIconic() const { return m_hWnd && m_hWnd->IsMinimized() ? TRUE : FALSE; }

BOOL CWnd::IsZoomed() const { return m_hWnd && m_hWnd->IsMaximized() ? TRUE : FALSE; }

void CWnd::GetClientRect(LPRECT rect) const
{
    // The host keeps the framebuffer the size of the client area (0 x 0 while minimised).
    *rect = CRect(0, 0, m_framebuffer.Width(), m_framebuffer.Height());
}

void CWnd::SetWindowText(LPCTSTR text)
{
    if (m_hWnd)
        m_hWnd->SetText(text ? text : "");
}

void CWnd::GetWindowText(CString& text) const
{
    text = m_hWnd ? CString(m_hWnd->GetText()) : CString();
}

CWnd* CWnd::SetFocus()
{
    if (!m_hWnd)
        return nullptr;
    // The previous focus, as far as we can name it: a sibling control of the same dialog.
    CWnd* previous = nullptr;
    if (m_pParent) {
        for (auto& [id, control] : m_pParent->m_controls) {
            if (control.get() != this && control->m_hWnd && control->m_hWnd->HasFocus())
                previous = m_pParent->GetDlgItem(id);
        }
    }
    m_hWnd->SetFocus();
    return previous;
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    if (m_hWnd)
        m_hWnd->AcceptDroppedFiles(accept != FALSE);
}

void CWnd::SetClientSize(int cx, int cy)
{
    if (m_hWnd)
        m_hWnd->SetClientSize(cx, cy);
}

void CWnd::ShowClientPart(const CRect& rect)
{
    if (m_hWnd)
        m_hWnd->Update(rect);
}

// [SECTION] Controls

CWnd* CWnd::GetDlgItem(int id) const
{
    // The program's own object for a control stands for it once attached.
    for (CWnd* borrower : m_borrowers) {
        if (borrower->m_controlId == id)
            return borrower;
    }
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second.get();
}

int CWnd::IsDlgButtonChecked(int id) const
{
    const CWnd* control = GetDlgItem(id);
    return control && control->m_hWnd ? control->m_hWnd->GetCheck() : 0;
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    CWnd* control = GetDlgItem(id);
    if (control && control->m_hWnd)
        control->m_hWnd->SetCheck(static_cast<int>(check));
}

BOOL CWnd::AttachControlObject(int id, CWnd& object)
{
    const auto found = m_controls.find(id);
    if (found == m_controls.end() || !found->second->m_hWnd || &object == this)
        return FALSE;
    // An object still attached elsewhere lets go of that control first.
    if (object.m_hostLender && object.m_hostLender != this) {
        auto& others = object.m_hostLender->m_borrowers;
        others.erase(std::remove(others.begin(), others.end(), &object), others.end());
    }
    object.AttachHost(found->second->m_hWnd, id);
    object.m_pParent = this;
    object.m_hostLender = this;
    if (std::find(m_borrowers.begin(), m_borrowers.end(), &object) == m_borrowers.end())
        m_borrowers.push_back(&object);
    return TRUE;
}

int CButton::GetCheck() const { return m_hWnd ? m_hWnd->GetCheck() : 0; }

void CButton::SetCheck(int check)
{
    if (m_hWnd)
        m_hWnd->SetCheck(check);
}

// [SECTION] System menu and message boxes

CMenu* CWnd::GetSystemMenu(BOOL revert)
{
    if (!m_hWnd)
        return nullptr;
    if (!m_systemMenuFilled || revert) {
        m_systemMenu.RemoveAll();
        m_systemMenu.AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
        m_systemMenu.AppendMenu(MF_STRING, SC_MINIMIZE, "&Minimize");
        m_systemMenu.AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        m_systemMenu.AppendMenu(MF_SEPARATOR);
        m_systemMenu.AppendMenu(MF_STRING, SC_CLOSE, "&Close");
        m_systemMenuFilled = TRUE;
    }
    return revert ? nullptr : &m_systemMenu;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    return RunMessageBox(this, text ? text : "", caption ? caption : ApplicationDisplayName(),
                         type);
}

void CWnd::ShowToolTip(const std::string& text, CPoint clientPos)
{
    if (m_hWnd)
        m_hWnd->ShowToolTip(text, clientPos);
}

void CWnd::HideToolTip()
{
    if (m_hWnd)
        m_hWnd->HideToolTip();
}

void CWnd::DoDataExchange(CDataExchange*) {}
