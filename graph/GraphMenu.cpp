// The graph window's right-button menu beyond the desktop's own items: the groups its owner
// (and later the window itself) adds, and where their commands go.

#include "graph/GraphDialog.h"

void CGraphDialog::AppendMenuGroups()
{
    CMenu* menu = GetSystemMenu(FALSE);
    if (menu == nullptr)
        return;
    for (const GraphMenuGroup& group : m_menuGroups) {
        bool separated = false;
        for (const GraphMenuEntry& entry : group) {
            CString text;
            text.LoadString(entry.textId);
            if (text.IsEmpty())
                continue;
            if (!separated) {
                menu->AppendMenu(MF_SEPARATOR);
                separated = true;
            }
            menu->AppendMenu(MF_STRING, entry.command, text);
        }
    }
}

const GraphMenuEntry* CGraphDialog::FindMenuEntry(UINT command) const
{
    for (const GraphMenuGroup& group : m_menuGroups) {
        for (const GraphMenuEntry& entry : group) {
            if (entry.command == command)
                return &entry;
        }
    }
    return nullptr;
}

void CGraphDialog::OnSysCommand(UINT id, LPARAM lParam)
{
    const GraphMenuEntry* entry = FindMenuEntry(id);
    if (entry == nullptr) {
        Default();
        return;
    }
    if (OnCmdMsg(entry->command, BN_CLICKED))
        return;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SYSCOMMAND, id, lParam);
}
