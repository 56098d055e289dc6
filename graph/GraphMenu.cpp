// The graph window's right-button menu beyond the desktop's own items: the groups its owner
// adds, then the window's own picture commands, and where their commands go.

#include "graph/GraphDialog.h"

#include <array>
#include <new>
#include <string>
#include <string_view>

#include "data/DataStream.h"
#include "platform/FileDialog.h"
#include "platform/Picture.h"

namespace {

// What a data file's name ends in when it is compressed; the name before it is the data's.
constexpr std::array<std::string_view, 4> kCompressionExtensions = {".gz", ".xz", ".zst", ".bz2"};

// The extension of a file name, dot included, or nothing: a leading dot starts a hidden
// name, not an extension.
std::string_view ExtensionOf(std::string_view name)
{
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

// The name Save offers: the data file's, in its folder, with the extension of the first
// picture type (the dialog swaps it when the user picks another). Standard input has no name
// to give, and then nothing is offered.
std::string OfferedPictureName(const std::string& dataPath)
{
    if (dataPath.empty() || dataPath == kStandardInputName)
        return {};
    const std::size_t slash = dataPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : dataPath.substr(0, slash + 1);
    std::string_view base = std::string_view(dataPath).substr(folder.size());
    for (const std::string_view compressed : kCompressionExtensions) {
        if (ExtensionOf(base) == compressed) {
            base.remove_suffix(compressed.size());
            break;
        }
    }
    base.remove_suffix(ExtensionOf(base).size());
    if (base.empty())
        return {};
    return folder + std::string(base) + ".png";
}

}  // namespace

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

// The picture is the plot's, as Save writes it: the pass drawn anew, without the crosshair or
// the press mark, which are the mouse's. The pointer has not moved, so its crosshair goes back
// where it was.
void CGraphDialog::OnCopyPicture()
{
    const int crossX = m_crossX;
    const int crossY = m_crossY;
    m_needsPaint = 1;
    SendMessage(WM_PAINT);
    CopyPictureToClipboard(*this);
    if (crossX > 0) {
        XorCross(crossX, crossY);
        m_crossX = crossX;
        m_crossY = crossY;
    }
}

void CGraphDialog::OnSavePicture()
{
    const std::string offered = OfferedPictureName(m_filePath);
    CFileDialog dialog(FALSE, "png", offered.c_str(), OFN_OVERWRITEPROMPT, kPictureFileFilter,
                       this);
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
