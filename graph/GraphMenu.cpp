// The graph window's right-button menu beyond the desktop's own items: the groups its owner
// adds, then the window's own picture commands, and where their commands go.

#include "graph/GraphDialog.h"

#include <new>
#include <string>

#include "platform/FileDialog.h"
#include "platform/Picture.h"

void CGraphDialog::AppendMenuGroups()
{
    CMenu* menu = GetSystemMenu(FALSE);
    if (menu == nullptr)
        return;
    std::vector<const GraphMenuGroup*> groups;
    for (const GraphMenuGroup& group : m_menuGroups)
        groups.push_back(&group);
    groups.push_back(&kPictureGroup);
    groups.push_back(&kFollowGroup);
    for (const GraphMenuGroup* group : groups) {
        bool separated = false;
        for (const GraphMenuEntry& entry : *group) {
            CString text;
            text.LoadString(entry.textId);
            if (text.IsEmpty())
                continue;
            if (!separated) {
                menu->AppendMenu(MF_SEPARATOR);
                separated = true;
            }
            const bool checked = entry.command == IDM_FOLLOW_FILE && m_follow.on;
            menu->AppendMenu(MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), entry.command,
                             text);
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
    for (const GraphMenuGroup* group : {&kPictureGroup, &kFollowGroup}) {
        for (const GraphMenuEntry& entry : *group) {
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

void CGraphDialog::OnCopyPicture() { CopyPictureToClipboard(*this); }

void CGraphDialog::OnSavePicture()
{
    CFileDialog dialog(FALSE, "png", nullptr, OFN_OVERWRITEPROMPT, kPictureFileFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    std::string error;
    if (!DrawPictureTo(dialog.GetPathName().GetString(), error))
        MessageBox(error.c_str(), kSavePictureCaption, MB_ICONWARNING | MB_OK);
}

// The vector form needs the pass's primitives, which only a pass asked to record keeps, so
// the pass runs anew; it also leaves out the crosshair, which is the mouse's, not the plot's.
bool CGraphDialog::DrawPictureTo(const std::string& path, std::string& error)
{
    m_needsPaint = 1;
    try {
        // Only the vector form replays the primitives; keeping them costs more than the pass.
        if (PictureFormatOf(path) == PictureFormat::Svg)
            RecordNextPaint();
        SendMessage(WM_PAINT);
        return WritePicture(*this, path, error);
    } catch (const std::bad_alloc&) {
        // Refused like a read that does not fit; the window is drawn again as it was.
        error = kPictureTooBigMessage;
        TakePaintRecordRequest();
        m_needsPaint = 1;
        SendMessage(WM_PAINT);
        return false;
    }
}
